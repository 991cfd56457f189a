// A level whose level files have not arrived yet waits with a visible sign and opens when they do;
// a quick read shows no sign, and nothing of it is an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "level/LevelLoader.h"
#include "screens/LevelWait.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

const bool kTemplates = [] {
  eng::Templates::Register("LevelWaitTestLevel", [](eng::Object&) {});
  eng::Templates::Register("LevelWaitTestHome", [](eng::Object&) {});
  return true;
}();

// The shipped level files, handed over only when the test says so: a network that is slow, or down
// until the player is back in reach.
class HeldFiles {
 public:
  LevelLoader::Sources Sources() {
    return {[this](const std::string& path, std::function<void(const eng::LoadResult&)> done,
                   std::weak_ptr<const void>) { _held.push_back([this, path, done] { done(_resources.Load(path)); }); },
            [] { return Shared::Persistency().CurrentLevel(); }};
  }
  void Release() {
    auto held = std::move(_held);
    _held.clear();
    for (auto& h : held) h();
  }
  std::size_t Held() const { return _held.size(); }

 private:
  eng::Resources _resources;
  std::vector<std::function<void()>> _held;
};

class LevelWaitTest : public ::testing::Test {
 public:
  // The game's main object; its loader reads the scene's resources unless the held files are asked for.
  void Build(bool heldFromTheStart = false) {
    scene.reset();
    held = std::make_unique<HeldFiles>();
    scene = std::make_unique<eng::Scene>();
    eng::Object& main = scene->CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    manager->levelPrefab = "LevelWaitTestLevel";
    manager->introPrefab = "LevelWaitTestHome";
    popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    if (heldFromTheStart) manager->SetLevelFileSource(held->Sources().load);
  }
  void Boot(int level) {
    Shared::Persistency().SetCurrentLevel(level);
    Build();
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return manager->currentState == std::string("home"); }, "the home screen"));
  }
  // From here on level files arrive only when released; the files of the level now held are in.
  void HoldFiles() {
    manager->SetLevelLoader(std::make_shared<LevelLoader>(held->Sources()));
    held->Release();
    scene->Frame();
  }
  // A picture to look at, when the run names a folder for them.
  void SaveShot(const std::string& name) {
    const char* dir = std::getenv("QV_TEST_TMP");
    if (!dir) return;
    const eng::Screen& screen = scene->GetCamera().GetScreen();
    auto graphics = eng::Graphics::CreateSoftware(screen.width, screen.height);
    ASSERT_TRUE(graphics);
    graphics->Attach(*scene);
    scene->Frame();
    graphics->Draw(*scene);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::Screenshot::Save(*scene, std::filesystem::path(dir) / name));
    graphics->Detach(*scene);
  }
  LevelWait* Sign() const {
    eng::Object* wait = manager->LevelWaitObject();
    return wait ? wait->GetComponent<LevelWait>() : nullptr;
  }
  std::string SignText() const {
    eng::Transform* label = manager->LevelWaitObject()->GetTransform().Find("Content/Label");
    eng::Text* text = label ? label->GetObject().GetComponent<eng::Text>() : nullptr;
    return text ? text->GetText() : "";
  }

  // Lines that would tell of a failure rather than a wait.
  static bool Complains(const eng::LogCapture& log) {
    for (const char* word : {"damaged", "could not", "not loaded", "rror"})
      if (log.ContainsSubstring(word)) return true;
    return false;
  }

  testsupport::TempSave save;
  std::unique_ptr<HeldFiles> held;
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  PopUpManager* popups = nullptr;
};

// The ways a level is asked for while its file is not here: the next level past the files held, the
// game-over screen's way back, and Play pressed while the files are still on their way.
TEST_F(LevelWaitTest, AWaitingLevelShowsTheSignUntilItsFilesArrive) {
  struct Case {
    const char* what;
    int bootLevel;
    std::function<void(LevelWaitTest&)> ask;
    std::function<bool(LevelWaitTest&)> arrived;
  } cases[] = {
      {"the next level past the files held", 99,
       [](LevelWaitTest& t) {
         t.manager->DisplayState("game");
         Shared::Persistency().SetCurrentLevel(200);
         t.manager->NextLevel();
       },
       [](LevelWaitTest& t) { return t.manager->LevelObject() != nullptr; }},
      {"play on from level 1000 after the last level", 2924,
       [](LevelWaitTest& t) {
         t.manager->DisplayState("game");
         t.manager->OnPlayFromThousand();
       },
       [](LevelWaitTest& t) {
         return t.manager->currentState == std::string("home") && t.manager->GetLevelLoader()->GetLevel(999);
       }},
      {"Play while the current level's files are on their way", 150,
       [](LevelWaitTest& t) {
         Shared::Persistency().SetCurrentLevel(350);
         t.manager->GetLevelLoader()->LoadFiles();
         t.manager->DisplayState("game");
       },
       [](LevelWaitTest& t) { return t.manager->LevelObject() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot(c.bootLevel);
    HoldFiles();
    eng::LogCapture log;
    c.ask(*this);
    ASSERT_EQ(held->Held(), 2u) << "the two files asked for";
    ASSERT_NE(Sign(), nullptr);
    EXPECT_FALSE(c.arrived(*this));

    scene->RunSeconds(LevelWait::SHOW_AFTER / 2);
    EXPECT_FALSE(Sign()->Shown()) << "a short wait shows nothing";
    // However long the files take: the sign stays up, no level, no message, no error.
    scene->RunSeconds(20);
    ASSERT_NE(Sign(), nullptr);
    EXPECT_TRUE(Sign()->Shown());
    EXPECT_EQ(SignText(), manager->Locale()->GetString(StringIds::kLevelsOnTheirWay));
    EXPECT_FALSE(c.arrived(*this));
    EXPECT_TRUE(popups->Popups().empty()) << "no message";
    if (c.bootLevel == 99) SaveShot("level_wait.png");
    EXPECT_FALSE(Complains(log));

    held->Release();
    EXPECT_TRUE(testsupport::RunUntil(
        *scene, [&] { return c.arrived(*this); }, "the level asked for", 1));
    EXPECT_EQ(manager->LevelWaitObject(), nullptr) << "the sign is gone";
    EXPECT_NE(manager->GetLevelLoader()->GetLevel(Shared::Persistency().CurrentLevel()), nullptr);
  }
}

TEST_F(LevelWaitTest, StartUpWithLateFilesShowsTheSignOverTheBackdrop) {
  Build(true);
  eng::LogCapture log;
  scene->RunSeconds(20);
  EXPECT_FALSE(manager->currentState.has_value()) << "no home screen without the level files";
  ASSERT_NE(Sign(), nullptr);
  EXPECT_TRUE(Sign()->Shown());
  EXPECT_FALSE(Complains(log));
  held->Release();
  EXPECT_TRUE(testsupport::RunUntil(
      *scene, [&] { return manager->currentState == std::string("home"); }, "the home screen", 1));
  EXPECT_EQ(manager->LevelWaitObject(), nullptr);
}

TEST_F(LevelWaitTest, FilesReadAtOnceShowNoSign) {
  Boot(99);  // the desktop's loader: the files are in on the next frame
  EXPECT_EQ(manager->LevelWaitObject(), nullptr) << "nor at start-up";
  manager->DisplayState("game");
  Shared::Persistency().SetCurrentLevel(200);
  manager->NextLevel();
  bool shown = false;
  EXPECT_TRUE(testsupport::RunUntil(
      *scene,
      [&] {
        shown = shown || (Sign() && Sign()->Shown());
        return manager->LevelObject() != nullptr;
      },
      "the next level", 1));
  EXPECT_FALSE(shown);
  EXPECT_EQ(manager->LevelWaitObject(), nullptr);
}

TEST_F(LevelWaitTest, GoingHomeDropsTheWait) {
  Boot(99);
  HoldFiles();
  manager->DisplayState("game");
  Shared::Persistency().SetCurrentLevel(200);
  manager->NextLevel();
  scene->RunSeconds(1);
  ASSERT_TRUE(Sign() && Sign()->Shown());
  manager->DisplayState("home");
  scene->Frame();
  EXPECT_EQ(manager->LevelWaitObject(), nullptr);
  held->Release();
  scene->RunSeconds(1);
  EXPECT_EQ(manager->LevelObject(), nullptr) << "no level screen over the home screen";
  EXPECT_EQ(manager->currentState, std::string("home"));
}

}  // namespace
