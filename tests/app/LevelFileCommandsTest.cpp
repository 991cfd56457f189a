// quorvane --decrypt-level-file / --encrypt-level-file, run as the maintainer would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempSave.h"
#include "support/RunQuorvane.h"

namespace fs = std::filesystem;

namespace {

using Outcome = testsupport::ExeRun;

// The output is compared whole, and in the round trip it becomes the next input file, so these
// runs pass false where the tests that look for error messages pass true.
Outcome Quorvane(const std::string& args) { return testsupport::RunQuorvane(args, false); }

class LevelFileCommandsTest : public ::testing::Test {
 protected:
  // Runs before each test, so each starts with its own folder and key. The resources folder has to
  // exist before Write, because an ofstream creates no folders.
  void SetUp() override {
    fs::create_directories(dir() / "resources");
    // The RC4 test vector key; the known cipher text of "Attack at dawn" follows from it.
    Write("resources/settings.json", R"({"level_cipher_key": "Secret"})");
  }
  fs::path dir() const { return save_.Dir(); }
  // Returns the quoted path, ready to be joined to an option. The temporary stream closes at the
  // end of its statement, so the text is on disk before the program starts; a name used twice is
  // overwritten.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir() / name, std::ios::binary) << text;
    return testsupport::Quoted(dir() / name);
  }
  std::string Resources() const { return std::string(" --resources ").append(testsupport::Quoted(dir() / "resources")); }

  testsupport::TempSave save_;
};

// The first level of the game, as its file holds it.
const std::string kLevel =
    R"({"all_words":["ΠΟΥ","ΠΥΟ","ΥΠΟ"],"grid":[["Υ",null,null],["Π","Ο","Υ"],["Ο",null,null]],)"
    R"("words":[{"dir":"x","word":"ΠΟΥ","start":{"x":0,"y":1}},{"dir":"y","word":"ΥΠΟ","start":{"x":0,"y":0}}]})";

TEST_F(LevelFileCommandsTest, EncryptsAndDecryptsWithTheSettingsKey) {
  // A fixed cipher text pins the cipher itself, which a round trip alone would not: two matching
  // mistakes would cancel out. The newline after the base64 must not show up in the output.
  Outcome dec = Quorvane("--decrypt-level-file " + Write("level", "RaAfZF/DWzg1UlRLm/U=\n") + Resources());
  EXPECT_EQ(dec.status, 0);
  EXPECT_EQ(dec.out, "Attack at dawn");

  const std::string list = "[" + kLevel + "]";
  Outcome g = Quorvane("--encrypt-level-file " + Write("greek.json", list) + Resources());
  EXPECT_EQ(g.status, 0);
  // The text must come back byte for byte, so enciphering may not reformat the JSON or touch its
  // Greek letters.
  EXPECT_EQ(Quorvane("--decrypt-level-file " + Write("greek", g.out) + Resources()).out, list);
}

// Only what the game's loader reads whole is enciphered: anything else is refused with the reason.
TEST_F(LevelFileCommandsTest, EncryptRefusesWhatTheLoaderWouldCallDamaged) {
  // One level over the limit of 100, each of them good, so only the count can be the reason for
  // refusal. The comma goes before each level but the first.
  std::string hundredAndOne = "[";
  for (int i = 0; i < 101; ++i) hundredAndOne += (i ? "," : "") + kLevel;
  hundredAndOne += "]";
  const struct {
    const char* name;
    std::string text, reason;
  } cases[] = {
      {"not JSON", "Attack at dawn", "is not a list of levels the game can read"},
      {"not a list", "{\"all_words\": []}", "is not a list of levels the game can read"},
      {"an empty list", "[]", "it holds no levels"},
      {"a level without its grid", R"([{"all_words":["ΓΑΤΑ"]}])", "element 0: "},
      {"a good level, then a broken one", "[" + kLevel + R"(,{"grid":[]}])", "element 1: "},
      {"more than a file holds", hundredAndOne, "a level file holds at most 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run =
        testsupport::RunQuorvane("--encrypt-level-file " + Write("in.json", c.text) + Resources(), true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
    // Position 0 means the message opens the output; cipher text printed ahead of it would push it
    // further along.
    EXPECT_EQ(run.out.find("quorvane: "), 0u) << "nothing enciphered on stdout: " << run.out;
  }
}

TEST_F(LevelFileCommandsTest, AFileThatCannotBeReadIsAFailureWithItsReason) {
  fs::create_directories(dir() / "folder");
  const std::string folder = testsupport::Quoted(dir() / "folder");
  const std::string missing = testsupport::Quoted(dir() / "missing");
  const struct {
    std::string args, reason;
  } cases[] = {
      {"--decrypt-level-file " + folder, "Is a directory"},
      {"--encrypt-level-file " + folder, "Is a directory"},
      {"--decrypt-level-file " + missing, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The key is in place here, so only the path can make the command fail.
    const Outcome run = testsupport::RunQuorvane(c.args + Resources(), true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("quorvane: cannot read "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
  }
}

TEST_F(LevelFileCommandsTest, FailuresExitWithStatusOne) {
  EXPECT_EQ(Quorvane("--decrypt-level-file " + Write("bad", "%%% not base64") + Resources()).status, 1);
  EXPECT_EQ(Quorvane("--decrypt-level-file '" + (dir() / "missing").string() + "'" + Resources()).status, 1);
  EXPECT_EQ(Quorvane("--encrypt-level-file " + Write("latin1.json", "caf\xe9") + Resources()).status, 1);
  // Replaces the settings from SetUp, so it has to stay after the commands above: without the key
  // they could fail for that reason instead of their own.
  Write("resources/settings.json", "{}");
  EXPECT_EQ(Quorvane("--encrypt-level-file " + Write("plain.json", "x") + Resources()).status, 1);
}

}  // namespace
