// Where a copy of the program finds its resources: the installed tree is relocatable, so the
// program looks beside itself, then in share/quorvane under its prefix, then in the source tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Resources.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace fs = std::filesystem;

namespace {

// Joins the error stream to the output, so a log line is found whichever stream it went to. The
// exit status is dropped, and a command that cannot be started gives an empty string.
std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* f = popen((cmd + " 2>&1").c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

TEST(ResourcesLookupTest, AProgramMovedWithItsTreeFindsItsOwnResources) {
  testsupport::TempSave save;
  const fs::path real = eng::Resources::DefaultRoot();  // the tests' own: the source tree
  struct Case {
    const char* name;
    bool beside, underShare, env;
    const char* uses;  // "beside", "share", "env" or "source"
  };
  // The first three rows add one place at a time, each taking precedence over those before it; the
  // last has none and falls back to the source tree.
  const Case cases[] = {
      {"installed", false, true, false, "share"},
      {"beside wins", true, true, false, "beside"},
      {"environment wins", true, true, true, "env"},
      {"neither", false, false, false, "source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tree = save.Dir() / c.name;
    fs::create_directories(tree / "games");
    // The program sits one level below the tree's root, which makes the tree its prefix and puts
    // share beside games.
    const fs::path exe = tree / "games" / "quorvane";
    std::error_code ec;
    // A hard link has no target to resolve to, so the program's own path lies inside this tree. It
    // cannot cross file systems, hence the copy when it fails.
    fs::create_hard_link(QV_QUORVANE_EXE, exe, ec);
    if (ec) fs::copy_file(QV_QUORVANE_EXE, exe);
    const fs::path beside = tree / "games" / "resources", share = tree / "share" / "quorvane" / "resources",
                   env = tree / "elsewhere";
    // Every place links to the same resources, so only the path the program reports tells which
    // one it chose.
    if (c.beside) fs::create_directory_symlink(real, beside);
    if (c.underShare) {
      fs::create_directories(share.parent_path());
      fs::create_directory_symlink(real, share);
    }
    if (c.env) fs::create_directory_symlink(real, env);
    const std::string uses = c.uses;
    const fs::path expected = uses == "beside" ? beside : uses == "share" ? share : uses == "env" ? env : real;

    // An inherited QV_RESOURCES would decide every row, so it is cleared first and set again only
    // for the environment's case.
    const std::string out =
        RunCommand("env -u QV_RESOURCES " + (c.env ? "QV_RESOURCES=" + testsupport::Quoted(env) + " " : std::string()) +
                   testsupport::Quoted(exe) + " --verbose --headless --frames 2 --data-dir " +
                   testsupport::Quoted(tree / "data") + " --cache-dir " + testsupport::Quoted(tree / "cache"));
    // The newline ends the match, so a longer path that merely begins with the expected one does
    // not pass.
    EXPECT_NE(out.find("Resources: " + expected.string() + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
  }
}

}  // namespace
