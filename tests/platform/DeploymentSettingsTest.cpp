/*
 * Checks how DeploymentSettings reads a flat JSON object and hands its values out as text, lists
 * or bounded numbers. Each test loads text or a file into its own settings object, then asks for
 * values by key. Log captures open after any load that has to succeed, so the lines they hold come
 * from the step under test.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/DeploymentSettings.h"

namespace {

TEST(DeploymentSettingsTest, ReadsTextsNumbersAndLists) {
  DeploymentSettings s;
  ASSERT_TRUE(s.LoadText(R"({"level_cipher_key": "k\u0041y", "ids": ["a", "b"], "count": 3, "on": true, "none": null})",
                         "test"));
  EXPECT_EQ(s.String("level_cipher_key"), "kAy");
  EXPECT_EQ(s.Strings("ids"), (std::vector<std::string>{"a", "b"}));
  // A single text asked for as a list gives a list of one.
  EXPECT_EQ(s.Strings("level_cipher_key"), (std::vector<std::string>{"kAy"}));
  EXPECT_EQ(s.String("count"), "3");
  EXPECT_EQ(s.String("on"), "true");
  EXPECT_FALSE(s.Has("none"));
  EXPECT_FALSE(s.String("missing").has_value());
  EXPECT_TRUE(s.Strings("missing").empty());
}

TEST(DeploymentSettingsTest, DamagedOrMissingFileLeavesNoSettingsAndIsLogged) {
  eng::log::SetConsole(false);
  for (std::string bad :
       {R"({"a": "b",)", R"(["a"])", R"({"a": "b"} {"c": 1})", R"({"a": {"b": 1}})", R"({"a": [1]})", ""}) {
    DeploymentSettings s;
    // The good load comes first, so a missing "a" afterwards shows that a failed load also clears
    // what was there before.
    ASSERT_TRUE(s.LoadText(R"({"a": "old"})", "good"));
    eng::LogCapture cap;
    EXPECT_FALSE(s.LoadText(bad, "bad.json")) << bad;
    EXPECT_FALSE(s.Has("a")) << bad;
    EXPECT_TRUE(cap.ContainsSubstring("Deployment settings bad.json are damaged")) << bad;
  }
  DeploymentSettings s;
  eng::LogCapture cap;
  EXPECT_FALSE(s.LoadFile("/nonexistent/settings.json"));
  EXPECT_TRUE(cap.ContainsSubstring("/nonexistent/settings.json cannot be read"));
}

TEST(DeploymentSettingsTest, NumbersOutOfRangeOrNotNumbersAreLoggedAndTheFallbackUsed) {
  eng::log::SetConsole(false);
  struct Case {
    const char* value;  // JSON text of the value; nullptr: the key is absent
    double gives;
    const char* logged;  // nullptr: nothing logged
  } cases[] = {
      {"\"25\"", 25, nullptr},
      {"40", 40, nullptr},
      {"\"0.5\"", 0.5, nullptr},
      {"\"100\"", 100, nullptr},
      {"0", 0, nullptr},
      {nullptr, 7, nullptr},
      {"\"3000000000\"", 7, "Deployment setting n is out of range (0 to 100): 3000000000; using 7"},
      {"1e308", 7, "Deployment setting n is out of range"},
      {"\"-1\"", 7, "Deployment setting n is out of range"},
      {"100.5", 7, "Deployment setting n is out of range"},
      {"1e999", 7, "Deployment setting n is not a number: 1e999"},
      {"\"nan\"", 7, "Deployment setting n is not a number: nan"},
      {"\"inf\"", 7, "Deployment setting n is not a number"},
      {"\"12x\"", 7, "Deployment setting n is not a number: 12x"},
      {"\" 12\"", 7, "Deployment setting n is not a number"},
      {"\"\"", 7, "Deployment setting n is not a number"},
      {"true", 7, "Deployment setting n is not a number: true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "absent");
    DeploymentSettings s;
    // The value is pasted in as raw JSON, so 40 gives {"n": 40} while "\"25\"" gives a quoted
    // text; both must read as numbers.
    ASSERT_TRUE(s.LoadText(c.value ? std::string("{\"n\": ") + c.value + "}" : std::string("{}"), "test"));
    eng::LogCapture cap;
    // Both bounds are allowed: 0 and 100 come back as they are, 100.5 and -1 give the fallback 7.
    EXPECT_EQ(s.Number("n", 7, 0, 100), c.gives);
    if (c.logged) EXPECT_TRUE(cap.ContainsSubstring(c.logged)) << (cap.Lines().empty() ? "" : cap.Lines()[0]);
    else EXPECT_TRUE(cap.Lines().empty());
  }
}

TEST(DeploymentSettingsTest, ShippedFileHoldsTheCipherKey) {
  eng::log::SetConsole(false);
  DeploymentSettings s;
  ASSERT_TRUE(s.LoadFile(eng::Resources::DefaultRoot() / DeploymentSettings::FILE_NAME));
  auto key = s.String("level_cipher_key");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->size(), 25u);
}

}  // namespace
