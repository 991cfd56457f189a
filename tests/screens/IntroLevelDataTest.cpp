// The home screen's Play with level data that cannot be read: the player is told and stays home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "content/MainScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "platform/DeploymentSettings.h"
#include "screens/Intro.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Shipped() { return eng::Resources::DefaultRoot(); }

// A resources folder like the shipped one, whose level files and settings a case may damage.
class IntroLevelDataTest : public ::testing::Test {
 public:
  // A fresh copy for each case.
  void Prepare() {
    // The previous case's scene is closed before the folder it was reading from is deleted.
    Finish();
    root = save.Dir() / "resources";
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    // The rest of the resources is linked, not copied, to keep each case quick. Data and
    // settings.json are left out here and copied below, because a case writes to them and a link
    // would carry the damage into the shipped files.
    for (const auto& entry : fs::directory_iterator(Shipped()))
      if (entry.path().filename() != "Data" && entry.path().filename() != "settings.json")
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::copy_file(Shipped() / "settings.json", root / "settings.json");
    // Files hold 100 levels each, so the 2924 levels fill 30 files, the last one partly.
    for (int f = 1; f <= 30; ++f) fs::copy_file(Shipped() / "Data" / std::to_string(f), root / "Data" / std::to_string(f));
  }
  void TearDown() override { Finish(); }
  void Finish() {
    // Runs before each case and once more at the end, so it must also work with no scene. The
    // settings are reloaded before the key, because the key is taken from them.
    scene.reset();
    // The settings and the key are shared by the whole run: back to the shipped ones.
    Shared::LoadDeploymentSettings(Shipped());
    RC4::LoadKeyFromSettings(Shared::DeploymentSettings());
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / name, std::ios::binary | std::ios::trunc) << text;
  }
  // The shipped level file deciphered, for a case to change and encipher again.
  static std::string ShippedJson(int file) {
    // Takes the key from the settings now loaded. Prepare has just put the shipped ones back, and
    // a damaged settings.json is not read until Boot, so the shipped file deciphers here.
    RC4::LoadKeyFromSettings(Shared::DeploymentSettings());
    return RC4::Decrypt(ReadFile(Shipped() / "Data" / std::to_string(file)));
  }

  // Start-up as the game runs it, up to the home screen.
  void Boot(int level) {
    Shared::Persistency().SetCurrentLevel(level);
    eng::SceneConfig config;
    // Points the scene at the damaged copy, so the case's damage must be done before Boot.
    config.resources = root;
    scene = std::make_unique<eng::Scene>(config);
    scene->GetPaths().SetPersistentDataPath(save.Dir());
    BuildMainScene(*scene);
    manager = Manager::GetInstance();
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return manager->IntroObject(); }, "start-up reached the home screen"));
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return testsupport::HomeAtRest(*scene, manager->IntroObject()); },
        "the home screen's entrance ended", 6));
    intro = manager->IntroObject()->GetComponent<Intro>();
    ASSERT_NE(intro, nullptr);
  }

  // Gives an empty text when no popup is open, or when the top one is not a notification with a
  // body, so a wrong popup fails the comparison instead of crashing.
  std::string LastMessage() {
    const auto popups = manager->PopUpManager()->Popups();
    if (popups.empty()) return "";
    auto* note = popups.back()->GetComponent<Notification>();
    return note && note->Body() ? note->Body()->GetText() : "";
  }

  // Declared first and so destroyed last: root lies in its folder, and the scene reads from there.
  testsupport::TempSave save;
  fs::path root;
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  Intro* intro = nullptr;
};

TEST_F(IntroLevelDataTest, PlayOnALevelThatIsNotHeldShowsTheMessageAndStaysHome) {
  // A JSON grid of 21 rows of 21 letters, one more than the 20 allowed each way. The letter is the
  // Greek capital alpha.
  const std::string bigGrid = [] {
    std::string g = "[";
    for (int r = 0; r < 21; ++r) {
      g += r ? ",[" : "[";
      for (int c = 0; c < 21; ++c) g += c ? ",\"Α\"" : "\"Α\"";
      g += "]";
    }
    return g + "]";
  }();
  // damage runs after the fresh copy is made and before start-up. log is the text that start-up
  // must then write for that kind of damage.
  struct Case {
    const char* what;
    std::function<void(IntroLevelDataTest&)> damage;
    const char* log;
  } cases[] = {
      {"level file missing", [](IntroLevelDataTest& t) { fs::remove(t.root / "Data" / "1"); },
       "Level file Data/1 could not be loaded: no such resource"},
      {"level file cut short",
       [](IntroLevelDataTest& t) {
         const std::string text = ReadFile(Shipped() / "Data" / "1");
         // Still Base64, cut where the deciphered part ends on a whole character: the JSON is cut short.
         const std::string json = ShippedJson(1);
         // Three bytes make four Base64 characters, so the cut falls on a multiple of three: 1000
         // bytes of JSON give 498, and 664 characters are kept. RC4 keeps lengths and positions,
         // so the kept part still deciphers. The loop steps back by threes until the last byte is
         // ASCII, so no Greek letter is split and the failure is in the JSON, not the UTF-8.
         std::size_t bytes = json.size() / 2 / 3 * 3;
         while (static_cast<unsigned char>(json[bytes - 1]) >= 0x80) bytes -= 3;
         t.Write("Data/1", text.substr(0, bytes / 3 * 4));
       },
       "Level file Data/1 is damaged: does not parse as a JSON array"},
      {"level file of no levels", [](IntroLevelDataTest& t) { t.Write("Data/1", RC4::Encrypt("[]")); },
       "Level file Data/1 holds 0 of its 100 levels: elements 0 to 99 (levels 0 to 99) are missing"},
      {"cipher key damaged",
       [](IntroLevelDataTest& t) { t.Write("settings.json", R"({"level_cipher_key": "AnotherKeyOf25AsciiChars!"})"); },
       "Level file Data/1 is damaged: does not decipher to UTF-8 text (wrong key or damaged data)"},
      {"cipher key missing", [](IntroLevelDataTest& t) { t.Write("settings.json", "{}"); },
       "Level file Data/1 is damaged: no cipher key"},
      {"the level rejected by the checks",
       [bigGrid](IntroLevelDataTest& t) {
         const std::string json = ShippedJson(1);
         const std::string bad = R"({"all_words":["ΑΑΑ"],"grid":)" + bigGrid +
                                 R"(,"words":[{"dir":"x","word":"ΑΑΑ","start":{"x":0,"y":0}}]})";
         // Puts the bad level in front of the shipped ones: the substring starts at the first
         // object and keeps the closing bracket. The bad level becomes element 0 and the others
         // move up by one.
         t.Write("Data/1", RC4::Encrypt("[" + bad + "," + json.substr(json.find('{'))));
       },
       "Level file Data/1, element 0 (level 0) is rejected: the grid is 21 x 21 (at most 20 x 20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    c.damage(*this);
    // Capturing starts before Boot because the level files are read, and their damage reported,
    // during start-up.
    eng::LogCapture log;
    Boot(0);
    EXPECT_TRUE(log.ContainsSubstring(c.log)) << c.log;
    ASSERT_EQ(manager->GetLevelLoader()->GetLevel(0), nullptr);
    const std::string damaged = manager->Locale()->GetString("levelDataDamaged");
    // Popups are counted relative to this, so the checks hold whatever else is open at home.
    const std::size_t before = manager->PopUpManager()->Popups().size();

    intro->OnStart();
    EXPECT_NO_THROW(scene->RunSeconds(1));
    EXPECT_EQ(manager->LevelObject(), nullptr) << "no level screen";
    EXPECT_EQ(manager->currentState, std::optional<std::string>(Manager::STATE_HOME));
    EXPECT_TRUE(manager->IntroObject()->ActiveSelf());
    EXPECT_EQ(manager->PopUpManager()->Popups().size(), before + 1);
    EXPECT_EQ(LastMessage(), damaged);
    EXPECT_TRUE(log.Contains("Intro: level 1 is not loaded; staying home"));
    // Pressed again while the message is up: still one message; once it is closed, a new one.
    intro->OnStart();
    scene->Frame();
    EXPECT_EQ(manager->PopUpManager()->Popups().size(), before + 1);
    manager->PopUpManager()->ClosePopup(manager->PopUpManager()->Popups().back());
    scene->RunSeconds(1);
    intro->OnStart();
    scene->Frame();
    EXPECT_EQ(manager->PopUpManager()->Popups().size(), before + 1);
    EXPECT_EQ(LastMessage(), damaged);

    // Reached another way, a level screen for it still runs its frames: the wheel stays empty.
    manager->DisplayState(Manager::STATE_GAME);
    EXPECT_NO_THROW(scene->RunSeconds(1));
    ASSERT_NE(manager->LevelObject(), nullptr);
    Level* screen = manager->LevelObject()->GetComponent<Level>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Board(), nullptr);
    EXPECT_TRUE(screen->Board()->LetterInstances().empty());
    EXPECT_TRUE(log.ContainsSubstring("SelectionBoard: the current level is not loaded; the wheel stays empty"));
  }
}

TEST_F(IntroLevelDataTest, ASoundFileStaysPlayableBesideADamagedOne) {
  struct Case {
    // Level n is in file n / 100 + 1: level 5 is in file 1, with file 2 damaged, and level 150 is
    // in file 2, with file 3 damaged. The level played is thus in the sound file just before the
    // damaged one.
    int damagedFile, level;
  } cases[] = {{2, 5}, {3, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE("file " + std::to_string(c.damagedFile) + " damaged, level " + std::to_string(c.level));
    Prepare();
    Write("Data/" + std::to_string(c.damagedFile), "this is {not} a level file");
    Boot(c.level);
    intro->OnStart();
    // Gives null until the level screen and its wheel both exist. It looks them up afresh on each
    // call, so it can serve as the condition of the wait and then fetch the result.
    auto shown = [&]() -> Level* {
      Level* level = manager->LevelObject() ? manager->LevelObject()->GetComponent<Level>() : nullptr;
      return level && level->Board() ? level : nullptr;
    };
    ASSERT_TRUE(testsupport::RunUntil(
        *scene, [&] { return shown(); }, "the level screen is open with its wheel", 1));
    Level* screen = shown();
    EXPECT_FALSE(screen->Board()->LetterInstances().empty());
  }
}

}  // namespace
