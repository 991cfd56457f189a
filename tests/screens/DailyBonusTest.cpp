// The daily bonus popup driven as the game drives it: start-up to the home screen, the bonus button
// tapped with the pointer, frames at 1/60 s under a clock the test moves.
// QV_DAILYBONUS_SHOTS=folder keeps the drawn frames of the look test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/DailyBonusPaths.h"
#include "board/HomePaths.h"
#include "board/RayCast.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "platform/DeploymentSettings.h"
#include "platform/PushDesktop.h"
#include "platform/PushDouble.h"
#include "screens/CoinRain.h"
#include "screens/DailyBonus.h"
#include "services/LocaleManager.h"
#include "services/NotificationsManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/FakeNotifier.h"
#include "support/LoopbackHttpServer.h"
#include "support/PopupLook.h"
#include "support/TempSave.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"

namespace {

using std::chrono::seconds;

// Drives the whole game in one scene and checks the daily bonus popup from outside, through its
// labels, buttons, sounds, log lines and the posts it causes. A test calls Boot first, may then
// set the wait with SetSecondsLeft, and calls Open, which fills the popup pointers that the lookup
// helpers use. Time has two sources: frames advance animations, while the saved bonus moment is
// measured against `now`, which moves only when a test moves it. Settings, persistency and the
// notifications manager are shared beyond one scene, so tests that boot repeatedly clear what the
// next round must not inherit.
class DailyBonusTest : public ::testing::Test {
 protected:
  // Without a service handed in, the game posts to a test double.
  void Boot(int width = 1080, int height = 1920, std::unique_ptr<platform::PushService> service = nullptr) {
    // The function reads the member at each call, so changing `now` takes effect in the running
    // game without another Boot.
    Persistency::SetClock([this] { return now; });
    // The double is made only when the test gave no service and did not ask for the game's own.
    // Ownership passes on with the move, and `push` stays behind as a plain pointer for reading
    // the posts.
    if (!service && !gameService) {
      auto d = std::make_unique<platform::PushServiceDouble>();
      push = d.get();
      service = std::move(d);
    }
    // Put in place before the scene exists, so start-up already works with it.
    if (service) Shared::NotificationsManager().SetService(std::move(service));
    eng::SceneConfig config;
    config.screen.width = width;
    config.screen.height = height;
    config.screen.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    scene = std::make_unique<eng::Scene>(config);
    eng::Object& main = scene->CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    main.AddComponent<RayCast>();
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return manager->IntroObject(); }, "start-up reached the home screen"));
    // Waits for the entrance to finish, so the bonus button stands still when Open computes where
    // to press.
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return testsupport::HomeAtRest(*scene, manager->IntroObject()); },
        "the home screen's entrance ended", 6));
  }
  void RunUntilAtRest() {
    EXPECT_TRUE(testsupport::RunUntil(
        *scene, [&] { return popupRef && testsupport::AtRest(*scene, *popupRef); }, "the popup slid in", 2));
  }
  void RunUntilClosed() {
    EXPECT_TRUE(testsupport::RunUntil(
        *scene, [&] { return !popupRef; }, "the popup closed and went", 2));
  }
  // Seconds left until the bonus, by moving the saved next moment (as an earlier collection would).
  void SetSecondsLeft(long left) {
    // The saved moment is not touched; the test's clock moves by the difference. With 600 seconds
    // to go and 59 wanted, `now` goes 541 seconds forward; when more is wanted than is left, it
    // goes back.
    const int current = Shared::Persistency().SecondsToBonusCollection();
    now += seconds(current - left);
  }
  // The bonus button tapped with the pointer, and the popup's first frame.
  void Open() {
    eng::Transform* button = manager->IntroObject()->GetTransform().Find("bonusButton");
    ASSERT_NE(button, nullptr);
    // The pointer works in screen coordinates, so the button's world position is projected through
    // the scene's camera first.
    const eng::Vec2 at = scene->GetCamera().WorldToScreenPoint(button->Position());
    // Press and release each get a frame of their own, so the game sees both halves of the tap.
    scene->GetInput().PressPointer(at);
    scene->Frame();
    scene->GetInput().ReleasePointer(at);
    scene->Frame();
    auto popups = manager->PopUpManager()->Popups();
    ASSERT_FALSE(popups.empty()) << "the bonus button opened a popup";
    // The last in the list is taken as the one just opened. The plain pointer serves the lookups,
    // while popupRef turns empty once the object is destroyed, which is how the tests learn that
    // the popup has gone.
    popup = popups.back();
    popupRef = eng::Ref<eng::Object>(popup);
    bonus = popup->GetComponent<DailyBonus>();
    ASSERT_NE(bonus, nullptr);
    scene->Frame();  // its first frame
  }
  // Paths are relative to the popup, and a missing one gives null. It may be called only while the
  // popup exists, which includes its slide away after closing.
  eng::Transform* At(std::string_view path) { return popup->GetTransform().Find(path); }
  std::string TextOf(std::string_view path) {
    eng::Transform* t = At(path);
    auto* text = t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Expected texts are looked up by id in the manager's locale, so the tests do not depend on one
  // language's wording.
  std::string Str(std::string_view id, const std::vector<LocaleValue>& p = {}) {
    return manager->Locale()->GetString(id, p);
  }
  // Reads track 0 and gives an empty string when there is no animation on it.
  std::string Animation() {
    auto* c = At(dailybonuspaths::CHARACTER_PATH)->GetObject().GetComponent<eng::SkeletonAnimation>();
    const eng::TrackEntry* e = c ? c->GetAnimationState().GetCurrent(0) : nullptr;
    return e ? e->AnimationName() : "";
  }
  // Counts the records whose clip name contains the given part. Earlier plays are included, so
  // tests for a single action take the count before it and compare the difference.
  int Played(const std::string& clipPart) {
    auto& played = scene->Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const eng::PlayRecord& r) {
      return r.clip.find(clipPart) != std::string::npos;
    }));
  }
  void Tap(eng::Transform& element) { testsupport::TapCentre(*scene, element); }
  eng::Rect OnScreen(eng::Transform& t) { return testsupport::ScreenRect(t); }
  // Goes by the component, not by the object's name or its place in the list.
  bool CoinRainOpen() {
    for (eng::Object* p : manager->PopUpManager()->Popups())
      if (p->GetComponent<CoinRain>()) return true;
    return false;
  }

  testsupport::TempSave save;
  // Boot leaves the game its own push service.
  bool gameService = false;
  // A fixed start makes each run alike. It is declared before the scene and so outlives it, which
  // lets the clock function still read it while the scene is torn down.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  platform::PushServiceDouble* push = nullptr;
  eng::Object* popup = nullptr;
  eng::Ref<eng::Object> popupRef;
  DailyBonus* bonus = nullptr;
};

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. 26 hours and 3 minutes show as 02:03:00,
// because the hours wrap at 24 and the day is dropped.
TEST(DailyBonusCountdown, HoursMinutesSecondsWithoutDays) {
  struct Case {
    long seconds;
    const char* text;
  };
  for (const Case c : {Case{3725, "01:02:05"}, Case{59, "00:00:59"}, Case{1, "00:00:01"}, Case{21600, "06:00:00"},
                       Case{26 * 3600 + 3 * 60, "02:03:00"}, Case{0, "00:00:00"}})
    EXPECT_EQ(DailyBonus::Countdown(c.seconds), c.text) << c.seconds;
}

TEST_F(DailyBonusTest, WaitsWithTheCountdownThenTurnsReadyWithoutReopening) {
  Boot();
  // Set before opening, so the popup starts in its waiting state.
  SetSecondsLeft(3725);
  Open();
  EXPECT_EQ(popup->Name(), "DailyBonusPopup");
  EXPECT_EQ(TextOf(dailybonuspaths::TITLE_LABEL_PATH), Str("popup_DailyBonus_title"));
  EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_waitToCollect", {"01:02:05"}));
  EXPECT_FALSE(bonus->CollectButton()->Interactable());
  EXPECT_EQ(TextOf(dailybonuspaths::OK_LABEL_PATH), Str("popup_DailyBonus_collectBonusButtonDisabled"));
  EXPECT_EQ(Animation(), DailyBonus::WAIT_ANIMATION);

  // A press on the disabled button pays nothing.
  const int coins = Shared::Persistency().Coins();
  Tap(*At(dailybonuspaths::OK_BUTTON_PATH));
  EXPECT_EQ(Shared::Persistency().Coins(), coins);
  EXPECT_TRUE(popupRef);

  for (auto [left, text] : {std::pair{59L, "00:00:59"}, std::pair{1L, "00:00:01"}}) {
    // The popup stays open while the clock jumps; the single frame that follows is enough for it
    // to show the new remaining time.
    SetSecondsLeft(left);
    scene->Frame();
    EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_waitToCollect", {text})) << left;
    EXPECT_FALSE(bonus->BonusReady());
  }
  // Exactly zero seconds left already counts as ready.
  SetSecondsLeft(0);
  scene->Frame();
  EXPECT_TRUE(bonus->BonusReady());
  EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_collectBonus"));
  EXPECT_TRUE(bonus->CollectButton()->Interactable());
  EXPECT_EQ(TextOf(dailybonuspaths::OK_LABEL_PATH), Str("popup_DailyBonus_collectBonusButton"));
  EXPECT_EQ(Animation(), DailyBonus::READY_ANIMATION);
  // It never goes back while open, even with the clock set back.
  SetSecondsLeft(100);
  scene->Frame();
  EXPECT_TRUE(bonus->CollectButton()->Interactable());
}

// The clock set back a day after a collection: the home screen and the popup both wait one interval
// from now, never the whole difference, and count down from there.
TEST_F(DailyBonusTest, AClockSetBackWaitsOneIntervalAtMost) {
  Boot();
  // Collecting puts the next bonus six hours ahead, the moment the clock is then moved away from.
  Shared::Persistency().CollectBonus();
  now -= std::chrono::hours(20) + std::chrono::minutes(3);  // 26 h 3 min before the saved moment
  scene->Frame();
  eng::Transform* timer = manager->IntroObject()->GetTransform().Find(homepaths::TIMER_LABEL_PATH);
  ASSERT_NE(timer, nullptr);
  // Without the limit, the 26 hours and 3 minutes would show as 02:03:00, since the countdown
  // drops days.
  EXPECT_EQ(timer->GetObject().GetComponent<eng::TextRenderer>()->Text(), "06:00:00");
  Open();
  EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_waitToCollect", {"06:00:00"}));
  EXPECT_FALSE(bonus->CollectButton()->Interactable());
  // One second must really be taken off. A limit applied afresh on each frame would stay at
  // 06:00:00.
  now += seconds(1);
  scene->Frame();
  EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_waitToCollect", {"05:59:59"}));
  // Together with the second above this makes 21600 seconds, the full interval.
  now += seconds(6 * 3600 - 1);
  scene->Frame();
  EXPECT_TRUE(bonus->BonusReady()) << "due six hours on, not a day";
}

TEST_F(DailyBonusTest, NewSaveOpensReadyAndCountsThePrize) {
  Boot();
  ASSERT_LE(Shared::Persistency().SecondsToBonusCollection(), 0);
  Open();
  EXPECT_TRUE(bonus->BonusReady());
  EXPECT_TRUE(bonus->CollectButton()->Interactable());
  EXPECT_EQ(Animation(), DailyBonus::READY_ANIMATION);
  // The count takes about a second: after 0.5 seconds it must still be under way, and after 1.1 it
  // must have ended.
  scene->RunSeconds(0.5);
  const std::string midway = TextOf(dailybonuspaths::COIN_SACK_LABEL_PATH);
  EXPECT_NE(midway, "100");
  scene->RunSeconds(0.6);
  EXPECT_EQ(TextOf(dailybonuspaths::COIN_SACK_LABEL_PATH), "100");
  // One sound per tick spacing over a count of one second, give or take one. A sound on each frame
  // would give about 60.
  EXPECT_NEAR(Played("IncrementValue"), 1 / SoundManager::TICK_SPACING_SECONDS, 1)
      << "a few ticks a second, not one a frame";
  EXPECT_EQ(Played("ValueReached"), 1);
  // The pulse, then the sack bobs and swells for as long as the popup is open.
  eng::Transform* sack = At(dailybonuspaths::COIN_SACK_PATH);
  scene->RunSeconds(0.3);
  // Two heights taken 0.2 seconds apart differ only if the sack is still moving after its pulse.
  const float y = sack->LocalPosition().y;
  scene->RunSeconds(0.2);
  EXPECT_NE(sack->LocalPosition().y, y);
  EXPECT_TRUE(eng::tween::IsTweening(*sack));
}

TEST_F(DailyBonusTest, StarsRunTheFrameHalfALapApart) {
  Boot();
  Open();
  eng::Transform* s1 = At(dailybonuspaths::STAR_1_PATH);
  eng::Transform* s2 = At(dailybonuspaths::STAR_2_PATH);
  const eng::Vec2 size = At(dailybonuspaths::GOLD_BORDER_PATH)->GetObject().GetComponent<eng::RectTransform>()->Size();
  // Positions are measured from the frame's centre, so half its size gives the corners. The 6
  // units of tolerance allow for the distance the stars cover in the first frames.
  const float w = size.x / 2, h = size.y / 2;
  auto near = [](eng::Vec3 a, eng::Vec2 b) { return std::fabs(a.x - b.x) < 6 && std::fabs(a.y - b.y) < 6; };
  EXPECT_TRUE(near(s1->LocalPosition(), {w, h}));
  EXPECT_TRUE(near(s2->LocalPosition(), {-w, -h}));
  // A lap takes 8 seconds, so after 4 the two stars have changed corners.
  scene->RunSeconds(4);  // half a lap
  EXPECT_TRUE(near(s1->LocalPosition(), {-w, -h})) << s1->LocalPosition().x << "," << s1->LocalPosition().y;
  EXPECT_TRUE(near(s2->LocalPosition(), {w, h})) << s2->LocalPosition().x << "," << s2->LocalPosition().y;
  // Both spin, a turn per 5 s.
  const float a = s1->LocalEulerAngles().z;
  scene->RunSeconds(1.25);
  // A turn in 5 seconds is 72 degrees a second, or 90 in 1.25 seconds. Adding 720 keeps the value
  // positive when the angle wraps: from 350 to 80 is -270, then 450, and the remainder is 90.
  EXPECT_NEAR(std::fmod(s1->LocalEulerAngles().z - a + 720, 360.0f), 90, 2);
}

TEST_F(DailyBonusTest, CollectingPaysOnceSchedulesTheReminderAndRainsCoins) {
  Boot();
  Open();
  // The popup must have stopped sliding, so that the tap lands on the button.
  RunUntilAtRest();
  const int coins = Shared::Persistency().Coins();
  // Opening the popup may have clicked already, so only the difference counts.
  const int clicks = Played("AbstractClick");
  eng::LogCapture log;
  Tap(*At(dailybonuspaths::OK_BUTTON_PATH));
  EXPECT_EQ(Shared::Persistency().Coins(), coins + 100);
  EXPECT_EQ(Shared::Persistency().SecondsToBonusCollection(), 21600);
  EXPECT_EQ(Played("AbstractClick"), clicks + 1) << "the collect and the close, in one frame, click once";
  EXPECT_TRUE(log.Contains("Res: True"));
  EXPECT_TRUE(log.Contains("Schedule LocalNotification For Bonus after seconds: 21600"));
  ASSERT_EQ(push->posts.size(), 1u);
  // The post must carry the moment the next bonus falls due, six hours from the test's clock,
  // written as a universal date and time.
  EXPECT_NE(push->posts[0].document.find(platform::FormatUniversalFullDateTime(now + seconds(21600))),
            std::string::npos)
      << push->posts[0].document;
  EXPECT_TRUE(CoinRainOpen());
  // Every recorded tween stopped; the popup slides away and is gone.
  EXPECT_EQ(bonus->RecordedTweens(), 0u);
  EXPECT_FALSE(eng::tween::IsTweening(*At(dailybonuspaths::STAR_1_PATH)));
  EXPECT_FALSE(eng::tween::IsTweening(*At(dailybonuspaths::COIN_SACK_PATH)));
  RunUntilClosed();
  EXPECT_FALSE(manager->PopUpManager()->Shadow()->ActiveInHierarchy()) << "the coin rain falls without the shadow";
  // Opened again: waiting, about 6 hours to go.
  Open();
  // Frames do not move `now`, so the wait is still the full six hours, however long the popup took
  // to close.
  EXPECT_FALSE(bonus->BonusReady());
  EXPECT_EQ(TextOf(dailybonuspaths::TIMER_LABEL_PATH), Str("popup_DailyBonus_waitToCollect", {"06:00:00"}));
}

TEST_F(DailyBonusTest, ACollectionNotDuePaysNothingButStillSchedulesAndCloses) {
  Boot();
  SetSecondsLeft(600);
  Open();
  const int coins = Shared::Persistency().Coins();
  eng::LogCapture log;
  // Called directly, because a tap on the disabled button would not get this far.
  bonus->CollectBonus();  // as a press that reached the button anyway would
  EXPECT_EQ(Shared::Persistency().Coins(), coins);
  // A refused collection must not restart the wait: the 600 seconds stay as they were.
  EXPECT_EQ(Shared::Persistency().SecondsToBonusCollection(), 600);
  EXPECT_TRUE(log.Contains("Res: False"));
  EXPECT_EQ(push->posts.size(), 1u);
  EXPECT_TRUE(CoinRainOpen());
  RunUntilClosed();
}

TEST_F(DailyBonusTest, AnEndpointThatRefusesOrNeverAnswersLogsErrorAndTheGameGoesOn) {
  // A copy, taken before the settings are replaced, from which each round puts them back.
  const DeploymentSettings shipped = Shared::DeploymentSettings();
  const std::string withApp = R"({"level_cipher_key": )" +
                              platform::JsonString(shipped.String("level_cipher_key").value_or("")) +
                              R"(, "push_app_id": "qv-test-app"})";
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "no answer");
    // With hold set, the server takes the request and leaves it unanswered, so that round can end
    // only through the client's timeout.
    testsupport::LoopbackHttpServer server(200, "{}", /*hold=*/true);
    ASSERT_TRUE(Shared::DeploymentSettings().LoadText(withApp, "test"));
    platform::DesktopPushService::Config config;
    config.dataDir = save.Dir();
    // The refused round goes to a port where nobody listens, so the connection itself fails.
    config.endpoint = refused
                          ? "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::ClosedPort()) + "/n"
                          : server.Url();
    // Short, so that the unanswered round does not hold up the test run.
    config.timeoutMs = 300;
    config.clock = [this] { return now; };
    config.notifier = std::make_unique<testsupport::FakeNotifier>(std::make_shared<testsupport::Desktop>());
    auto service = std::make_unique<platform::DesktopPushService>(std::move(config));
    // Taken before the ownership moves on. The object stays where it is, so the reference holds
    // until the notifications manager is reset at the end of the round.
    platform::DesktopPushService& desktop = *service;
    Boot(1080, 1920, std::move(service));
    // Checked first, as without permission there might be no post to fail.
    ASSERT_EQ(desktop.CurrentPermission(), platform::PushService::Permission::Authorized);
    Open();
    const int coins = Shared::Persistency().Coins();
    eng::LogCapture log;
    Tap(*At(dailybonuspaths::OK_BUTTON_PATH));
    // Only the unanswered round has a server that can see the request arrive.
    if (!refused) {
      ASSERT_TRUE(server.WaitForRequests(1));
    }
    // Frames go on while the post is out: the popup slides away under the coin rain.
    const int frames = scene->GetTime().frameCount;
    scene->RunSeconds(1);
    // One second at 1/60 makes 60 frames; 59 leaves room for rounding.
    EXPECT_GE(scene->GetTime().frameCount - frames, 59);
    EXPECT_FALSE(popupRef);
    // Waits in real time for the post to end, then runs one more frame before the log is counted.
    ASSERT_TRUE(desktop.WaitIdle(std::chrono::seconds(10)));
    scene->Frame();
    EXPECT_EQ(log.Count("error"), 1);
    EXPECT_EQ(log.Count("success"), 0);
    EXPECT_TRUE(log.Contains("Res: True"));
    EXPECT_EQ(Shared::Persistency().Coins(), coins + 100) << "the bonus is paid whatever the endpoint does";
    // A failed post must leave no reminder behind.
    EXPECT_EQ(desktop.PendingReminders(), 0u);
    // The scene goes first, while the services it uses still exist. The persistency is closed
    // before its file is removed, so the next round starts from a new save with the bonus due.
    scene.reset();
    Shared::ResetNotificationsManagerForTests();
    Shared::DeploymentSettings() = shipped;
    Shared::ClosePersistency();
    std::filesystem::remove(save.File());
  }
}

TEST_F(DailyBonusTest, AHeadlessRunAsksNoBusAndCollectsWithoutAReminder) {
  // Must be set before Boot, which would otherwise put in the double. `push` stays null in this
  // test.
  gameService = true;
  // Starts before Boot, because the lines looked for are written during start-up.
  eng::LogCapture log;
  Boot();
  platform::PushService& service = Shared::NotificationsManager().Service();
  EXPECT_EQ(service.CurrentPermission(), platform::PushService::Permission::Denied);
  // Decided on the first frame, the same in every run: the lines stand together.
  const auto& lines = log.Lines();
  const auto at = std::find(lines.begin(), lines.end(), "Push: no desktop in this run; no desktop notifications");
  ASSERT_NE(at, lines.end());
  // Makes sure that the three entries after the found line exist before they are read.
  ASSERT_LT(at + 3, lines.end());
  EXPECT_EQ(at[1], "Notifications not accepted. You can turn them on later under your device settings.");
  EXPECT_EQ(at[2], "NotificationPermissionChanged: Denied");
  EXPECT_EQ(at[3], "Push service start-up requested");
  Open();
  Tap(*At(dailybonuspaths::OK_BUTTON_PATH));
  EXPECT_TRUE(log.Contains("Res: True"));
  // Without permission the collection still pays, but no reminder may be written to disk.
  EXPECT_FALSE(std::filesystem::exists(save.Dir() / platform::DesktopPushService::REMINDERS_FILE));
}

TEST_F(DailyBonusTest, AReminderThatFellDueWhileClosedIsToldAtHome) {
  auto d = std::make_unique<platform::PushServiceDouble>();
  // Filled in before the service is handed over, so the missed reminder is already there when
  // start-up asks for it.
  d->missed = {{"Bonus!", "Come back"}};
  Boot(1080, 1920, std::move(d));
  bool told = false;
  // Searches the texts of the open popups, since this test does not fix which of them tells the
  // reminder. Title and body are expected as one text with a line break between.
  for (eng::Object* p : manager->PopUpManager()->Popups())
    for (eng::Text* text : p->GetComponentsInChildren<eng::Text>(true))
      told = told || text->GetText() == "Bonus!\nCome back";
  EXPECT_TRUE(told);
}

// The sack taken away while its prize is counted: the count and its end go on without it.
TEST_F(DailyBonusTest, SackTakenAwayMidCountIsPassedOver) {
  Boot();
  Open();
  // 0.3 seconds is well inside the count of about a second, so the sack goes while the count is
  // still running.
  scene->RunSeconds(0.3);
  eng::Transform* sack = At(dailybonuspaths::COIN_SACK_PATH);
  ASSERT_NE(sack, nullptr);
  scene->Destroy(&sack->GetObject());
  const int reached = Played("ValueReached");
  // Long enough for the count to end; exactly one more closing sound shows that it did.
  scene->RunSeconds(2);
  EXPECT_EQ(Played("ValueReached"), reached + 1) << "the count still ends";
  Tap(*At(dailybonuspaths::CLOSE_BUTTON_PATH));
  // Stopping the tweens must also cope with those whose sack is gone.
  EXPECT_EQ(bonus->RecordedTweens(), 0u);
  scene->RunSeconds(1);
  EXPECT_FALSE(popupRef);
}

TEST_F(DailyBonusTest, CloseStopsEveryRecordedTween) {
  Boot();
  Open();
  RunUntilAtRest();
  // Without this check, the zero after closing would prove nothing.
  ASSERT_GT(bonus->RecordedTweens(), 0u);
  const int coins = Shared::Persistency().Coins();
  Tap(*At(dailybonuspaths::CLOSE_BUTTON_PATH));
  EXPECT_EQ(bonus->RecordedTweens(), 0u);
  for (const char* path : {dailybonuspaths::STAR_1_PATH, dailybonuspaths::STAR_2_PATH, dailybonuspaths::COIN_SACK_PATH})
    EXPECT_FALSE(eng::tween::IsTweening(*At(path))) << path;
  // Closing is not collecting: no coin rain, no post, and the coins stay as they were.
  EXPECT_FALSE(CoinRainOpen());
  EXPECT_TRUE(push->posts.empty());
  RunUntilClosed();
  EXPECT_EQ(Shared::Persistency().Coins(), coins);
}

TEST_F(DailyBonusTest, LooksRightOnTallAndSquareScreens) {
  const char* dir = std::getenv("QV_DAILYBONUS_SHOTS");
  struct Case {
    int w, h;
    const char* name;
    long left;
  };
  // Both shapes are drawn at two sizes, and the popup's name depends on the shape: 9:16 gives
  // DailyBonusPopup, 3:4 the square one. The first two cases open ready, the last two with 3725
  // seconds to wait.
  for (const Case c : {Case{1080, 1920, "DailyBonusPopup", 0}, Case{1080, 1440, "DailyBonusPopupSquare", 0},
                       Case{540, 960, "DailyBonusPopup", 3725}, Case{720, 960, "DailyBonusPopupSquare", 3725}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Boot(c.w, c.h);
    // Draws in software, so the look can be checked without a graphics card.
    auto graphics = eng::Graphics::CreateSoftware(c.w, c.h);
    ASSERT_TRUE(graphics);
    graphics->Attach(*scene);
    if (c.left > 0) SetSecondsLeft(c.left);
    Open();
    EXPECT_EQ(popup->Name(), c.name);
    // By now the popup has slid in and the prize count is over, so the frame shows the settled
    // layout.
    scene->RunSeconds(2.2);
    ASSERT_NO_FATAL_FAILURE(testsupport::Shoot(
        *scene, *graphics, dir, "dailybonus_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"));
    const eng::Rect view{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
    auto inside = [&](const eng::Rect& r) {
      // The far corner is tested one pixel in, because the edge itself lies outside: a rectangle
      // 1080 wide starting at 0 has its last pixel at 1079.
      return view.Contains({r.x, r.y}) && view.Contains({r.x + r.width - 1, r.y + r.height - 1});
    };
    auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
      // Overlaps of up to 2 pixels are let pass. If one ends at 102 and the next starts at 100,
      // 100 + 2 is not below 102, so they count as apart.
      return a.x + 2 < b.x + b.width && b.x + 2 < a.x + a.width && a.y + 2 < b.y + b.height && b.y + 2 < a.y + a.height;
    };
    const eng::Rect panel = OnScreen(*At("MainContainer")), border = OnScreen(*At(dailybonuspaths::GOLD_BORDER_PATH)),
                    button = OnScreen(*At(dailybonuspaths::OK_BUTTON_PATH)),
                    timer = OnScreen(*At(dailybonuspaths::TIMER_PATH));
    for (auto& r : {panel, border, button, timer})
      EXPECT_TRUE(inside(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_FALSE(overlaps(border, button)) << "frame and button";
    // The owl's drawn height: its rect is the rig's canvas, its feet on the rect's bottom.
    eng::Rect owl = OnScreen(*At(dailybonuspaths::CHARACTER_PATH));
    EXPECT_TRUE(inside(owl));
    EXPECT_FALSE(overlaps(owl, button)) << "owl and button";
    // The scene goes before the notifications manager that it uses. The save and the clock carry
    // over to the next case; no bonus is collected here, so only SetSecondsLeft changes the wait.
    scene.reset();
    Shared::ResetNotificationsManagerForTests();
  }
}

}  // namespace
