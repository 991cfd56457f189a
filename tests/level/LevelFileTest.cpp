#include <gtest/gtest.h>
#include <simdjson.h>

#include <optional>
#include <utility>

#include "level/LevelFile.h"
#include "level/RC4.h"
#include "tests/level/LevelFixtures.h"

namespace {

TEST(LevelFileTest, ABadLevelObjectIsRejectedAndTheRestIsUsed) {
  // The bad element breaks off in the middle of its object; the next one must still be read.
  std::string json = std::string("[") + fixtures::Level() + ",\n" +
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
  for (std::string bad :
       {std::string(""), std::string("{}"), std::string("[") + fixtures::Level(),
        std::string("[") + fixtures::Level() + "] []", std::string("[") + fixtures::Level() + ",]",
        std::string("[1, 2"), std::string("\"text\""),
        // Cut off inside a text, and a NUL byte inside and after the array.
        std::string(R"([{"all_words":["ΑΓ)"),
        std::string("[") +
            fixtures::Level(std::string(R"([{"dir":"x","word":"ΓΑ)") + '\0' + R"(ΤΑ","start":{"x":0,"y":0}}])") + "]",
        std::string("[") + fixtures::Level() + "]" + std::string(1, '\0')}) {
    const LevelFileContent content = ParseLevelFile(bad);
    EXPECT_FALSE(content.ok) << bad;
    EXPECT_NE(content.error.find("does not parse as a JSON array"), std::string::npos) << content.error;
    EXPECT_TRUE(content.levels.empty());
  }
  std::string empty = " [ ] \n";
  EXPECT_TRUE(ParseLevelFile(empty).ok);
}

// A file is read the quick way when it can be and the careful way otherwise; either way each level
// object must come out as it does on its own: the same level, or the same reason, or a failure of
// the whole file when the text is no JSON.
TEST(LevelFileTest, EveryLevelObjectComesOutAsItDoesOnItsOwn) {
  using fixtures::kAllWords;
  using fixtures::kGrid;
  using fixtures::kWords;
  const std::string plain = fixtures::Level();
  const std::string cases[] = {
      plain,
      // Keys nobody reads, with values of every kind, and keys in another order.
      R"({"id":7,"extra":{"a":[1,-2.5e3,true,false,null,"s",{"b":[]}]},"words":)" + std::string(kWords) +
          R"(,"grid":)" + kGrid + R"(,"all_words":)" + kAllWords + "}",
      // An escaped key reads as the key it spells.
      R"({"all_w\u006frds":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + "}",
      // A key given twice: the lists grow, the last word wins.
      R"({"all_words":["ΑΓΑ"],"all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid +
          R"(,"words":[{"dir":"x","word":"ΑΤΑ","word":"ΓΑΤΑ","start":{"x":0,"y":0,"z":[]}},)" +
          R"({"dir":"y","word":"ΑΤΑ","start":{"x":"+1","y":-0}}]})",
      // Escapes inside texts.
      fixtures::Level(R"([{"dir":"x","word":"\u0393\u0391\u03a4\u0391","start":{"x":0,"y":0}}])"),
      // Coordinates the careful way turns down, each with its own reason.
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":1.0,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":"1x","y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":4294967296,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0}}])"),
      // Unsound levels.
      fixtures::Level(R"([{"dir":"z","word":"ΓΑΤΑ","start":{"x":0,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":1,"y":0}}])"),
      fixtures::Level(kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ"],[null,"Α",null,null]])"),
      fixtures::Level(kWords, R"([["Γ","Α","Τ","Α"],[null,7,null,null],[null,"Α",null,null]])"),
      // Whitespace of every kind between every token.
      " {\t\"all_words\" :\r\n[ \"ΑΓΑ\" , \"ΓΑΤΑ\",\"ΑΤΑ\",\"ΤΑΓΑ\",\"ΑΓΑ\" ] ,\n\"grid\":[ [\"Γ\", \"Α\",\"Τ\",\"Α\"] "
      ","
      "[ null,\"Τ\" ,null,null],[null,\"Α\",null , null ] ] ,\"words\" : [ { \"dir\" : \"x\" , \"word\":\"ΓΑΤΑ\","
      "\"start\" : { \"x\" : 0 , \"y\" : 0 } } , "
      "{\"dir\":\"y\",\"word\":\"ΑΤΑ\",\"start\":{\"y\":\"0\",\"x\":\"1\"}}]\t} ",
      // Escapes in every kind of text, and an empty level object.
      fixtures::Level(kWords, R"([["\u0393","Α","Τ","Α"],[null,"Τ",null,null],[null,"Α",null,null]])",
                      R"(["ΑΓΑ","\u0393ΑΤΑ","ΑΤΑ","ΤΑΓΑ","ΑΓΑ"])"),
      fixtures::Level(R"([{"d\u0069r":"x","word":"ΓΑΤΑ","start":{"\u0078":0,"y":0}}])"),
      "{}",
      // Numbers of every form JSON allows, and the same texts with a raw control character.
      fixtures::Level(
          R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":-0,"y":0}},{"dir":"y","word":"ΑΤΑ","start":{"x":1,"y":-1}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0e0,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0.0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":2147483648,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":12345678901,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑ	ΤΑ","start":{"x":0,"y":0}}])"),
      fixtures::Level(kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Α",null,true]])"),
      // Text that is no JSON, in a part nobody reads: the whole file fails.
      R"({"extra":[1,,2],"all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + "}",
      R"({"extra":nul,"all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + "}",
      R"({"extra":"\x","all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + "}",
      R"({"extra":01,"all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + "}",
      plain + "}",
      // Text that is no JSON in the parts that are read.
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":01,"y":0}}])"),
      fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":1.,"y":0}}])"),
      fixtures::Level(kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Α",null,nul]])"),
      fixtures::Level(kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null,],[null,"Α",null,null]])"),
      fixtures::Level(kWords, kGrid, R"(["ΑΓΑ" "ΓΑΤΑ"])"),
      R"({"all_words":)" + std::string(kAllWords) + R"(,"grid":)" + kGrid + R"(,"words":)" + kWords + ",}",
  };
  for (const std::string& level : cases) {
    std::string alone;
    const std::optional<LevelInfo> expected = LevelInfo::FromJsonText(level, alone);
    // In the middle of sound levels, so what goes wrong in it cannot leak into the others.
    std::string json = "[" + plain + ",\n" + level + ",\n" + plain + "]";
    const LevelFileContent content = ParseLevelFile(json);
    simdjson::dom::parser parser;
    const bool isJson = parser.parse(simdjson::padded_string(level)).error() == simdjson::SUCCESS;
    if (!isJson) {
      EXPECT_FALSE(content.ok) << level << "\n" << alone;
      continue;
    }
    ASSERT_TRUE(content.ok) << level << "\n" << content.error;
    ASSERT_EQ(content.levels.size(), 3u) << level;
    EXPECT_TRUE(content.levels[0] && content.levels[2]) << level;
    if (expected) {
      ASSERT_TRUE(content.levels[1]) << level;
      const LevelInfo& got = *content.levels[1];
      EXPECT_EQ(got.AllWords(), expected->AllWords()) << level;
      EXPECT_EQ(got.Grid(), expected->Grid()) << level;
      EXPECT_EQ(got.AllLetters(), expected->AllLetters()) << level;
      EXPECT_EQ(got.ExtraWords(), expected->ExtraWords()) << level;
      ASSERT_EQ(got.WordsLocation().size(), expected->WordsLocation().size()) << level;
      for (std::size_t i = 0; i < got.WordsLocation().size(); ++i)
        EXPECT_TRUE(got.WordsLocation()[i].SamePlace(expected->WordsLocation()[i])) << level;
      EXPECT_TRUE(content.rejected.empty()) << level;
    } else {
      EXPECT_FALSE(content.levels[1]) << level;
      ASSERT_EQ(content.rejected.size(), 1u) << level;
      EXPECT_EQ(content.rejected[0], std::make_pair(1, alone)) << level;
    }
  }
}

TEST(LevelFileTest, ReadsTheEncipheredForm) {
  const auto saved = RC4::Key();
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  const LevelFileContent content = ReadLevelFile(RC4::Encrypt(std::string("[") + fixtures::Level() + "]") + "\n");
  ASSERT_TRUE(content.ok) << content.error;
  ASSERT_EQ(content.levels.size(), 1u);
  EXPECT_EQ(content.levels[0]->ExtraWords().size(), 3u);
  EXPECT_FALSE(ReadLevelFile("!!!!").ok);
  if (saved) RC4::SetKey(*saved);
}

}  // namespace
