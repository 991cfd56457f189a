// Start-up with level files that cannot be read: the game still reaches the home screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "level/LevelLoader.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace fs = std::filesystem;

namespace {

// Starts the game on a copy of the resources that lacks the level data, and checks that loading
// still finishes, the loader reports the damage and one message box tells the player. The empty
// intro template is registered during static initialization, so its name is known before the test
// hands it to the manager.
const bool kTemplates = [] {
  eng::Templates::Register("LevelDataTestIntro", [](eng::Object&) {});
  return true;
}();

TEST(ManagerLevelDataTest, MissingLevelFilesStillEndTheLoadingStep) {
  testsupport::TempSave save;
  // The shipped resources without the level files.
  const fs::path root = save.Dir() / "resources";
  fs::create_directories(root);
  // Only the top-level entry named Data is left out; the recursive option brings the other folders
  // over with all their contents.
  for (const auto& entry : fs::directory_iterator(eng::Resources::DefaultRoot()))
    if (entry.path().filename() != "Data")
      fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
  eng::SceneConfig config;
  config.resources = root;
  eng::Scene scene(config);
  // Capturing starts before the manager exists, so nothing logged during its start-up is missed.
  eng::LogCapture cap;
  eng::Object& main = scene.CreateObject("Main");
  Manager& manager = main.AddComponent<Manager>();
  PopUpManager& popups = main.AddComponent<PopUpManager>();
  manager.introPrefab = "LevelDataTestIntro";
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager.currentState == std::optional<std::string>(Manager::STATE_HOME); },
      "start-up reached the home screen", 3));
  // A failed read must count as finished too: the count comes back to zero although neither file
  // was there.
  EXPECT_EQ(manager.LoadingOperations(), 0);
  ASSERT_NE(manager.GetLevelLoader(), nullptr);
  EXPECT_TRUE(manager.GetLevelLoader()->HasDamagedFiles());
  EXPECT_EQ(manager.GetLevelLoader()->GetCurrentLevel(), nullptr);
  EXPECT_TRUE(cap.Contains("Level file Data/1 could not be loaded: no such resource"));
  EXPECT_TRUE(cap.Contains("Level data is damaged (Data/1, Data/2): the levels it held cannot be played"));
  // The player is told too, on the home screen.
  ASSERT_EQ(popups.Popups().size(), 1u);
  // Both missing files share one message, so the first pop-up is the only one to look at.
  auto* note = popups.Popups().front()->GetComponent<Notification>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Body()->GetText(), manager.Locale()->GetString("levelDataDamaged"));
}

}  // namespace
