/*
 * Checks how DeploymentSettings turns a flat JSON object into settings looked up by key. One test
 * reads a sound text back as strings and lists, and another loads damaged texts over good settings
 * and expects nothing to be left. The last one loads the file from the game's resources and looks
 * at the cipher key's presence and length, not at its value.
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
    // Good settings go in first, so a later Has("a") of false shows that a failed load also drops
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

TEST(DeploymentSettingsTest, ShippedFileHoldsTheCipherKey) {
  eng::log::SetConsole(false);
  DeploymentSettings s;
  ASSERT_TRUE(s.LoadFile(eng::Resources::DefaultRoot() / DeploymentSettings::FILE_NAME));
  auto key = s.String("level_cipher_key");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->size(), 25u);
}

}  // namespace
