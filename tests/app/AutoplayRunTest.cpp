// quorvane --autoplay N, end to end: the real program plays N levels in a row from a fresh data folder
// through the pointer (the home screen's start button, the words on the wheel, the level-cleared screen's
// next-level button), and the save it leaves behind is read back with --print-save.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempSave.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult Quorvane(const std::string& args) {
  RunResult r;
  const std::string cmd = std::string(QV_QUORVANE_EXE) + " " + args + " 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
  const int st = pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(AutoplayRunTest, FiveLevelsFromAFreshSaveLeaveLevelFiveAndTheirRewards) {
  testsupport::TempSave save;
  const std::string dir = "'" + save.Dir().string() + "'";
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

}  // namespace
