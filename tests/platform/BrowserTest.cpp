/*
 * Checks which addresses platform::OpenUrl passes on to the browser. A recording opener set
 * through SetUrlOpener takes the browser's place, and each address has to agree in three ways: the
 * value returned, the number of calls to the opener and whether a refusal was logged. The opener
 * is shared by the whole process, so the test takes it out again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/Browser.h"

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
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.ContainsSubstring("Refused to open address"), !c.opens);
  }
  // The opener holds a reference to the local list, so it must be gone before the test returns.
  platform::SetUrlOpener(nullptr);
}

}  // namespace
