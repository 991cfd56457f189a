// --screenshot SECONDS:FILE saves the frame drawn at that game time as a 24-bit PNG, headless as in a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempSave.h"
#include "support/RunQuorvane.h"

namespace {

using testsupport::ExeRun;

ExeRun Quorvane(const std::string& args) { return testsupport::RunQuorvane(args); }

TEST(ScreenshotOptionTest, RejectsValuesWithoutATimeAndAFile) {
  // In turn: no time at all, a negative time, an empty time, an empty file name, a word for the
  // time, and infinity, which the standard number parsers accept and so needs its own refusal.
  for (const char* bad : {"shot.png", "-1:a.png", ":a.png", "2:", "soon:a.png", "inf:a.png"}) {
    const ExeRun r = Quorvane(std::string("--headless --frames 1 --screenshot '") + bad + "'");
    EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
    EXPECT_NE(r.out.find("bad value for --screenshot"), std::string::npos) << r.out;
  }
}

// A file that cannot be opened gives an empty vector, which the callers' size checks turn into a
// failure.
std::vector<unsigned char> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its integers with the highest byte first: 00 00 01 0E is 1 * 256 + 14 = 270. The
// caller makes sure that four bytes exist from at onwards.
unsigned BigEndian(const std::vector<unsigned char>& b, size_t at) {
  return (unsigned(b[at]) << 24) | (unsigned(b[at + 1]) << 16) | (unsigned(b[at + 2]) << 8) | unsigned(b[at + 3]);
}

TEST(ScreenshotOptionTest, HeadlessRunSavesEachFrameAsRgbPng) {
  testsupport::TempSave save;
  // The test does not create the shots folder, so the run has to do it.
  const auto a = save.Dir() / "a.png", b = save.Dir() / "shots" / "b.png", late = save.Dir() / "late.png";
  // The option is given three times, once in its = form. The run ends at 0.5 s, so the shot at 9 s
  // can never be due.
  const ExeRun r = Quorvane("--headless --size 270x480 --seconds 0.5 --data-dir '" + save.Dir().string() +
                         "' --screenshot 0.1:'" + a.string() + "' --screenshot=0.4:'" + b.string() +
                         "' --screenshot 9:'" + late.string() + "'");
  const std::string& out = r.out;
  ASSERT_EQ(r.status, 0) << out;
  for (const auto& p : {a, b}) {
    const auto png = ReadAll(p);
    // The signature takes 8 bytes and the header chunk 25, 33 together. The check has to stop the
    // test, because the lines below index into that header.
    ASSERT_GT(png.size(), 33u) << p << "\n" << out;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 270u);
    EXPECT_EQ(BigEndian(png, 20), 480u);
    EXPECT_EQ(png[24], 8);  // 8 bits per channel
    EXPECT_EQ(png[25], 2);  // RGB, no alpha
  }
  EXPECT_FALSE(std::filesystem::exists(late));
  EXPECT_NE(out.find("Screenshot " + late.string() + " not taken: the run ended first"), std::string::npos) << out;
}

// A headless run draws only the frame it saves; that frame looks exactly as when every frame is drawn.
TEST(ScreenshotOptionTest, AFrameDrawnAloneLooksAsWhenEveryFrameIsDrawn) {
  testsupport::TempSave save;
  const auto alone = save.Dir() / "alone.png", every = save.Dir() / "every.png";
  // The run lasts a little longer than the 2 s of the shot, so that frame is reached.
  const std::string common = "--headless --size 270x480 --seconds 2.1 --data-dir " + testsupport::Quoted(save.Dir());
  const ExeRun a = Quorvane(common + " --screenshot 2:" + testsupport::Quoted(alone));
  // The two runs differ only in --draw and in the file they write.
  const ExeRun b = Quorvane(common + " --draw --screenshot 2:" + testsupport::Quoted(every));
  ASSERT_EQ(a.status, 0) << a.out;
  ASSERT_EQ(b.status, 0) << b.out;
  const auto pa = ReadAll(alone), pb = ReadAll(every);
  // Two missing files would both read as empty and compare equal; this check rules that out.
  ASSERT_GT(pa.size(), 33u);
  EXPECT_TRUE(pa == pb) << "the two screenshots differ";
}

}  // namespace
