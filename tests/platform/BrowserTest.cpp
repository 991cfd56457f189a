/*
 * Checks which addresses are passed on to the browser and how the outcome of a launch is reported.
 * The first test installs an opener that only records addresses, so no browser starts. The second
 * goes through the real launch, with PATH reduced to a temporary folder where a small script plays
 * xdg-open. The opener and PATH belong to the whole process, so each test resets what it changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/Browser.h"
#include "support/TempSave.h"

namespace {

TEST(Browser, OnlyWebAddressesWithAHostReachTheBrowser) {
  std::vector<std::string> opened;
  platform::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://quorvane.example/privacy", true},
      {"http://quorvane.example/privacy?a=1&b=2#top", true},
      {"HTTPS://quorvane.example/", true},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://quorvane.example/", false},
      {"quorvane.example/privacy", false},
      {"https://quorvane.example/a b", false},
      {"https://quorvane.example/\n--help", false},
      {std::string("https://quorvane.example/") + char(0x7f), false},
      {"-https://quorvane.example/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    eng::LogCapture log;
    EXPECT_EQ(platform::OpenUrl(c.url), c.opens);
    // The log line alone would not prove a refusal, so the opener must not have been called
    // either.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.ContainsSubstring("Refused to open address"), !c.opens);
  }
  // The opener refers to the local vector and must not outlive it.
  platform::SetUrlOpener(nullptr);
}

// A launch learns, on a later poll, whether xdg-open got a browser to take the address: its exit
// status, from a stand-in on PATH. A refused address, or no xdg-open at all, fails at once.
TEST(Browser, ALaunchTellsWhetherABrowserTookTheAddress) {
  namespace fs = std::filesystem;
  using Result = platform::UrlLaunch::Result;
  testsupport::TempSave save;
  const fs::path dir = save.Dir() / "bin";
  fs::create_directories(dir);
  const char* old = std::getenv("PATH");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string oldPath = old ? old : "";
  ::setenv("PATH", dir.c_str(), 1);
  struct Case {
    const char* name;
    int status;  // of the stand-in xdg-open; -1: there is none
    const char* url;
    Result result;
  } cases[] = {
      {"a browser opens it", 0, "https://quorvane.example/privacy", Result::Opened},
      {"no browser (xdg-open's status 3)", 3, "https://quorvane.example/privacy", Result::Failed},
      {"no xdg-open", -1, "https://quorvane.example/privacy", Result::Failed},
      {"a refused address", 0, "file:///etc/passwd", Result::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the script of the previous case, so that the case with status -1 finds none.
    fs::remove(dir / "xdg-open");
    if (c.status >= 0) {
      // The script names /bin/sh by its full path and so runs with the reduced PATH. It is closed
      // and made executable before the launch.
      std::ofstream(dir / "xdg-open") << "#!/bin/sh\nexit " << c.status << "\n";
      fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    }
    eng::LogCapture log;
    auto launch = platform::LaunchUrl(c.url);
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->Wait(), c.result);
    EXPECT_EQ(launch->Poll(), c.result) << "the outcome stays";
    // True just for the refused address: a launch that fails for want of a browser must not be
    // logged as a refusal.
    EXPECT_EQ(log.ContainsSubstring("Refused to open address"), std::string(c.url).rfind("file:", 0) == 0);
  }
  ::setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
