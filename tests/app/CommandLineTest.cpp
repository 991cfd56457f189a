// The command line without a display: only a window run needs one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
      {"--frames 2 --data-dir " + dir + " --cache-dir " + dir, 1, "needs a graphical desktop session"},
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

// A bad value is told with what is allowed, in words, and the run stops with status 2.
TEST(CommandLineTest, BadValuesSayWhatIsAllowed) {
  const struct {
    std::string args, says;
  } cases[] = {
      {"--size 10x10", "(expected a width and a height from 64 to 8192, as 540x960)"},
      {"--size big", "(expected a width and a height from 64 to 8192, as 540x960)"},
      {"--headless --autoplay 1 --from-level 0", "(expected a level from 1 to 2924)"},
      {"--seconds -1", "(expected a number of seconds, 0 or more)"},
      {"--frames x", "(expected a whole number, 0 or more)"},
      {"--screenshot 2", "(expected a time in seconds, a colon and a file name, as 2.5:shot.png)"},
      {"--locale fr_FR", "(expected el_GR (Greek) or en_US (English))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = testsupport::RunQuorvane(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST(CommandLineTest, HelpListsEveryKeyAndWhereTheGameLooks) {
  const auto r = testsupport::RunQuorvane("--help");
  ASSERT_EQ(r.status, 0);
  for (const char* part : {"--locale el_GR|en_US", "--verbose", "Backspace", "Tab, Shift+Tab", "Enter", "Escape", "Space", "Ctrl+H",
                           "F11", "a Latin letter", "u=Θ", "$QV_RESOURCES", "../share/quorvane/resources",
                           "$XDG_STATE_HOME/quorvane/quorvane.log", "making its folder if missing"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// Without its resources the game stops before anything opens, naming the folder and the way to give
// another; a run that can start is quiet on the terminal and keeps its whole log in the state folder.
TEST(CommandLineTest, MissingResourcesStopAtOnceAndANormalRunIsQuiet) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const std::filesystem::path empty = save.Dir() / "not-resources";
  std::filesystem::create_directories(empty);
  const struct {
    std::string name, resources, missing;
  } broken[] = {
      {"no such folder", (save.Dir() / "nowhere").string(), "there is no such folder"},
      {"a folder without the game's files", empty.string(), "it does not hold Locales/el_GR.json"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.name);
    const auto r = testsupport::RunQuorvane(
        "", "--headless --frames 2 --data-dir " + dir + " --resources '" + c.resources + "'", true, false);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("It looked in " + c.resources), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.missing), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--resources DIR"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("levelDataDamaged"), std::string::npos) << r.out;
  }

  const std::filesystem::path state = save.Dir() / "state";
  std::filesystem::create_directories(state / "quorvane");
  std::ofstream(state / "quorvane" / "quorvane.log") << "an earlier run\n";
  const std::string run = "--headless --seconds 3 --data-dir " + dir + " --cache-dir " + dir;
  const auto quiet = testsupport::RunQuorvane("env XDG_STATE_HOME=" + testsupport::Quoted(state), run, true, false);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "") << "a player's terminal hears only of warnings and errors";
  std::ifstream in(state / "quorvane" / "quorvane.log");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("Initializing GameData"), std::string::npos) << "the log file keeps every line";
  EXPECT_EQ(log.str().rfind("an earlier run\n", 0), 0u) << "after the earlier runs";

  const auto verbose = testsupport::RunQuorvane("env XDG_STATE_HOME=" + testsupport::Quoted(state), run, true, true);
  EXPECT_NE(verbose.out.find("Created Conficuration"), std::string::npos) << "--verbose shows every line";
}

// The language chosen on the command line is the one played in, and kept for the next start.
TEST(CommandLineTest, LocaleIsPlayedInAndKeptInTheSave) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const auto run =
      testsupport::RunQuorvane("--headless --frames 200 --locale en_US --data-dir " + dir + " --cache-dir " + dir);
  EXPECT_EQ(run.status, 0) << run.out;
  const auto saved = testsupport::RunQuorvane("--print-save --data-dir " + dir);
  EXPECT_NE(saved.out.find("\"_locale\": \"en_US\""), std::string::npos) << saved.out;
  // Without the option the saved choice holds.
  EXPECT_EQ(testsupport::RunQuorvane("--headless --frames 2 --data-dir " + dir + " --cache-dir " + dir).status, 0);
  EXPECT_NE(testsupport::RunQuorvane("--print-save --data-dir " + dir).out.find("\"_locale\": \"en_US\""),
            std::string::npos);
}

// Each way to see and feel the game more easily is switched on by its option as by its settings' row, and
// stays on at the next start without it; the others stay as they were.
TEST(CommandLineTest, AccessibilityOptionsAreKeptInTheSave) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const std::string where = " --data-dir " + dir + " --cache-dir " + dir;
  auto saved = [&] { return testsupport::RunQuorvane("--print-save --data-dir " + dir).out; };
  ASSERT_EQ(testsupport::RunQuorvane("--headless --frames 2 --reduce-motion" + where).status, 0);
  EXPECT_NE(saved().find("\"reduceMotion\": true"), std::string::npos) << saved();
  EXPECT_NE(saved().find("\"largerLetters\": false"), std::string::npos) << saved();
  ASSERT_EQ(testsupport::RunQuorvane("--headless --frames 2 --larger-letters --high-contrast" + where).status, 0);
  ASSERT_EQ(testsupport::RunQuorvane("--headless --frames 2" + where).status, 0);
  for (const char* key : {"largerLetters", "highContrast", "reduceMotion"})
    EXPECT_NE(saved().find("\"" + std::string(key) + "\": true"), std::string::npos) << key << "\n" << saved();
}

}  // namespace
