/*
 * Runs the home screen frame by frame from start-up and checks its progress count, sounds, bonus
 * countdown and layout, then the coin effects on their own. Boot comes first in each home-screen
 * test: it saves a level, adds the services and runs until Manager has made the home screen, and
 * the helpers rely on the pointers it sets. Progress is checked by comparing the panel's raw rich
 * text with the localised string for the expected number. The bonus follows a clock the test holds
 * in now, so a test moves time by changing it and running a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "board/HomePaths.h"
#include "board/RayCast.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "screens/CoinRain.h"
#include "screens/Intro.h"
#include "services/Button.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"

namespace {

class IntroTest : public ::testing::Test {
 protected:
  // Start-up as the game runs it, up to the home screen's first frame.
  void Boot(int level) {
    // The clock reads the field anew on each call, so adding to now moves the bonus time at once,
    // while frames alone leave it still.
    Persistency::SetClock([this] { return now; });
    Shared::Persistency().SetCurrentLevel(level);
    eng::Object& main = scene.CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    main.AddComponent<RayCast>();
    for (int i = 0; i < 600 && !manager->IntroObject(); ++i) scene.Frame();
    ASSERT_NE(manager->IntroObject(), nullptr) << "start-up reached the home screen";
    intro = manager->IntroObject()->GetComponent<Intro>();
    ASSERT_NE(intro, nullptr);
  }
  int Played(const std::string& clipPart) {
    auto& played = scene.Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const eng::PlayRecord& r) {
      return r.clip.find(clipPart) != std::string::npos;
    }));
  }
  // A failed assertion here ends this helper, not the test that called it. Tests use it so that
  // the entrance and the count no longer move or rewrite what they check.
  void RunUntilAtRest() {
    ASSERT_TRUE(testsupport::RunUntil(
        scene, [&] { return testsupport::HomeAtRest(scene, manager->IntroObject()); },
        "the home screen's entrance ended", 6));
  }
  void RunUntilProgress(const std::string& shown) {
    EXPECT_TRUE(testsupport::RunUntil(
        scene, [&] { return ProgressText() == shown; }, "the panel counted to " + shown, 4));
  }
  std::string ProgressText() {
    auto* t = manager->IntroObject()->GetTransform().Find(homepaths::PROGRESS_PATH);
    return t ? t->GetObject().GetComponent<eng::TextRenderer>()->Text() : "";
  }
  // Takes the number the player sees, which is the saved level plus one: saved level 10 is
  // Expected(11).
  std::string Expected(int shown) {
    return manager->Locale()->GetString("progress", {"<color=#1E8436>" + std::to_string(shown) + "</color>", 2924});
  }
  eng::TextRenderer* Timer() {
    auto* t = manager->IntroObject()->GetTransform().Find(homepaths::TIMER_LABEL_PATH);
    return t ? t->GetObject().GetComponent<eng::TextRenderer>() : nullptr;
  }

  // Declared before the scene, so the temporary save outlives it.
  testsupport::TempSave save;
  // A fixed instant, so that the bonus tests do not depend on the day they are run.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
  eng::Scene scene;
  Manager* manager = nullptr;
  Intro* intro = nullptr;
};

TEST_F(IntroTest, NewPlayerSeesLevelOneAtOnce) {
  Boot(0);
  scene.RunSeconds(2);  // entrance and the panel's arrival: nothing counts in all that time
  EXPECT_EQ(ProgressText(), Expected(1));
  EXPECT_EQ(Played("IncrementValue"), 0);
  EXPECT_EQ(Played("ValueReached"), 0);
  // Rich text: the number is drawn green, the tag itself is not shown.
  const auto parsed = eng::richtext::Parse(ProgressText());
  EXPECT_EQ(parsed.plain.find("color"), std::string::npos) << parsed.plain;
}

TEST_F(IntroTest, LevelTenShowsElevenWithOneTick) {
  // Saved level 10 is the edge: its count ends on 11 with one tick and no closing sound. One level
  // higher, in the next test, the count lasts a second, ticks more than once and ends with the
  // ding.
  Boot(10);
  RunUntilProgress(Expected(11));
  EXPECT_EQ(Played("IncrementValue"), 1);
  EXPECT_EQ(Played("ValueReached"), 0);
}

TEST_F(IntroTest, LevelElevenCountsToTwelveInOneSecond) {
  Boot(11);
  // The panel arrives 0.72 s + 0.25 s after the first frame; then the count runs for 1 s.
  scene.RunSeconds(0.72 + 0.25 + 0.5);
  const std::string midway = ProgressText();
  EXPECT_NE(midway, Expected(12)) << "still counting";
  scene.RunSeconds(0.6);
  EXPECT_EQ(ProgressText(), Expected(12));
  // Past 10 for the last 0.37 s of the count: a few ticks, not one a frame.
  EXPECT_GE(Played("IncrementValue"), 2);
  EXPECT_LE(Played("IncrementValue"), 4);
  EXPECT_EQ(Played("ValueReached"), 1);
}

TEST_F(IntroTest, PlayPressedDuringTheCountLeavesItsTicksAndDingAtHome) {
  Boot(11);
  eng::Transform* panel = manager->IntroObject()->GetTransform().Find("stageRect");
  ASSERT_NE(panel, nullptr);
  // Read before the panel swells with the count, for comparison once the level has interrupted it.
  const eng::Vec3 rest = panel->LocalScale();
  // 1.67 s in, with 0.3 s of the count left. Ticking begins about 0.37 s before the end, so both
  // ticks and swelling must have started; the two assertions make sure that there is something to
  // interrupt.
  scene.RunSeconds(0.72 + 0.25 + 0.7);  // counting past 10, ticking, the panel swollen
  ASSERT_GT(Played("IncrementValue"), 0);
  ASSERT_GT(panel->LocalScale().x, rest.x);
  intro->OnStart();
  scene.Frame();
  ASSERT_FALSE(manager->IntroObject()->ActiveInHierarchy()) << "the level is showing";
  const int ticks = Played("IncrementValue");
  // Far longer than the 0.3 s that were left of the count, so a tick or ding still to come would
  // be heard in this time.
  scene.RunSeconds(2);
  EXPECT_EQ(Played("IncrementValue"), ticks) << "no tick in the level";
  EXPECT_EQ(Played("ValueReached"), 0) << "no ding in the level";
  EXPECT_EQ(ProgressText(), Expected(12)) << "the panel holds the number the count was heading for";
  EXPECT_FLOAT_EQ(panel->LocalScale().x, rest.x) << "and is back at rest";
}

TEST_F(IntroTest, ProgressRoundsHalvesToEven) {
  Boot(0);
  RunUntilAtRest();
  // A half goes to the even neighbour, so 2.5 shows 2 but 3.5 shows 4; rounding halves up would
  // show 3 for the first. Values off the half round as usual.
  for (auto [value, shown] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{2.4f, 2}, std::pair{2.6f, 3}}) {
    intro->UpdateProgress(value);
    EXPECT_EQ(ProgressText(), Expected(shown)) << value;
  }
}

TEST_F(IntroTest, BonusCountdownThenGlowWhenDue) {
  Boot(0);
  RunUntilAtRest();
  const int left = Shared::Persistency().SecondsToBonusCollection();
  // Moves the clock so that 3723 s are left: 3600 + 120 + 3. A new player's bonus is already due,
  // so left is negative and this step takes the clock back.
  now += std::chrono::seconds(left - 3723);  // 1 h 2 min 3 s left
  scene.Frame();
  EXPECT_EQ(Timer()->Text(), "01:02:03");
  now += std::chrono::seconds(3723);  // exactly 0 left: still the countdown, no glow
  scene.Frame();
  EXPECT_EQ(Timer()->Text(), "00:00:00");
  EXPECT_FALSE(intro->IsHighlightOn());
  // The bonus is due only once the remaining time is below zero: at 0 the countdown still shows,
  // and one second later the glow replaces it.
  now += std::chrono::seconds(1);
  scene.Frame();
  EXPECT_TRUE(intro->IsHighlightOn());
  EXPECT_FALSE(manager->IntroObject()->GetTransform().Find(homepaths::TIMER_CONTAINER_PATH)->GetObject().ActiveSelf());
  auto* star = manager->IntroObject()->GetTransform().Find(homepaths::BONUS_STAR_1_PATH);
  ASSERT_TRUE(star->GetObject().ActiveSelf());
  const eng::Vec3 before = star->LocalPosition();
  scene.RunSeconds(1);
  EXPECT_NE(star->LocalPosition(), before) << "the star runs round the button";

  // Hidden for a level and shown again: the glow stops, then restarts on the next frame.
  manager->IntroObject()->SetActive(false);
  EXPECT_FALSE(intro->IsHighlightOn());
  EXPECT_FALSE(star->GetObject().ActiveSelf());
  manager->IntroObject()->SetActive(true);
  scene.Frame();
  EXPECT_TRUE(intro->IsHighlightOn());
}

TEST_F(IntroTest, ButtonsLayOutInsideTheViewAfterTheEntrance) {
  Boot(0);
  RunUntilAtRest();
  // The check uses each element's position, not its full outline, so it shows that the parts have
  // arrived in view, not that their edges fit.
  const eng::Rect view = scene.GetCamera().ViewRect();
  for (const char* name : {"logo_el_GR", "stageRect", "startButton", "bonusButton", "settingsButton"}) {
    auto* t = manager->IntroObject()->GetTransform().Find(name);
    ASSERT_NE(t, nullptr) << name;
    const eng::Vec3 p = t->Position();
    EXPECT_TRUE(view.Contains(p.XY())) << name << " at " << p.x << "," << p.y;
  }
  EXPECT_NEAR(manager->IntroObject()->GetTransform().Find("startButton")->Position().y, intro->StartBtnFinalPos().y, 1e-3);
}

// Play after the last level opens the game-over screen, once however often it is pressed.
TEST_F(IntroTest, PlayAfterTheLastLevelOpensTheGameOverScreen) {
  Boot(2924);
  RunUntilAtRest();
  intro->OnStart();
  // The second press comes before any frame has run, so the popup opened by the first must already
  // be enough to turn it away.
  intro->OnStart();
  auto popups = manager->PopUpManager()->Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups.front()->Name(), "GameOverPopup");
  EXPECT_EQ(manager->LevelObject(), nullptr);
  EXPECT_EQ(manager->currentState, std::optional<std::string>("home"));
}

// After the last level the level to play would be number 2925: the progress stops at the count of levels.
TEST_F(IntroTest, ProgressNeverShowsMoreThanTheNumberOfLevels) {
  Boot(2924);
  int most = 0;
  // 150 frames are 2.5 s, and the count ends by about 1.97 s. The highest number is kept from each
  // frame, so a brief overshoot to 2925 would be caught even if the final text were right.
  for (int i = 0; i < 150; ++i) {  // the entrance and the whole count
    scene.Frame();
    const std::string text = eng::richtext::Parse(ProgressText()).plain;
    const auto colon = text.find(": ");
    // The tags are stripped first, so the number follows directly after the colon and stoi stops
    // at the first character that is not a digit.
    if (colon != std::string::npos) most = std::max(most, std::stoi(text.substr(colon + 2)));
  }
  EXPECT_EQ(ProgressText(), Expected(2924));
  EXPECT_EQ(most, 2924);
}

// The caption shares the bonus button with the countdown, and has its middle to itself when the bonus
// is due (a new player's case) and the countdown is hidden.
TEST_F(IntroTest, BonusCaptionIsCentredWhenTheCountdownIsHidden) {
  Boot(0);
  RunUntilAtRest();
  eng::Transform& button = *manager->IntroObject()->GetTransform().Find("bonusButton");
  auto* caption = button.Find("TextBonusLabel")->GetObject().GetComponent<eng::TextRenderer>();
  const eng::Bounds face = button.GetObject().GetComponent<eng::SpriteRenderer>()->GetBounds();
  auto inside = [&](const eng::Bounds& b) {
    return b.min().x >= face.min().x && b.max().x <= face.max().x && b.min().y >= face.min().y &&
           b.max().y <= face.max().y;
  };
  // A negative number of seconds means due, which is the state in which the countdown is hidden
  // and the caption has the button to itself.
  ASSERT_LT(Shared::Persistency().SecondsToBonusCollection(), 0) << "a new player's bonus is due";
  ASSERT_FALSE(button.Find("timerContainer")->GetObject().ActiveSelf());
  EXPECT_TRUE(inside(caption->GetBounds()));
  EXPECT_NEAR(caption->GetBounds().center.y, face.center.y, 0.1f * face.size().y) << "in the middle, not the upper half";

  // Collecting starts a new wait. The button changes on the next frame, so one is run before the
  // layout is read again.
  ASSERT_TRUE(Shared::Persistency().CollectBonus());  // the countdown shows under the caption
  scene.Frame();
  ASSERT_TRUE(button.Find("timerContainer")->GetObject().ActiveSelf());
  const eng::Bounds timer = Timer()->GetBounds();
  EXPECT_TRUE(inside(caption->GetBounds()));
  EXPECT_TRUE(inside(timer));
  EXPECT_GT(caption->GetBounds().min().y, timer.center.y) << "the caption above the countdown";
  EXPECT_GT(caption->GetBounds().center.y, face.center.y);
}

TEST_F(IntroTest, CoinRainWaitsForItsFirstBurstAndClosesWhenEmpty) {
  Boot(0);
  RunUntilAtRest();
  eng::LogCapture log;
  eng::Object* rainObj = manager->PopUpManager()->CreatePopup("CoinRain", false);
  ASSERT_NE(rainObj, nullptr);
  auto* rain = rainObj->GetComponent<CoinRain>();
  // Tells when the popup has been destroyed. rain is a plain pointer into it and must not be used
  // once this is false.
  eng::Ref<eng::Object> ref(rainObj);
  // The spins are added up per coin and per frame, so a coin in view for 100 frames counts 100
  // times. Index 0 holds positive speeds, index 1 the rest.
  int closedAtFrame = -1, emptyFrames = 0, spins[2] = {0, 0};
  bool sawCoins = false;
  int done = 0;
  auto conn = rain->EffectDone.Add([&] { ++done; });
  for (int i = 0; i < 60 * 12 && ref; ++i) {
    scene.Frame();
    // The popup can be destroyed within the frame just run, so this is checked again before rain
    // is touched.
    if (!ref) break;
    if (rain->Coins().empty()) ++emptyFrames;
    for (auto& c : rain->Coins()) spins[c.EulerSpeed() > 0 ? 0 : 1]++;
    if (!rain->Coins().empty()) sawCoins = true;
    // The list of coins is empty before the first burst as well as after the last coin. Until
    // coins have been seen, an empty list must not close the popup.
    if (!sawCoins) {
      EXPECT_EQ(manager->PopUpManager()->Popups().size(), 1u) << "never closes before its first burst";
    }
    if (sawCoins && rain->Coins().empty() && closedAtFrame < 0) closedAtFrame = i;
  }
  EXPECT_TRUE(log.Contains("Coin Rain Start"));
  EXPECT_TRUE(sawCoins);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(ref) << "the popup closed and was destroyed";
  // The share of samples turning the second way. The wide band from 0.3 to 0.7 asks for a mix of
  // both directions without demanding an even split.
  const double clockwise = spins[1] / static_cast<double>(spins[0] + spins[1]);
  EXPECT_GT(clockwise, 0.3);
  EXPECT_LT(clockwise, 0.7);
  conn.Disconnect();
}

TEST(RotatingCoinTest, OneSpritePerFrameAtMost) {
  eng::Scene scene;
  auto& obj = scene.CreateObject("Coin");
  obj.AddComponent<eng::RectTransform>();
  obj.AddComponent<eng::Image>();
  auto& coin = obj.AddComponent<RotatingCoin>();
  // Six copies of one plain sprite will do, since the test reads the index of the frame and not
  // the picture.
  for (int i = 0; i < 6; ++i) coin.frameArray.push_back(eng::Sprites::White());
  // However long the frame, the coin moves on by one sprite. The unused time is kept, which is why
  // the 0.01 s frame further down still brings the next sprite.
  scene.Frame(0.5f);  // many frame lengths long
  EXPECT_EQ(coin.CurrentFrame(), 1);
  scene.Frame(0.5f);
  EXPECT_EQ(coin.CurrentFrame(), 2);
  scene.Frame(0.01f);
  EXPECT_EQ(coin.CurrentFrame(), 3) << "the leftover time carries over";
}

}  // namespace
