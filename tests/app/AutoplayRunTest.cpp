// quorvane --autoplay N, end to end: the real program plays N levels in a row from a fresh data folder
// through the pointer (the home screen's start button, the words on the wheel, the level-cleared screen's
// next-level button), and the save it leaves behind is read back with --print-save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "flow/Shared.h"
#include "state/Persistency.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;
using RunResult = testsupport::ExeRun;

RunResult Quorvane(const std::string& args) { return testsupport::RunQuorvane(args); }

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder's own name replaced, so two runs in two folders can be compared line by line; so is what
// no two runs share: the push user id (random per data folder) and the next bonus (the wall clock's
// time of collecting plus 6 hours).
std::string Anonymised(std::string text, const std::string& dir) {
  for (size_t at = text.find(dir); at != std::string::npos; at = text.find(dir, at))
    text.replace(at, dir.size(), "DIR");
  text = std::regex_replace(text, std::regex("pushUserId: [^\n]*"), "pushUserId: ID");
  return std::regex_replace(text, std::regex("\"_nextBonusCollection\": \"[^\"]*\""), "\"_nextBonusCollection\": T");
}

TEST(AutoplayRunTest, FiveLevelsFromAFreshSaveLeaveLevelFiveAndTheirRewards) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const RunResult play = Quorvane("--headless --autoplay 5 --data-dir " + dir + " --cache-dir " + dir);
  ASSERT_EQ(play.status, 0) << play.out;

  const RunResult saved = Quorvane("--print-save --data-dir " + dir);
  ASSERT_EQ(saved.status, 0) << saved.out;
  EXPECT_NE(saved.out.find("\"_currentLevel\": 5,"), std::string::npos) << saved.out;
  // 500 to start with, the daily bonus collected first (100) and 15 for each cleared level; grid words
  // alone earn nothing else.
  EXPECT_NE(saved.out.find("\"_coins\": 675,"), std::string::npos) << saved.out;
  // Nothing of a level is left over once it has been moved on from.
  EXPECT_NE(saved.out.find("\"_levelWords\": []"), std::string::npos) << saved.out;
  // The summary line: what was played and how long it took.
  const std::regex summary(
      "autoplay: 5 levels cleared \\(1 to 5\\); words typed: ([0-9]+) \\(grid ([0-9]+), extra ([0-9]+), wrong 5\\); "
      "power-ups used: 0; [1-9][0-9]* frames, [0-9.]+ s of game time; [0-9.]+ s of wall time, 0 frames drawn\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(play.out, m, summary)) << play.out;
  EXPECT_EQ(std::stoi(m[1]), std::stoi(m[2]) + std::stoi(m[3]) + 5);
}

// The landscape layouts play the same game: in a laptop's window, a 4:3 one and a phone's turned
// sideways (its cut-out on the left), the player reaches every button it does in portrait, through
// power-ups, adverts and a level cleared, and leaves the same save.
TEST(AutoplayRunTest, LandscapeWindowsPlayAsPortraitDoes) {
  auto play = [](const std::string& size, const fs::path& dir) {
    const std::string q = testsupport::Quoted(dir);
    const RunResult run =
        Quorvane("--headless --size " + size + " --from-level 2900 --autoplay 3 --data-dir " + q + " --cache-dir " + q);
    EXPECT_EQ(run.status, 0) << size << "\n" << run.out;
    EXPECT_NE(run.out.find("autoplay: 3 levels cleared (2900 to 2902)"), std::string::npos) << size << "\n" << run.out;
    const RunResult saved = Quorvane("--print-save --data-dir " + q);
    EXPECT_EQ(saved.status, 0) << saved.out;
    return Anonymised(saved.out, dir.string());
  };
  testsupport::TempSave save;
  const std::string portrait = play("540x960", save.Dir() / "portrait");
  for (const char* size : {"1280x720", "1024x768", "844x390 --notch"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(play(size, save.Dir() / "landscape"), portrait);
    fs::remove_all(save.Dir() / "landscape");
  }
}

// Drawing is for eyes only: with every frame drawn or none, the game does and saves the same.
TEST(AutoplayRunTest, DrawingOrNotLeavesTheSameSaveAndLog) {
  testsupport::TempSave save;
  const fs::path plain = save.Dir() / "plain", drawn = save.Dir() / "drawn";
  fs::create_directories(plain);
  fs::create_directories(drawn);
  auto run = [](const fs::path& d, const std::string& extra) {
    const std::string q = testsupport::Quoted(d);
    return Quorvane("--headless --autoplay 2 --data-dir " + q + " --cache-dir " + q + " --log " +
                    testsupport::Quoted(d / "log.txt") + extra);
  };
  const RunResult a = run(plain, "");
  const RunResult b = run(drawn, " --draw");
  ASSERT_EQ(a.status, 0) << a.out;
  ASSERT_EQ(b.status, 0) << b.out;
  EXPECT_NE(a.out.find(", 0 frames drawn\n"), std::string::npos) << a.out;
  EXPECT_EQ(b.out.find(", 0 frames drawn\n"), std::string::npos) << b.out;
  auto printed = [](const fs::path& d) {
    const RunResult r = Quorvane("--print-save --data-dir " + testsupport::Quoted(d));
    return Anonymised(r.out, d.string());
  };
  const std::string saveA = printed(plain), saveB = printed(drawn);
  ASSERT_FALSE(Slurp(plain / Persistency::DUMP_FILE).empty());
  EXPECT_EQ(saveA, saveB) << "the saves differ";
  // The push service starts and answers the permission question on its own thread, in whatever frame
  // it is ready: its lines are compared apart from the rest, which comes in the game's own order.
  auto split = [](const std::string& log, std::string& push) {
    const std::regex answer(
        "(\\[warning\\] Push: [^\n]*|Notifications not accepted[^\n]*|NotificationPermissionChanged: [^\n]*)\n");
    for (std::sregex_iterator it(log.begin(), log.end(), answer), end; it != end; ++it) push += it->str();
    return std::regex_replace(log, answer, "");
  };
  std::string pushA, pushB;
  const std::string logA = split(Anonymised(Slurp(plain / "log.txt"), plain.string()), pushA);
  const std::string logB = split(Anonymised(Slurp(drawn / "log.txt"), drawn.string()), pushB);
  EXPECT_EQ(logA, logB);
  EXPECT_EQ(pushA, pushB);
}

// --from-level moves the save to that level, fresh or not, with nothing of another level left in it.
TEST(AutoplayRunTest, FromLevelStartsThereOnAFreshOrAnExistingSave) {
  struct Case {
    const char* name;
    bool existing;
    std::string args;
    std::string level, coins;
    bool powerUps;     // unlocked at these levels, so the player uses some
    const char* grid;  // the hints and megas the summary counts, or nullptr
  };
  const Case cases[] = {
      // Each collects the daily bonus (100) first: it is due on a fresh save and on this one. 15 for
      // each level; a hint on each level, the first free, the second for 120.
      {"fresh, the last two levels", false, "--from-level 2923 --autoplay 2", "2924", "510", true,
       "hint 2, mega 0; 120 coins paid"},
      {"existing, backwards", true, "--from-level 7 --autoplay 1", "7", "892", false, nullptr},
      {"existing, its own level", true, "--from-level 41 --autoplay 1", "41", "892", true, nullptr},
      // A tenth level: the mega as well, both free the first time.
      {"fresh, a tenth level", false, "--from-level 20 --autoplay 1", "20", "615", true,
       "hint 1, mega 1; 0 coins paid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    if (c.existing) {
      Persistency* p = &Shared::Persistency();
      p->SetCurrentLevel(40);
      p->AddCoins(277);
      p->AddWordForCurrentLevel("ΞΕΝΗ");
      testsupport::TempSave::Restart();
    }
    const std::string dir = testsupport::Quoted(save.Dir());
    const RunResult play = Quorvane("--headless " + c.args + " --data-dir " + dir + " --cache-dir " + dir);
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(play.out.find("power-ups used: 0;") == std::string::npos, c.powerUps) << play.out;
    if (c.grid) {
      EXPECT_NE(play.out.find(c.grid), std::string::npos) << play.out;
    }
    const RunResult saved = Quorvane("--print-save --data-dir " + dir);
    EXPECT_NE(saved.out.find("\"_currentLevel\": " + c.level + ","), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find("\"_coins\": " + c.coins + ","), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find("\"_levelWords\": []"), std::string::npos) << saved.out;
  }
}

// Past the last level, the game-over screen: after the last level itself its "from level 20" button
// leads home at level 20; from a save with every level cleared (Play at home opens the screen) its
// "from level 1000" button. The level played next is that one.
TEST(AutoplayRunTest, PastTheLastLevelThroughTheGameOverScreen) {
  struct Case {
    int saved;  // the saved current level
    int levels;
    std::vector<std::string> lines;  // in this order
    const char* level;               // saved at the end
  };
  const Case cases[] = {
      {2923,
       2,
       {"Autoplay: playing level 2924", "Autoplay: level 2924 cleared", "Play from start!",
        "Autoplay: playing level 20", "Autoplay: level 20 cleared",
        "autoplay: 2 levels cleared (2924 to 2924, then 20 to 20);"},
       "20"},
      {2924,
       1,
       {"play from thousand stage!", "Autoplay: playing level 1000", "Autoplay: level 1000 cleared",
        "autoplay: 1 level cleared (1000 to 1000);"},
       "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    testsupport::TempSave save;
    Shared::Persistency().SetCurrentLevel(c.saved);
    Shared::FinishWrites();
    const std::string dir = testsupport::Quoted(save.Dir());
    const RunResult play =
        Quorvane("--headless --autoplay " + std::to_string(c.levels) + " --data-dir " + dir + " --cache-dir " + dir);
    ASSERT_EQ(play.status, 0) << play.out;
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = play.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << play.out;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(play.out.find(c.saved == 2923 ? "play from thousand stage!" : "Play from start!"), std::string::npos);

    const RunResult saved = Quorvane("--print-save --data-dir " + dir);
    ASSERT_EQ(saved.status, 0) << saved.out;
    EXPECT_NE(saved.out.find(std::string("\"_currentLevel\": ") + c.level + ","), std::string::npos) << saved.out;
  }
}

// A save that cannot be written, cannot be read or is damaged: the player is told once, closes the
// message and plays on; nothing is put in place of an unreadable save.
TEST(AutoplayRunTest, SaveProblemsAreToldOnceAndPlayGoesOn) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> dataDir;  // made ready inside dir
    const char* logged;                                    // the one line that tells it
    std::function<void(const fs::path& dir)> check;
  };
  // A folder that cannot be made, even by root: the kernel's own.
  const fs::path unwritable = fs::path("/sys") / ("quorvane-test-" + std::to_string(::getpid()));
  const std::vector<Case> cases = {
      {"cannot be written", [&](const fs::path&) { return unwritable; }, "[error] Cannot save ",
       [&](const fs::path&) { EXPECT_FALSE(fs::exists(unwritable)); }},
      {"cannot be read",
       [](const fs::path& dir) {
         fs::create_directory(dir / "dump_v19.dat");
         return dir;
       },
       "[error] The save cannot be read ",
       [](const fs::path& dir) { EXPECT_TRUE(fs::is_directory(dir / "dump_v19.dat")); }},
      {"damaged",
       [](const fs::path& dir) {
         std::ofstream(dir / "dump_v19.dat") << "not a save";
         return dir;
       },
       "[warning] Moved the unreadable save to ",
       [](const fs::path& dir) {
         int copies = 0;
         for (const auto& e : fs::directory_iterator(dir))
           if (e.path().filename().string().rfind("dump_v19.dat.corrupt-", 0) == 0)
             copies += Slurp(e.path()) == "not a save";
         EXPECT_EQ(copies, 1);
         const RunResult saved = Quorvane("--print-save --data-dir " + testsupport::Quoted(dir));
         EXPECT_NE(saved.out.find("\"_currentLevel\": 2,"), std::string::npos) << saved.out;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    const std::string data = testsupport::Quoted(c.dataDir(save.Dir()));
    const std::string cache = testsupport::Quoted(save.Dir());
    const RunResult play = Quorvane("--headless --autoplay 2 --data-dir " + data + " --cache-dir " + cache);
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("Autoplay: 2 levels cleared"), std::string::npos) << play.out;
    int lines = 0;
    for (std::size_t at = play.out.find(c.logged); at != std::string::npos; at = play.out.find(c.logged, at + 1))
      ++lines;
    EXPECT_EQ(lines, 1) << play.out;
    c.check(save.Dir());
  }
}

// Each way to see and feel the game more easily, on from the first start: three levels are played through
// the pointer to their end, the settings' tour of the first level included, and the setting is still on.
class AutoplayAccessibility : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayAccessibility, ThreeLevelsArePlayedWithTheOptionOn) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const std::string option = GetParam();
  const RunResult play =
      Quorvane("--headless --autoplay 3 --" + option + " --data-dir " + dir + " --cache-dir " + dir);
  ASSERT_EQ(play.status, 0) << play.out;
  EXPECT_NE(play.out.find("3 levels cleared"), std::string::npos) << play.out;
  const std::string key = option == "larger-letters" ? "largerLetters"
                          : option == "high-contrast" ? "highContrast"
                                                      : "reduceMotion";
  const RunResult saved = Quorvane("--print-save --data-dir " + dir);
  EXPECT_NE(saved.out.find("\"" + key + "\": true"), std::string::npos) << saved.out;
  EXPECT_NE(saved.out.find("\"_currentLevel\": 3"), std::string::npos) << saved.out;
}

INSTANTIATE_TEST_SUITE_P(Options, AutoplayAccessibility,
                         ::testing::Values("larger-letters", "high-contrast", "reduce-motion"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
