// A save that cannot be read or written: once the home screen is up, the player is told in one
// message box, with the reason in their language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace fs = std::filesystem;

namespace {

const bool kTemplates = [] {
  eng::Templates::Register("SaveProblemTestIntro", [](eng::Object&) {});
  return true;
}();

std::vector<std::string> MessagesShown(const PopUpManager& popups) {
  std::vector<std::string> out;
  for (eng::Object* p : popups.Popups())
    if (auto* note = p->GetComponent<Notification>()) out.push_back(note->Body()->GetText());
  return out;
}

TEST(ManagerSaveProblemTest, ThePlayerIsToldOncePerRunWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(testsupport::TempSave&)> make;
    std::string_view message;  // empty: no message at all
    std::string_view reason;
    std::string otherReason = "";  // the system's text, for SaveReasonOther
  };
  const std::vector<Case> cases = {
      {"a save as usual", [](testsupport::TempSave&) {}, {}, {}},
      // Made again by the first write: nothing worth a word.
      {"the save folder gone", [](testsupport::TempSave& s) { Persistency::SetDataPath(s.Dir() / "gone"); }, {}, {}},
      {"a file in the save folder's place",
       [](testsupport::TempSave& s) {
         std::ofstream(s.Dir() / "data") << "in the way";
         Persistency::SetDataPath(s.Dir() / "data");
       },
       StringIds::kSaveUnreadable, StringIds::kSaveReasonNoFolder},
      {"a folder in the save's place", [](testsupport::TempSave& s) { fs::create_directory(s.File()); },
       StringIds::kSaveUnreadable, StringIds::kSaveReasonNotAFile},
      {"a link to itself", [](testsupport::TempSave& s) { fs::create_symlink(s.File().filename(), s.File()); },
       StringIds::kSaveUnreadable, StringIds::kSaveReasonOther, "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    c.make(save);
    eng::Scene scene;
    eng::Object& main = scene.CreateObject("Main");
    Manager& manager = main.AddComponent<Manager>();
    PopUpManager& popups = main.AddComponent<PopUpManager>();
    manager.introPrefab = "SaveProblemTestIntro";
    ASSERT_TRUE(testsupport::RunUntil(
        scene, [&] { return manager.currentState == std::optional<std::string>(Manager::STATE_HOME); },
        "start-up reached the home screen", 3));
    // The first write's outcome comes from the writer thread, however late; the next frame tells it.
    Shared::FinishWrites();
    scene.RunFrames(1);
    const LocaleManager& texts = *manager.Locale();
    if (c.message.empty()) {
      EXPECT_TRUE(MessagesShown(popups).empty());
      continue;
    }
    const std::string reason = c.otherReason.empty() ? texts.GetString(c.reason) : texts.GetString(c.reason, {c.otherReason});
    EXPECT_EQ(MessagesShown(popups), std::vector<std::string>{texts.GetString(c.message, {reason})});
    // Play goes on, each change fails again (or is not written at all): no second message.
    Persistency* store = &Shared::Persistency();
    for (int i = 0; i < 5; ++i) {
      store->AddCoins(1);
      Shared::FinishWrites();
      scene.RunSeconds(0.2);
    }
    EXPECT_EQ(MessagesShown(popups).size(), 1u);
  }
}

// A damaged save is moved aside and play starts afresh: once the home screen is up the player is
// told so, with where the old save now is, once.
TEST(ManagerSaveProblemTest, ADamagedSaveIsToldOnceWithWhereTheCopyIs) {
  testsupport::TempSave save;
  save.WriteSave("not a save at all");
  eng::Scene scene;
  eng::Object& main = scene.CreateObject("Main");
  Manager& manager = main.AddComponent<Manager>();
  PopUpManager& popups = main.AddComponent<PopUpManager>();
  manager.introPrefab = "SaveProblemTestIntro";
  scene.RunFrames(1);
  EXPECT_TRUE(MessagesShown(popups).empty()) << "not before the home screen";
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager.currentState == std::optional<std::string>(Manager::STATE_HOME); },
      "start-up reached the home screen", 3));
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return !MessagesShown(popups).empty(); }, "the damaged save was told", 2));
  fs::path aside;
  for (auto& e : fs::directory_iterator(save.Dir()))
    if (e.path().filename().string().rfind("dump_v19.dat.corrupt-", 0) == 0) aside = e.path();
  ASSERT_FALSE(aside.empty());
  // The full path, the home folder shortened to "~" and the file name on a line of its own, so that
  // it fits the box.
  const std::string where = eng::files::DisplayPath(aside.parent_path()) + "/\n" + aside.filename().string();
  const std::string told = manager.Locale()->GetString(StringIds::kSaveDamaged, {where});
  EXPECT_NE(told.find(where), std::string::npos) << told;
  EXPECT_EQ(MessagesShown(popups), std::vector<std::string>{told});
  // Play goes on with the fresh save, which is written as usual: nothing more to tell.
  Shared::Persistency().AddCoins(1);
  Shared::FinishWrites();
  scene.RunSeconds(0.5);
  EXPECT_EQ(MessagesShown(popups).size(), 1u);
  EXPECT_TRUE(Shared::Persistency().LastFlushOk());
}

// A browser that will not keep the files (storage full, a private window): told once the home
// screen is up, once for the run, however often it refuses; play goes on.
TEST(ManagerSaveProblemTest, StorageTheBrowserRefusesIsToldOnce) {
  testsupport::TempSave save;
  eng::Scene scene;
  eng::Object& main = scene.CreateObject("Main");
  Manager& manager = main.AddComponent<Manager>();
  PopUpManager& popups = main.AddComponent<PopUpManager>();
  manager.introPrefab = "SaveProblemTestIntro";
  eng::storage::Refuse();
  scene.RunFrames(1);
  EXPECT_TRUE(MessagesShown(popups).empty()) << "not before the home screen";
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager.currentState == std::optional<std::string>(Manager::STATE_HOME); },
      "start-up reached the home screen", 3));
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return !MessagesShown(popups).empty(); }, "the refusal was told", 2));
  EXPECT_EQ(MessagesShown(popups), std::vector<std::string>{manager.Locale()->GetString(StringIds::kStorageRefused)});
  for (int i = 0; i < 3; ++i) {
    Shared::Persistency().AddCoins(1);
    Shared::FinishWrites();
    scene.RunSeconds(0.2);
  }
  EXPECT_EQ(MessagesShown(popups).size(), 1u);
  EXPECT_FALSE(eng::storage::TakeRefusal()) << "told already";
}

}  // namespace
