// quorvane --autoplay N, end to end: the real program plays N levels in a row from a fresh data folder
// through the pointer (the home screen's start button, the words on the wheel, the level-cleared screen's
// next-level button), and the save it leaves behind is read back with --print-save.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempSave.h"
#include "support/RunQuorvane.h"

namespace {

using RunResult = testsupport::ExeRun;

RunResult Quorvane(const std::string& args) { return testsupport::RunQuorvane(args); }

TEST(AutoplayRunTest, FiveLevelsFromAFreshSaveLeaveLevelFiveAndTheirRewards) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const RunResult play = Quorvane("--headless --autoplay 5 --data-dir " + dir + " --cache-dir " + dir);
  ASSERT_EQ(play.status, 0) << play.out;

  const RunResult saved = Quorvane("--print-save --data-dir " + dir);
  ASSERT_EQ(saved.status, 0) << saved.out;
  EXPECT_NE(saved.out.find("\"_currentLevel\": 5,"), std::string::npos) << saved.out;
  // 500 to start with and 15 for each cleared level; grid words alone earn nothing else.
  EXPECT_NE(saved.out.find("\"_coins\": 575,"), std::string::npos) << saved.out;
  // Nothing of a level is left over once it has been moved on from.
  EXPECT_NE(saved.out.find("\"_levelWords\": []"), std::string::npos) << saved.out;
}

// A save that cannot be written, or cannot be read: the player is told once, closes the message and
// plays on; nothing is put in place of an unreadable save.
TEST(AutoplayRunTest, SaveProblemsAreToldOnceAndPlayGoesOn) {
  struct Case {
    const char* name;
    const char* folder;  // made inside the data folder
    const char* logged;  // the one error line
  };
  const Case cases[] = {
      {"cannot be written", "dump_v19.dat.tmp", "[error] Cannot save "},
      {"cannot be read", "dump_v19.dat", "[error] The save cannot be read "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    std::filesystem::create_directory(save.Dir() / c.folder);
    const std::string dir = "'" + save.Dir().string() + "'";
    const RunResult play = Quorvane("--headless --autoplay 2 --data-dir " + dir + " --cache-dir " + dir);
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("Autoplay: 2 levels cleared"), std::string::npos) << play.out;
    int errors = 0;
    for (std::size_t at = play.out.find(c.logged); at != std::string::npos; at = play.out.find(c.logged, at + 1)) ++errors;
    EXPECT_EQ(errors, 1) << play.out;
    EXPECT_TRUE(std::filesystem::is_directory(save.Dir() / c.folder));
  }
}

}  // namespace
