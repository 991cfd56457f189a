// The desktop share sheet with stand-ins for xdg-email and xdg-open on PATH: each records the
// arguments it was started with, one a line, and exits with the status it was made with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ShareSheet.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;
using Outcome = platform::ShareSheet::Outcome;

// PATH holds only the stand-ins' folder while it lives.
class FakeTools {
 public:
  explicit FakeTools(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir_);
    const char* old = std::getenv("PATH");
    oldPath_ = old ? old : "";
    ::setenv("PATH", dir_.c_str(), 1);
  }
  ~FakeTools() { ::setenv("PATH", oldPath_.c_str(), 1); }
  FakeTools(const FakeTools&) = delete;
  FakeTools& operator=(const FakeTools&) = delete;

  void Add(const std::string& name, int status) {
    const fs::path tool = dir_ / name;
    std::ofstream(tool) << "#!/bin/sh\n: > \"$0.args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.args\"; done\nexit "
                        << status << "\n";
    fs::permissions(tool, fs::perms::owner_all);
  }
  // A stand-in that writes where its standard input, output and error lead, one a line, and whether
  // it was handed the descriptor `leak`.
  void AddReporter(const std::string& name, int status, int leak) {
    const fs::path tool = dir_ / name;
    // Read before any redirection, which the shell makes in its own descriptors.
    std::ofstream(tool) << "#!/bin/sh\nleak=\n[ -e /proc/$$/fd/" << leak << " ] && leak='descriptor " << leak
                        << " inherited'\nfds=$(/usr/bin/readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                        << "printf '%s\\n' \"$fds\" ${leak:+\"$leak\"} > \"$0.fds\"\nexit " << status << "\n";
    fs::permissions(tool, fs::perms::owner_all);
  }
  std::string Fds(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".fds"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The arguments the tool was started with; nothing when it was not started.
  std::optional<std::vector<std::string>> Args(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".args"));
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  fs::path dir_;
  std::string oldPath_;
};

std::vector<platform::ShareSheet::Finished> ShareAndWait(platform::DesktopShareSheet& sheet,
                                                         const platform::ShareContent& content) {
  sheet.Share(content);
  sheet.WaitForAll();
  return sheet.TakeFinished();
}

TEST(DesktopShareSheet, HandsTheExactArgumentsToXdgEmailWithoutAShell) {
  testsupport::TempSave save;
  FakeTools tools(save.Dir() / "bin");
  tools.Add("xdg-email", 0);
  tools.Add("xdg-open", 0);
  // A name a shell would act on: run through one, it would make the file "pwned".
  const fs::path file = save.Dir() / "quor vane; touch pwned $(touch pwned2).png";
  platform::DesktopShareSheet sheet;
  const auto finished = ShareAndWait(sheet, {file, "ΚΟΡΒΑΝΗ", "ΚΟΡΒΑΝΗ"});
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].outcome, Outcome::Composer);
  EXPECT_EQ(finished[0].content.file, file);
  EXPECT_EQ(tools.Args("xdg-email"),
            (std::vector<std::string>{"--utf8", "--subject", "ΚΟΡΒΑΝΗ", "--body", "ΚΟΡΒΑΝΗ", "--attach", file.string()}));
  EXPECT_FALSE(tools.Args("xdg-open"));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(save.Dir() / "pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
}

TEST(DesktopShareSheet, WithoutAWorkingXdgEmailThePictureIsOpened) {
  struct Case {
    const char* name;
    std::optional<int> email, open;  // exit status of each stand-in; nothing: missing
    Outcome outcome;
  };
  const Case cases[] = {
      {"xdg-email missing", std::nullopt, 0, Outcome::Opened},
      {"xdg-email fails", 3, 0, Outcome::Opened},
      {"neither there", std::nullopt, std::nullopt, Outcome::NotShown},
      {"xdg-email fails, no xdg-open", 4, std::nullopt, Outcome::NotShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    FakeTools tools(save.Dir() / "bin");
    if (c.email) tools.Add("xdg-email", *c.email);
    if (c.open) tools.Add("xdg-open", *c.open);
    const fs::path file = save.Dir() / "quor_vane_20240131235959.png";
    platform::DesktopShareSheet sheet;
    const auto finished = ShareAndWait(sheet, {file, "ΚΟΡΒΑΝΗ", "ΚΟΡΒΑΝΗ"});
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].outcome, c.outcome);
    if (c.open) {
      EXPECT_EQ(tools.Args("xdg-open"), std::vector<std::string>{file.string()});
    }
    EXPECT_TRUE(sheet.TakeFinished().empty());
  }
}

// The game's output going into a pipe (`quorvane | cmd`), and a descriptor it opened without
// close-on-exec: the helpers must hold neither, or cmd waits for as long as the viewer stays open.
class PipedOutput {
 public:
  static constexpr int kLeak = 37;
  PipedOutput() {
    if (::pipe(pipe_) != 0) return;
    std::fflush(stdout);
    savedOut_ = ::dup(1);
    ::dup2(pipe_[1], 1);
    ::dup2(pipe_[1], kLeak);
  }
  ~PipedOutput() {
    std::fflush(stdout);
    if (savedOut_ >= 0) {
      ::dup2(savedOut_, 1);
      ::close(savedOut_);
    }
    ::close(kLeak);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  PipedOutput(const PipedOutput&) = delete;
  PipedOutput& operator=(const PipedOutput&) = delete;

 private:
  int pipe_[2] = {-1, -1};
  int savedOut_ = -1;
};

TEST(DesktopShareSheet, HelpersHoldNoneOfTheGamesDescriptors) {
  struct Case {
    const char* name;
    int emailStatus;
    const char* reporter;  // the helper that was started last
  };
  const Case cases[] = {{"the composer", 0, "xdg-email"}, {"the viewer", 1, "xdg-open"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    FakeTools tools(save.Dir() / "bin");
    tools.AddReporter("xdg-email", c.emailStatus, PipedOutput::kLeak);
    tools.AddReporter("xdg-open", 0, PipedOutput::kLeak);
    platform::DesktopShareSheet sheet;
    {
      PipedOutput piped;
      ShareAndWait(sheet, {save.Dir() / "shot.png", "ΚΟΡΒΑΝΗ", "ΚΟΡΒΑΝΗ"});
    }
    EXPECT_EQ(tools.Fds(c.reporter), "/dev/null\n/dev/null\n/dev/null\n");
  }
}

TEST(DesktopShareSheet, ARelativePathIsAttachedAbsolute) {
  const auto args = platform::DesktopShareSheet::MailArguments({"-x.png", "s", "t"});
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args.back(), (fs::current_path() / "-x.png").string());
}

}  // namespace
