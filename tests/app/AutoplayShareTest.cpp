// quorvane --autoplay presses ask a friend once per run, on the first level of the run where it is
// unlocked (the eleventh), and the picture lands in the cache folder; headless, nothing is launched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST(AutoplayShareTest, AskAFriendOncePerRunFromTheFirstLevelWhereItIsUnlocked) {
  struct Case {
    const char* args;
    int presses;
  };
  const Case cases[] = {
      {"--from-level 10 --autoplay 3", 1},  // unlocked on the second level of the run, and on the third
      {"--from-level 30 --autoplay 2 --size 600x1300", 1},
      {"--autoplay 2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    testsupport::TempSave save;
    const fs::path cache = save.Dir() / "cache";
    const testsupport::ExeRun play = testsupport::RunQuorvane(
        std::string("--headless ") + c.args + " --data-dir " + testsupport::Quoted(save.Dir()) + " --cache-dir " +
        testsupport::Quoted(cache));
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(Count(play.out, "Autoplay: pressing ask a friend\n"), c.presses) << play.out;
    EXPECT_EQ(Count(play.out, "\nShareHelp\n"), c.presses);
    EXPECT_EQ(Count(play.out, "temp file: " + cache.string() + "/quor_vane_"), c.presses);
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(cache)) {
      if (e.path().extension() != ".png") continue;
      ++pictures;
      std::ifstream in(e.path(), std::ios::binary);
      eng::PixelImage img;
      ASSERT_TRUE(eng::Screenshot::DecodePng({std::istreambuf_iterator<char>(in), {}}, img));
      EXPECT_EQ(img.width, std::string(c.args).find("600x1300") != std::string::npos ? 600 : 540);
    }
    EXPECT_EQ(pictures, c.presses);
  }
}

// A headless run hands nothing to the desktop: the picture of ask a friend stays in the cache and the
// settings' policy row only logs its address. Stand-ins for the desktop's helpers, first on the PATH,
// would note any start.
TEST(AutoplayShareTest, AHeadlessRunLaunchesNothing) {
  testsupport::TempSave save;
  const fs::path bin = save.Dir() / "bin", started = save.Dir() / "started.txt";
  fs::create_directories(bin);
  for (const char* helper : {"xdg-open", "xdg-email", "sensible-browser", "x-www-browser"}) {
    const fs::path script = bin / helper;
    std::ofstream(script) << "#!/bin/sh\necho " << helper << " >> '" << started.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  const fs::path cache = save.Dir() / "cache";
  const testsupport::ExeRun play =
      testsupport::RunQuorvane("env PATH=" + testsupport::Quoted(bin.string() + ":" + std::getenv("PATH")),
                               "--headless --from-level 10 --autoplay 2 --data-dir " + testsupport::Quoted(save.Dir()) +
                                   " --cache-dir " + testsupport::Quoted(cache),
                               true);
  ASSERT_EQ(play.status, 0) << play.out;
  EXPECT_EQ(Count(play.out, "Autoplay: pressing ask a friend\n"), 1) << play.out;
  EXPECT_EQ(Count(play.out, "On policy clicked!\n"), 1) << play.out;
  EXPECT_EQ(Count(play.out, "Headless: the address is not opened: https://"), 1) << play.out;
  EXPECT_FALSE(fs::exists(started)) << "started: " << std::ifstream(started).rdbuf();
}

}  // namespace
