#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Fail.h"
#include "engine/Log.h"

namespace {

// A reader of a count that must be 1 to 9; anything else is bad data.
int ReadCount(const std::string& text) {
  QV_FAIL_IF(text.size() != 1 || text[0] < '1' || text[0] > '9', 0, "Count \"" + text + "\" is not 1 to 9");
  return text[0] - '0';
}

void Store(std::vector<int>& into, const std::string& text) {
  const int n = ReadCount(text);
  QV_FAIL_IF_VOID(n == 0, "nothing stored for \"" + text + "\"");
  into.push_back(n);
}

TEST(FailTest, BadDataIsLoggedWithItsPlaceAndTheCallerGoesOn) {
  struct Case {
    std::string text;
    int count;
    int lines;  // error lines logged: the reader's, then the storer's
  };
  const std::vector<Case> cases = {{"7", 7, 0}, {"0", 0, 2}, {"", 0, 2}, {"12", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    eng::LogCapture cap;
    std::vector<int> stored;
    Store(stored, c.text);
    EXPECT_EQ(stored.size(), c.count ? 1u : 0u);
    ASSERT_EQ(static_cast<int>(cap.Lines().size()), c.lines);
    if (!c.lines) continue;
    // From the source tree's root, line and message; the reader's line first.
    const std::string& first = cap.Lines()[0];
    EXPECT_EQ(first.rfind("tests/engine/FailTest.cpp:", 0), 0u) << first;
    EXPECT_NE(first.find(": Count \"" + c.text + "\" is not 1 to 9"), std::string::npos) << first;
    EXPECT_NE(cap.Lines()[1].find(": nothing stored for"), std::string::npos) << cap.Lines()[1];
  }
}

TEST(FailTest, SourcePathsAreGivenFromTheTreesRoot) {
  EXPECT_EQ(eng::SourcePath(__FILE__), "tests/engine/FailTest.cpp");
  EXPECT_EQ(eng::SourcePath("/elsewhere/File.cpp"), "/elsewhere/File.cpp") << "a path outside the tree stays whole";
  EXPECT_EQ(eng::SourcePath(nullptr), "");
}

}  // namespace
