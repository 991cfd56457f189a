// The command line without a display: only a window run needs one.
#include <gtest/gtest.h>

#include <string>

#include "flow/Shared.h"
#include "state/Persistency.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

TEST(CommandLineTest, OnlyAWindowRunNeedsADisplay) {
  testsupport::TempSave save;
  Shared::Persistency().AddCoins(1);  // a save for --print-save to read
  Shared::FinishWrites();             // which the writer thread may not have put down yet
  const std::string dir = testsupport::Quoted(save.Dir());
  struct Case {
    std::string args;
    int status;
    std::string shows;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: quorvane"},
      {"--version", 0, "quorvane "},
      {"--print-save --data-dir " + dir, 0, "\"_coins\": 501"},
      {"--headless --frames 2 --data-dir " + dir + " --cache-dir " + dir, 0, "Initializing GameData"},
      {"--headless --autoplay 0 --data-dir " + dir + " --cache-dir " + dir, 0, "autoplay: "},
      {"--frames 2 --data-dir " + dir + " --cache-dir " + dir, 1, "No display found"},
      {"--autoplay -1", 2, "bad value for --autoplay"},
      {"--headless --from-level 3", 2, "--from-level needs --autoplay"},
      {"--headless --autoplay 1 --from-level 0", 2, "bad value for --from-level"},
      {"--headless --autoplay 1 --from-level 2925", 2, "bad value for --from-level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = testsupport::RunQuorvane("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", c.args, true);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
  }
}

}  // namespace
