// --frame-times FILE: one line per display frame, its wall time and the pictures made for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

using testsupport::ExeRun;
using testsupport::Quoted;

struct FrameLine {
  double ms = 0;
  long pictures = 0;
};

// The lines after the header; a line that does not read as two numbers fails the test. The one
// comment, the wall clock when the first frame was shown, goes to firstShown with its place.
std::vector<FrameLine> ReadFrameTimes(const std::filesystem::path& p, double* firstShown = nullptr,
                                      size_t* firstShownAfter = nullptr) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "# ms pictures");
  std::vector<FrameLine> out;
  int comments = 0;
  while (std::getline(in, line)) {
    if (line.rfind('#', 0) == 0) {
      double at = 0;
      EXPECT_EQ(std::sscanf(line.c_str(), "# first frame shown at %lf s", &at), 1) << line;
      EXPECT_EQ(++comments, 1) << line;
      if (firstShown) *firstShown = at;
      if (firstShownAfter) *firstShownAfter = out.size();
      continue;
    }
    std::istringstream fields(line);
    FrameLine f;
    std::string rest;
    EXPECT_TRUE(fields >> f.ms >> f.pictures) << line;
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_GE(f.ms, 0) << line;
    EXPECT_GE(f.pictures, 0) << line;
    out.push_back(f);
  }
  return out;
}

long Pictures(const std::vector<FrameLine>& lines, size_t from, size_t to) {
  long n = 0;
  for (size_t i = from; i < to && i < lines.size(); ++i) n += lines[i].pictures;
  return n;
}

TEST(FrameTimesOptionTest, WritesALinePerFrameWithThePicturesMadeForIt) {
  struct Case {
    const char* name;
    const char* extra;
    bool drawsEveryFrame;
  };
  const Case cases[] = {
      {"--draw: every frame drawn", "--draw", true},
      {"on demand: only the screenshot's frame is drawn", "--screenshot 0.5:shot.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    const auto times = save.Dir() / "frames.txt";
    const ExeRun r =
        testsupport::RunQuorvane("cd " + Quoted(save.Dir()) + " &&",
                                 "--headless --size 270x480 --frames 60 --data-dir " + Quoted(save.Dir()) +
                                     " --frame-times " + Quoted(times) + " " + c.extra,
                                 true);
    ASSERT_EQ(r.status, 0) << r.out;
    double shownAt = 0;
    size_t shownAfter = 0;
    const auto started = std::chrono::system_clock::now();
    const std::vector<FrameLine> lines = ReadFrameTimes(times, &shownAt, &shownAfter);
    ASSERT_EQ(lines.size(), 60u);  // headless: one step a display frame
    // The first frame drawn is told with the wall clock, for a script to time the start by.
    EXPECT_EQ(shownAfter, c.drawsEveryFrame ? 1u : 30u);
    const double startedAt = std::chrono::duration<double>(started.time_since_epoch()).count();
    EXPECT_GT(shownAt, startedAt - 600);
    EXPECT_LT(shownAt, startedAt + 1);
    // The first drawn frame rasterises what the home screen shows; later frames reuse most of it.
    if (c.drawsEveryFrame) {
      EXPECT_GT(lines[0].pictures, 0);
    } else {
      EXPECT_EQ(Pictures(lines, 0, 29), 0);  // nothing drawn before the screenshot at 0.5 s
      EXPECT_GT(Pictures(lines, 29, 31), 0);
    }
  }
}

TEST(FrameTimesOptionTest, AFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
  testsupport::TempSave save;
  const auto times = save.Dir() / "no such folder" / "frames.txt";
  const ExeRun r = testsupport::RunQuorvane(
      "", "--headless --frames 5 --data-dir " + Quoted(save.Dir()) + " --frame-times " + Quoted(times), true);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Frame times cannot be written to " + times.string()), std::string::npos) << r.out;
}

}  // namespace
