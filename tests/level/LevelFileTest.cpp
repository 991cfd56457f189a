#include <gtest/gtest.h>

#include "level/LevelFile.h"
#include "level/RC4.h"
#include "tests/level/LevelFixtures.h"

namespace {

TEST(LevelFileTest, ABadLevelObjectIsRejectedAndTheRestIsUsed) {
  // The bad element breaks off in the middle of its object; the next one must still be read.
  std::string json = "[" + fixtures::Level() + ",\n" +
                     fixtures::Level(R"([{"dir":"x","word":5,"start":{"x":0,"y":0}}, {"dir":"y"}])") + ",\n" +
                     R"({"all_words": {"deep": [[1, 2], {"x": [3]}]}, "grid": 7})" + ",\n" + fixtures::Level() + "]";
  const LevelFileContent content = ParseLevelFile(json);
  ASSERT_TRUE(content.ok) << content.error;
  ASSERT_EQ(content.levels.size(), 4u);
  EXPECT_TRUE(content.levels[0].has_value());
  EXPECT_FALSE(content.levels[1].has_value());
  EXPECT_FALSE(content.levels[2].has_value());
  ASSERT_TRUE(content.levels[3].has_value());
  EXPECT_EQ(content.levels[3]->AllLetters().size(), 4u);
  ASSERT_EQ(content.rejected.size(), 2u);
  EXPECT_EQ(content.rejected[0].first, 1);
  EXPECT_EQ(content.rejected[0].second, "\"word\" is not a text");
  EXPECT_EQ(content.rejected[1].first, 2);
}

TEST(LevelFileTest, TextThatIsNotAJsonArrayFailsAsAWhole) {
  for (std::string bad : {std::string(""), std::string("{}"), std::string("[") + fixtures::Level(),
                          "[" + fixtures::Level() + "] []", "[" + fixtures::Level() + ",]", std::string("[1, 2"),
                          std::string("\"text\"")}) {
    const LevelFileContent content = ParseLevelFile(bad);
    EXPECT_FALSE(content.ok) << bad;
    EXPECT_NE(content.error.find("does not parse as a JSON array"), std::string::npos) << content.error;
    EXPECT_TRUE(content.levels.empty());
  }
  std::string empty = " [ ] \n";
  EXPECT_TRUE(ParseLevelFile(empty).ok);
}

TEST(LevelFileTest, ReadsTheEncipheredForm) {
  const auto saved = RC4::Key();
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  const LevelFileContent content = ReadLevelFile(RC4::Encrypt("[" + fixtures::Level() + "]") + "\n");
  ASSERT_TRUE(content.ok) << content.error;
  ASSERT_EQ(content.levels.size(), 1u);
  EXPECT_EQ(content.levels[0]->ExtraWords().size(), 3u);
  EXPECT_FALSE(ReadLevelFile("!!!!").ok);
  if (saved) RC4::SetKey(*saved);
}

}  // namespace
