// The game-over screen driven as the game drives it: the last level is cleared, the level-cleared
// screen's button opens it, and its buttons are pressed with the pointer; frames run at 1/60 s.
// QV_GAMEOVER_SHOTS=folder keeps the drawn frames of the look test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameOverPaths.h"
#include "board/HomePaths.h"
#include "board/LevelClearedPaths.h"
#include "board/RayCast.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "level/LevelLoader.h"
#include "screens/GameOver.h"
#include "screens/Intro.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/PopupLook.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

// Registers an empty level template during static initialisation, before a test can run. Boot
// names it as the level prefab, so entering a level here makes an object with no crossword in it.
const bool kTemplates = [] {
  eng::Templates::Register("GameOverTestLevel", [](eng::Object&) {});
  return true;
}();

// Drives one scene per Boot. A test calls Boot first, opens the screen, then calls Take before it
// uses popup, screen or At. Tests that boot several times in a loop drop their connections and
// scene at the end of each pass, since TearDown runs once per test.
class GameOverTest : public ::testing::Test {
 protected:
  // notch: the share of the screen's height a cut-out hides at the top.
  void Boot(int level, int width = 1080, int height = 1920, float notch = 0) {
    eng::SceneConfig config;
    // The last four numbers are the usable area, counted up from the bottom left, so a notch
    // shortens it at the top: 540 x 960 with 0.045 leaves 916.8 of the 960 in height.
    config.screen = {width, height, {0, 0, static_cast<float>(width), static_cast<float>(height) * (1 - notch)}};
    scene = std::make_unique<eng::Scene>(config);
    // The level is counted from 0 and set before Manager exists, so that start-up already runs
    // with it.
    Shared::Persistency().SetCurrentLevel(level);
    eng::Object& main = scene->CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    manager->levelPrefab = "GameOverTestLevel";
    popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    main.AddComponent<RayCast>();
    // Stops at the first frame on which the home screen exists and gives up after 600 frames, 10 s
    // of game time.
    for (int i = 0; i < 600 && !manager->IntroObject(); ++i) scene->Frame();
    ASSERT_NE(manager->IntroObject(), nullptr) << "start-up reached the home screen";
  }
  void TearDown() override {
    // The two handlers capture this and write to the fixture's fields, so they are taken off
    // before the fixture and its scene are destroyed.
    introStartConn.Disconnect();
    introDoneConn.Disconnect();
  }

  // The last level cleared as the crossword reports it, and the level-cleared screen's button pressed.
  void ClearTheLastLevel() {
    // Goes through Manager's own states: the level object has to exist for a frame before
    // LevelCleared reports it done, and that call opens exactly one popup. The tap lands on the
    // centre of the button, so 1.3 s are run first.
    manager->DisplayState(Manager::STATE_GAME);
    scene->Frame();
    manager->LevelCleared();
    ASSERT_EQ(popups->Popups().size(), 1u);
    eng::Object* cleared = popups->Popups().back();
    scene->RunSeconds(1.3);
    Tap(*cleared->GetTransform().Find(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH));
  }
  // Takes the open game-over screen and starts watching its owl.
  void Take() {
    // Cleared first so that a pointer from an earlier pass cannot pass for a new screen. The
    // search looks for the GameOver component, not a name, because the popup's name differs
    // between tall and square screens.
    popup = nullptr;
    for (eng::Object* p : popups->Popups())
      if (p->GetComponent<GameOver>()) popup = p;
    ASSERT_NE(popup, nullptr) << "a game-over screen is open";
    screen = popup->GetComponent<GameOver>();
    // Turns false once the object is destroyed, which the raw pointer beside it cannot show. The
    // tests wait on !popupRef to learn that the screen has gone.
    popupRef = eng::Ref<eng::Object>(popup);
    // Opening is timed from this call, so Take has to follow the opening with no frames in
    // between, or the 0.5 s wait measured from it comes out short.
    openedAt = Now();
    // -1 means not yet. The handlers write a time only while the value is negative, so a repeat of
    // the intro animation would not overwrite the first one.
    introStart = introDone = -1;
    auto& state = Character()->GetAnimationState();
    introStartConn = state.OnStart().Add([this](const eng::TrackEntry& e) {
      if (e.AnimationName() == GameOver::INTRO_ANIMATION && introStart < 0) introStart = Now();
    });
    introDoneConn = state.OnComplete().Add([this](const eng::TrackEntry& e) {
      if (e.AnimationName() == GameOver::INTRO_ANIMATION && introDone < 0) introDone = Now();
    });
  }
  // Up to the moment everything rests: the owl's intro and the buttons' slide are over.
  void RunToRest() {
    // The last button sets off 0.8 s after the intro ends (0.4 + 0.3 + 0.1), so the 1.2 s run
    // afterwards leaves 0.4 s for its slide.
    RunUntil([&] { return introDone >= 0; }, "the intro ended");
    ASSERT_GE(introDone, 0) << "the intro ended";
    scene->RunSeconds(1.2);
  }

  eng::Transform* At(std::string_view path) { return popup->GetTransform().Find(path); }
  eng::SkeletonAnimation* Character() {
    return At(gameoverpaths::CHARACTER_PATH)->GetObject().GetComponent<eng::SkeletonAnimation>();
  }
  // Counts the records whose clip name contains the given part, over the scene's whole sound
  // history. A test that has already made sounds must compare with a count taken earlier, as the
  // click check does.
  int Played(const std::string& clipPart) {
    auto& played = scene->Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const eng::PlayRecord& r) {
      return r.clip.find(clipPart) != std::string::npos;
    }));
  }
  double Now() const { return scene->GetTime().unscaledTime; }
  // A timeout is recorded as a failure but does not end the test, so a caller that cannot go on
  // without the condition has to assert it again afterwards.
  void RunUntil(const std::function<bool()>& done, std::string_view what, double maxSeconds = 10) {
    EXPECT_TRUE(testsupport::RunUntil(*scene, done, what, maxSeconds));
  }
  void Tap(eng::Transform& element) { testsupport::TapCentre(*scene, element); }
  eng::Rect OnScreen(eng::Transform& t) { return testsupport::ScreenRect(t); }
  // Gives an empty text when the home screen has no progress panel, which no expected text equals,
  // so a wait on it times out instead of crashing.
  std::string ProgressText() {
    auto* t = manager->IntroObject()->GetTransform().Find(homepaths::PROGRESS_PATH);
    return t ? t->GetObject().GetComponent<eng::TextRenderer>()->Text() : "";
  }

  // Declared before the scene and therefore destroyed after it: the temporary save is still there
  // while the scene's objects are taken down.
  testsupport::TempSave save;
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  PopUpManager* popups = nullptr;
  eng::Object* popup = nullptr;
  eng::Ref<eng::Object> popupRef;
  GameOver* screen = nullptr;
  double openedAt = 0, introStart = -1, introDone = -1;
  eng::Connection introStartConn, introDoneConn;
};

TEST_F(GameOverTest, WaitsHiddenThenBurstsOutAndSlidesInOneAfterAnother) {
  // Levels count from 0 and there are 2924, so 2923 is the last and 2924 means that none is left.
  // Play on the home screen then opens the game-over screen instead of a level.
  Boot(2924);
  manager->IntroObject()->GetComponent<Intro>()->OnStart();
  Take();
  // The hiding places are multiples of the screen's main size: the ribbon two heights above, the
  // text three widths to the right, both buttons two heights below. They are far enough out
  // whatever the screen's proportions.
  const float W = screen->MainSize().x, H = screen->MainSize().y;
  ASSERT_GT(H, 0);
  eng::Transform* congrats = At(gameoverpaths::CONGRATS_TEXT_PATH);
  eng::Transform* mainText = At(gameoverpaths::MAIN_TEXT_PATH);
  eng::Transform* fromStart = At(gameoverpaths::PLAY_FROM_START_PATH);
  eng::Transform* fromThousand = At(gameoverpaths::PLAY_FROM_THOUSAND_PATH);
  eng::Transform* stripes = At(gameoverpaths::STRIPES_PATH);
  eng::Transform* ring = At(gameoverpaths::STARS_PATH);
  EXPECT_FLOAT_EQ(congrats->LocalPosition().y, 2 * H);
  EXPECT_FLOAT_EQ(mainText->LocalPosition().x, 3 * W);
  EXPECT_FLOAT_EQ(fromStart->LocalPosition().y, -2 * H);
  EXPECT_FLOAT_EQ(fromThousand->LocalPosition().y, -2 * H);
  EXPECT_FLOAT_EQ(stripes->LocalScale().x, 0);
  for (eng::Transform* t : {congrats, mainText, fromStart, fromThousand, stripes, At(gameoverpaths::CHARACTER_PATH)})
    EXPECT_FALSE(t->GetObject().ActiveSelf()) << t->GetObject().Name();
  ASSERT_FALSE(screen->Stars().empty());
  for (eng::Transform* star : screen->Stars()) EXPECT_FALSE(star->GetObject().ActiveSelf());
  EXPECT_EQ(screen->TweensEase(), eng::Ease::OutCubic);
  EXPECT_EQ(congrats->GetObject().GetComponentInChildren<eng::Text>(true)->GetText(),
            manager->Locale()->GetString("gameOverCongrats"));
  EXPECT_EQ(mainText->GetObject().GetComponentInChildren<eng::Text>(true)->GetText(),
            manager->Locale()->GetString("gameOverMain"));

  // The owl comes after half a second, the rays with it and the fanfare.
  RunUntil([&] { return introStart >= 0; }, "the intro started");
  // Events fall on frames, so times are compared with a tolerance of one and a half frames, 0.025
  // s.
  EXPECT_NEAR(introStart - openedAt, 0.5, 1.5 / 60);
  EXPECT_TRUE(stripes->GetObject().ActiveSelf());
  EXPECT_EQ(Played("LevelCleared"), 1);

  // Once the rays are full size the stars burst out from the ring's centre to their places.
  std::vector<eng::Vec3> homes;
  // Read while the stars are still hidden and stand in their final places. Once the burst begins
  // they are moved towards the centre, and these places could no longer be read from them.
  for (eng::Transform* star : screen->Stars()) homes.push_back(star->LocalPosition());
  RunUntil([&] { return screen->Stars().front()->GetObject().ActiveSelf(); }, "the first star came out", 2);
  EXPECT_NEAR(Now() - introStart, 1, 1.5 / 60) << "InCirc over 1 s";
  EXPECT_FLOAT_EQ(stripes->LocalScale().x, 1);
  for (std::size_t i = 0; i < homes.size(); ++i) {
    // On the frame it appears, a star may have covered less than a quarter of its way: one whose
    // home is 400 units out must still be within 100 of the ring's position.
    const eng::Vec3 p = screen->Stars()[i]->LocalPosition();
    EXPECT_LT(std::hypot(p.x - ring->LocalPosition().x, p.y - ring->LocalPosition().y),
              0.25f * std::hypot(homes[i].x, homes[i].y))
        << "star " << i << " starts near the centre";
  }
  EXPECT_FALSE(fromStart->GetObject().ActiveSelf()) << "no choice before the intro ends";
  // Slightly longer than the burst, so each star must now be back at the place recorded before it,
  // to a thousandth of a unit.
  scene->RunSeconds(0.22);
  for (std::size_t i = 0; i < homes.size(); ++i) {
    EXPECT_NEAR(screen->Stars()[i]->LocalPosition().x, homes[i].x, 1e-3) << i;
    EXPECT_NEAR(screen->Stars()[i]->LocalPosition().y, homes[i].y, 1e-3) << i;
  }
  // Both angles are taken on the same frame and compared half a second later. A falling z is a
  // clockwise turn, a rising one anticlockwise.
  const float stripesAngle = stripes->LocalEulerAngles().z, ringAngle = ring->LocalEulerAngles().z;
  scene->RunSeconds(0.5);
  EXPECT_LT(stripes->LocalEulerAngles().z, stripesAngle) << "rays turn clockwise";
  EXPECT_GT(ring->LocalEulerAngles().z, ringAngle) << "the ring turns the other way";
  EXPECT_LT(ring->LocalScale().x, 1) << "and breathes in";

  // After the intro: the texts and the buttons, the thousand button last, 0.4 + 0.3 + 0.1 s later.
  RunUntil([&] { return introDone >= 0; }, "the intro ended");
  ASSERT_GE(introDone, 0);
  // The four parts are switched on as soon as the intro ends, while the buttons still wait below
  // the screen. Being active is therefore no sign that they have begun to move, which the loop
  // below times.
  for (eng::Transform* t : {congrats, mainText, fromStart, fromThousand}) EXPECT_TRUE(t->GetObject().ActiveSelf());
  double startMoved = -1, thousandMoved = -1;
  // Watches 90 frames, 1.5 s, and notes the first on which each button has left its hiding place.
  // The exact comparison with -2 * H works because a waiting button is not moved at all until its
  // slide starts.
  for (int i = 0; i < 90; ++i) {
    scene->Frame();
    if (startMoved < 0 && fromStart->LocalPosition().y != -2 * H) startMoved = Now();
    if (thousandMoved < 0 && fromThousand->LocalPosition().y != -2 * H) thousandMoved = Now();
  }
  EXPECT_NEAR(startMoved - introDone, 0.4, 1.5 / 60);
  EXPECT_NEAR(thousandMoved - introDone, 0.8, 1.5 / 60);
  EXPECT_EQ(Character()->GetAnimationState().GetCurrent(0)->AnimationName(), GameOver::IDLE_ANIMATION);
  scene->RunSeconds(0.2);
  // By now 1.7 s have passed since the intro ended, so each slide is over and the parts must stand
  // exactly on their final values.
  EXPECT_FLOAT_EQ(congrats->LocalPosition().y, screen->congratsTextFinalY);
  EXPECT_FLOAT_EQ(mainText->LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(fromStart->LocalPosition().y, -562);
  EXPECT_FLOAT_EQ(fromThousand->LocalPosition().y, -793);
  EXPECT_FLOAT_EQ(fromStart->LocalPosition().y - fromThousand->LocalPosition().y, 231)
      << "the second rests below the first";
}

// From the last level: the next-level button opens the screen, and each of its buttons raises its event
// while the screen is still open, closes it, and leads home at level 20 or 1000 with that level's file read.
TEST_F(GameOverTest, EachButtonLeadsHomeAtItsLevel) {
  // level is the saved, zero-based value: 19 is shown to the player as level 20 and 999 as level
  // 1000. other is the button pressed second, which must do nothing.
  struct Case {
    const char* button;
    const char* other;
    int level;
    const char* logged;
  };
  for (const Case c :
       {Case{gameoverpaths::PLAY_FROM_START_PATH, gameoverpaths::PLAY_FROM_THOUSAND_PATH, 19, "Play from start!"},
        Case{gameoverpaths::PLAY_FROM_THOUSAND_PATH, gameoverpaths::PLAY_FROM_START_PATH, 999,
             "play from thousand stage!"}}) {
    SCOPED_TRACE(c.button);
    // The last level, still to be cleared, unlike the 2924 of the tests that open the screen from
    // home.
    Boot(2923);
    ClearTheLastLevel();
    EXPECT_EQ(manager->LevelObject(), nullptr) << "the cleared level is gone";
    Take();
    // Shows that the target level is absent before the press. Without this the later check that it
    // is loaded would prove nothing about the press.
    ASSERT_EQ(manager->GetLevelLoader()->GetLevel(c.level), nullptr) << "not read at the end of the levels";
    RunToRest();

    // Our own listeners beside the manager's: each sees whether the screen is still open.
    int raised = 0, start = 0, thousand = 0;
    // start counts the event itself, while raised grows only if the screen is alive and on top of
    // the popups at that moment. An event sent after closing would give start 1 and raised 0.
    eng::ScopedConnection a = screen->OnPlayFromStart.Add([&] {
      ++start;
      raised += popupRef && !popupRef->IsDestroying() && popups->Popups().back() == popupRef.Get();
    });
    eng::ScopedConnection b = screen->OnPlayFromThousand.Add([&] {
      ++thousand;
      raised += popupRef && !popupRef->IsDestroying() && popups->Popups().back() == popupRef.Get();
    });
    eng::LogCapture log;
    // The level-cleared screen's button was pressed earlier in the same scene, so its sounds are
    // in the history too; the press below is judged by the difference.
    const int clicks = Played("AbstractClick");
    Tap(*At(c.button));
    Tap(*At(c.other));  // too late: the screen has made its choice
    EXPECT_EQ(raised, 1) << "raised once, while the screen was open";
    EXPECT_EQ(start + thousand, 1);
    EXPECT_EQ(c.level == 19 ? start : thousand, 1);
    EXPECT_EQ(Played("AbstractClick"), clicks + 1);
    EXPECT_EQ(log.Count(c.logged), 1);
    EXPECT_EQ(Shared::Persistency().CurrentLevel(), c.level);
    // Checked straight after the press, while the popup still exists. These turns have no end of
    // their own, so they have to be stopped by the choice and not by running out.
    EXPECT_FALSE(eng::tween::IsTweening(*At(gameoverpaths::STRIPES_PATH))) << "the endless turns are stopped";
    EXPECT_FALSE(eng::tween::IsTweening(*At(gameoverpaths::STARS_PATH)));

    RunUntil([&] { return !popupRef; }, "closed and destroyed", 2);
    EXPECT_TRUE(popups->Popups().empty());
    EXPECT_FALSE(popups->Shadow()->ActiveInHierarchy());
    EXPECT_EQ(manager->currentState, std::optional<std::string>("home"));
    EXPECT_NE(manager->GetLevelLoader()->GetLevel(c.level), nullptr) << "its file is read";
    ASSERT_NE(manager->IntroObject(), nullptr);
    EXPECT_TRUE(manager->IntroObject()->ActiveSelf());
    // The panel shows the saved level plus one, in green, out of 2924: saved 19 gives 20 and saved
    // 999 gives 1000.
    const std::string progress = manager->Locale()->GetString(
        "progress", {"<color=#1E8436>" + std::to_string(c.level + 1) + "</color>", 2924});
    RunUntil([&] { return ProgressText() == progress; }, "the home screen counted to the new level", 3);
    // The level is read once more after a restart of the save, so the value has to come from what
    // was stored and not from what the press left in memory.
    testsupport::TempSave::Restart();
    EXPECT_EQ(Shared::Persistency().CurrentLevel(), c.level) << "saved";
    // The next pass boots a new scene in the same fixture. The handlers sit on this scene's
    // animation, so they go first and the scene after them.
    introStartConn.Disconnect();
    introDoneConn.Disconnect();
    scene.reset();
  }
}

// Over the home screen after a restart at the end of the levels: the home screen comes back afresh,
// counting to the new level.
TEST_F(GameOverTest, FromTheHomeScreenBackToItAtLevelTwenty) {
  Boot(2924);
  // Lets the home screen's entrance and its count to 2924 finish, so the count to 20 awaited later
  // is a new one.
  scene->RunSeconds(3);
  manager->IntroObject()->GetComponent<Intro>()->OnStart();
  Take();
  RunToRest();
  Tap(*At(gameoverpaths::PLAY_FROM_START_PATH));
  RunUntil([&] { return !popupRef; }, "closed and destroyed", 3);
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 19);
  const std::string progress =
      manager->Locale()->GetString("progress", {"<color=#1E8436>" + std::string("20") + "</color>", 2924});
  RunUntil([&] { return ProgressText() == progress; }, "the home screen counted to level 20", 3);
}

TEST_F(GameOverTest, WithoutListenersAPressOnlyCloses) {
  Boot(2924);
  // Opened directly and not through the home screen or Manager, so nobody listens to its events.
  // The level, the state and the log then have to stay as they were: those changes belong to the
  // listeners, and closing belongs to the screen.
  ASSERT_NE(popups->CreatePopup(PopUpManager::GAME_OVER, true), nullptr);
  Take();
  RunToRest();
  eng::LogCapture log;
  Tap(*At(gameoverpaths::PLAY_FROM_START_PATH));
  RunUntil([&] { return !popupRef; }, "closed and destroyed", 2);
  EXPECT_TRUE(popups->Popups().empty());
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 2924);
  EXPECT_EQ(manager->currentState, std::optional<std::string>("home"));
  EXPECT_FALSE(log.Contains("Play from start!"));
}

TEST_F(GameOverTest, LooksRightOnTallAndSquareScreens) {
  // Null when the variable is not set. The value is handed on to Shoot as it is, and the layout
  // checks below run either way.
  const char* dir = std::getenv("QV_GAMEOVER_SHOTS");
  // name is the popup expected for the proportions: 1080 x 1440 gets the square one, the taller
  // screens the other. Cases that leave out notch and locale run without a cut-out and in Greek.
  struct Case {
    int w, h;
    const char* name;
    float notch = 0;
    const char* locale = "el_GR";
  };
  for (const Case c :
       {Case{1080, 1920, "GameOverPopup"}, Case{1080, 1440, "GameOverPopupSquare"}, Case{1080, 2340, "GameOverPopup"},
        Case{540, 960, "GameOverPopup", 0.045f}, Case{1080, 1920, "GameOverPopup", 0, "en_US"},
        Case{540, 960, "GameOverPopup", 0, "en_US"}, Case{1080, 1440, "GameOverPopupSquare", 0, "en_US"}}) {
    const std::string size =
        std::to_string(c.w) + "x" + std::to_string(c.h) + (c.notch > 0 ? "_notch" : "") + "_" + c.locale;
    SCOPED_TRACE(size);
    // The language is stored before Boot so that start-up picks it up; the assertion after Boot
    // confirms that it did before any text is measured.
    Shared::Persistency().SetLocale(c.locale);
    Boot(2924, c.w, c.h, c.notch);
    ASSERT_EQ(manager->Locale()->Locale(), c.locale);
    auto graphics = eng::Graphics::CreateSoftware(c.w, c.h);
    ASSERT_TRUE(graphics);
    graphics->Attach(*scene);
    scene->RunSeconds(2);
    manager->IntroObject()->GetComponent<Intro>()->OnStart();
    Take();
    EXPECT_EQ(popup->Name(), c.name);
    double t = 0;
    // Times since the screen was taken, not pauses: the scene runs 1.8, then 1.4, then 1.8 s.
    // Times ten they end the picture's name, as in _18, _32 and _50. The layout checks below need
    // the last one, when everything rests.
    for (double at : {1.8, 3.2, 5.0}) {
      scene->RunSeconds(at - t);
      t = at;
      ASSERT_NO_FATAL_FAILURE(testsupport::Shoot(
          *scene, *graphics, dir, "gameover_" + size + "_" + std::to_string(static_cast<int>(at * 10)) + ".png"));
    }
    // At rest the ribbon, the text and both buttons lie on the screen and clear of one another, and so
    // does the ring of stars at its widest (it only breathes in), whichever way it has turned.
    // Under a notch everything rests below the cut-out (screen y counts up from the bottom).
    const eng::Rect view{0, 0, static_cast<float>(c.w), static_cast<float>(c.h) * (1 - c.notch)};
    std::vector<std::pair<std::string, eng::Rect>> parts;
    for (const char* path : {gameoverpaths::CONGRATS_TEXT_PATH, gameoverpaths::MAIN_TEXT_PATH,
                             gameoverpaths::PLAY_FROM_START_PATH, gameoverpaths::PLAY_FROM_THOUSAND_PATH})
      parts.emplace_back(path, OnScreen(*At(path)));
    eng::Transform* ring = At(gameoverpaths::STARS_PATH);
    std::vector<eng::Rect> stars;
    // Turns the ring by hand in 36 steps at full size and collects each star's rectangle at each
    // step. No frame runs meanwhile, so the ring's own turning and breathing cannot change what
    // was set.
    for (int angle = 0; angle < 360; angle += 10) {
      ring->SetLocalScale({1, 1, 1});
      ring->SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
      for (eng::Transform* s : screen->Stars()) stars.push_back(OnScreen(*s));
    }
    // Tests two opposite corners, the far one drawn in by a pixel, so that a part ending exactly
    // on the edge counts as inside: a full-width part at x 0 on a 1080 screen is tested at 1079.
    auto inView = [&](const eng::Rect& r) {
      return view.Contains({r.x, r.y}) && view.Contains({r.x + r.width - 1, r.y + r.height - 1});
    };
    // Parts may touch or share up to 2 pixels. With one ending at x 100, another starting at 98 is
    // still clear of it (98 + 2 is not below 100), and one starting at 97 overlaps if their
    // heights do too.
    auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
      return a.x + 2 < b.x + b.width && b.x + 2 < a.x + a.width && a.y + 2 < b.y + b.height && b.y + 2 < a.y + a.height;
    };
    for (auto& [name, r] : parts)
      EXPECT_TRUE(inView(r)) << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // The congratulation keeps to one line within the ribbon's band, whatever the language's word.
    auto* congrats = At(gameoverpaths::CONGRATS_LABEL_PATH)->GetObject().GetComponent<eng::Text>();
    EXPECT_EQ(congrats->Block().LineCount(), 1) << congrats->GetText();
    EXPECT_LE(congrats->TextBounds().width, congrats->GetRectTransform()->GetRect().width + 0.5f);
    // Starting j after i compares each pair once and never a part with itself: six pairs for the
    // four parts.
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlaps(parts[i].second, parts[j].second)) << parts[i].first << " and " << parts[j].first;
    for (const eng::Rect& s : stars) {
      EXPECT_TRUE(inView(s));
      for (auto& [name, r] : parts) EXPECT_FALSE(overlaps(s, r)) << "a star covers " << name;
    }
    introStartConn.Disconnect();
    introDoneConn.Disconnect();
    // The renderer is attached to the scene, so it is released while the scene still exists.
    graphics.reset();
    scene.reset();
    testsupport::TempSave::Restart();
  }
}

}  // namespace
