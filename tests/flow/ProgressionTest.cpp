// From one level to the next: the saved level, the level-cleared screen, rewards and restarts.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "level/LevelLoader.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

// Holds the saved level as it was when the level-cleared screen was built, or -1 if none has been
// built since Boot. It is a global because the template's builder is registered before any fixture
// exists.
int gLevelWhenClearedScreenOpened = -1;

const bool kTemplates = [] {
  eng::Templates::Register("ProgressionTestLevel", [](eng::Object&) {});
  eng::Templates::Register("ProgressionTestHome", [](eng::Object&) {});
  eng::Templates::Register("ProgressionTestCleared", [](eng::Object& root) {
    // Reading the save inside the builder is what shows the order: a level stored after the screen
    // opened would leave the old number here.
    gLevelWhenClearedScreenOpened = Shared::Persistency().CurrentLevel();
    root.AddComponent<eng::Canvas>();
    root.GetScene().CreateObject("MainContainer", &root.GetTransform()).AddComponent<eng::RectTransform>();
  });
  return true;
}();

class ProgressionTest : public ::testing::Test {
 protected:
  // Brings the game up to the home screen at a given saved level. The level is stored before the
  // Manager is added, so that start-up already finds it, and the template names are replaced
  // before the first frame.
  void Boot(int level) {
    Shared::Persistency().SetCurrentLevel(level);
    eng::Object& main = scene.CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    manager->levelPrefab = "ProgressionTestLevel";
    manager->introPrefab = "ProgressionTestHome";
    popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    popups->Info("LevelCleared")->wide = popups->Info("LevelCleared")->square = "ProgressionTestCleared";
    // Stops as soon as home is shown; the 600 frames are only a limit that keeps a stuck start-up
    // from hanging the test.
    for (int i = 0; i < 600 && manager->currentState != std::string("home"); ++i) scene.Frame();
    ASSERT_EQ(manager->currentState, std::string("home"));
    gLevelWhenClearedScreenOpened = -1;
  }
  // Counts the popups the manager holds under this template name, so a screen opened twice gives
  // 2.
  int Open(const std::string& name) {
    int n = 0;
    for (eng::Object* p : popups->Popups()) n += p->Name() == name;
    return n;
  }

  testsupport::TempSave save;
  eng::Scene scene;
  Manager* manager = nullptr;
  PopUpManager* popups = nullptr;
};

TEST_F(ProgressionTest, ClearedLevelIsSavedBeforeTheScreenOpens) {
  Boot(0);
  manager->DisplayState("game");
  eng::Object* level0 = manager->LevelObject();
  ASSERT_NE(level0, nullptr);
  manager->LevelCleared();
  EXPECT_EQ(gLevelWhenClearedScreenOpened, 1);
  EXPECT_EQ(Open("ProgressionTestCleared"), 1);
  EXPECT_EQ(manager->LevelObject(), level0) << "the cleared level stays behind the screen";

  // What is on disk already says level 1: a restart here goes on at the next level.
  Shared::ClosePersistency();
  // The store was closed above, so this call opens it again and the level has to come from the
  // file.
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 1);
}

TEST_F(ProgressionTest, NextLevelReplacesTheLevelScreen) {
  // Level 5 and its successors are in files already held, so the new screen can be made without
  // waiting.
  Boot(5);
  manager->DisplayState("game");
  eng::Ref<eng::Object> old(manager->LevelObject());
  eng::LogCapture log;
  manager->NextLevel();
  EXPECT_TRUE(log.Contains("Destroying level"));
  scene.Frame();
  EXPECT_FALSE(old);
  ASSERT_NE(manager->LevelObject(), nullptr);
}

TEST_F(ProgressionTest, PastTheHeldLevelsTheNextFilesAreReadFirst) {
  Boot(99);  // files 1 and 2 hold levels 0..199
  manager->DisplayState("game");
  // 200 is the first level past the held 0..199. The check below makes sure it really is absent,
  // or NextLevel would have nothing to wait for.
  Shared::Persistency().SetCurrentLevel(200);
  ASSERT_EQ(manager->GetLevelLoader()->GetLevel(200), nullptr);
  manager->NextLevel();
  EXPECT_EQ(manager->LevelObject(), nullptr) << "waits for the files";
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager->LevelObject(); }, "the files in and the level open", 1));
  EXPECT_NE(manager->GetLevelLoader()->GetLevel(200), nullptr);
  EXPECT_NE(manager->LevelObject(), nullptr);
}

TEST_F(ProgressionTest, TheLastLevelLeadsToTheGameOverScreen) {
  // 2923 is the last level. Clearing it still moves the save on to 2924, and since no such level
  // exists, NextLevel opens the game-over screen.
  Boot(2923);
  manager->DisplayState("game");
  manager->LevelCleared();
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 2924);
  manager->NextLevel();
  scene.Frame();
  EXPECT_EQ(manager->LevelObject(), nullptr) << "no level after the last";
  EXPECT_EQ(Open("GameOverPopup"), 1) << "the game-over screen instead";
}

TEST_F(ProgressionTest, RewardedAdvertPaysAfterAFifthOfARealSecond) {
  Boot(3);
  scene.RunSeconds(0.5);
  // The balance is taken after start-up and compared as a difference, so the test does not rely on
  // what a new save holds.
  const int coins = Shared::Persistency().Coins();
  // With the time scale at 0 game time stands still, so the payment comes only if its delay runs
  // on real time.
  scene.SetTimeScale(0);
  manager->OnAdFinished(25);
  // 0.15 s is short of the 0.2 s delay; the further 0.1 s makes 0.25 s, past it.
  scene.RunSeconds(0.15);
  EXPECT_EQ(Shared::Persistency().Coins(), coins);
  scene.RunSeconds(0.1);
  EXPECT_EQ(Shared::Persistency().Coins(), coins + 25);
  ASSERT_EQ(Open("NotificationPopup"), 1);
  auto* note = popups->Popups().back()->GetComponent<Notification>();
  EXPECT_EQ(note->Body()->GetText(), manager->Locale()->GetString("coinsFreeReward", {25}));
  // This is a plain message with nothing to decline, so the No button must be hidden.
  EXPECT_FALSE(note->NoButton()->GetObject().ActiveInHierarchy());
}

TEST_F(ProgressionTest, NoAdvertMessageOnlyWhenAsked) {
  Boot(3);
  // With false the missing advert passes silently; only true opens the message.
  manager->AdNotLoaded(false);
  EXPECT_TRUE(popups->Popups().empty());
  manager->AdNotLoaded(true);
  ASSERT_EQ(Open("NotificationPopup"), 1);
  EXPECT_EQ(popups->Popups().back()->GetComponent<Notification>()->Body()->GetText(),
            manager->Locale()->GetString("noAds"));
}

// Both ways to play on after the end: the level moves back, its files are read, then home.
void ExpectPlayOn(ProgressionTest& t, eng::Scene& scene, Manager& manager, void (Manager::*handler)(), int level,
                  const char* line) {
  (void)t;
  manager.DisplayState("game");
  eng::LogCapture log;
  (manager.*handler)();
  EXPECT_TRUE(log.Contains(line));
  // The level is moved back before the handler returns, while the change of screen waits for the
  // level files. Only the saved level may therefore differ at this point.
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), level);
  EXPECT_EQ(manager.currentState, std::string("game")) << "home only once the files are in";
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager.currentState == std::string("home"); }, "the files in and the home screen shown", 1));
  EXPECT_NE(manager.GetLevelLoader()->GetLevel(level), nullptr);
}

TEST_F(ProgressionTest, PlayFromStartGoesBackToLevelTwenty) {
  // 2924 is one past the last level, the state a finished game leaves. Levels count from 0, so the
  // twentieth is stored as 19.
  Boot(2924);
  ExpectPlayOn(*this, scene, *manager, &Manager::OnPlayFromStart, 19, "Play from start!");
}

TEST_F(ProgressionTest, PlayFromThousandGoesBackToLevelOneThousand) {
  // Same start, but back to the thousandth level, stored as 999.
  Boot(2924);
  ExpectPlayOn(*this, scene, *manager, &Manager::OnPlayFromThousand, 999, "play from thousand stage!");
}

}  // namespace
