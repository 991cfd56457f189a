/*
 * Checks how Parse turns markup into plain text, a list of styled spans and a list of links. The
 * tests share no state: each one hands Parse a string and compares the result. Styles nest, so a
 * closing tag brings back the style around it, while text that only resembles a tag stays in the
 * plain string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Text.h"

namespace eng {
namespace {

using richtext::Parse;

TEST(RichTextTest, ColourFormsAndClosings) {
  struct Case {
    const char* markup;
    // Eight hex digits carry alpha last: 80 is 128, hence 128 / 255 in the fourth case.
    Color color;
  } cases[] = {
      {"<color=green>x</color>", Color::Hex(0x00FF00)},
      {"<color=\"green\">x</color>", Color::Hex(0x00FF00)},
      {"<color=#FF8A3D>x</color>", Color::Hex(0xFF8A3D)},
      {"<color=#ff8a3d80>x</color>", Color::Hex(0xFF8A3D, 128 / 255.0f)},
  };
  for (auto c : cases) {
    auto p = Parse(c.markup);
    // Fatal, because spans[0] below must not be read from an empty list.
    ASSERT_EQ(p.spans.size(), 1u) << c.markup;
    EXPECT_EQ(p.plain, "x");
    EXPECT_TRUE(p.spans[0].hasColor) << c.markup;
    EXPECT_EQ(p.spans[0].color, c.color) << c.markup;
  }
}

TEST(RichTextTest, NestingRestoresTheOuterStyle) {
  // The level holder's label: a coloured, sized number inside ordinary text.
  auto p = Parse("Επίπεδο <color=green><size=6>12</size> <b>ok</b></color>!");
  EXPECT_EQ(p.plain, "Επίπεδο 12 ok!");
  // A change of style starts a new span: the leading text, "12", the space, "ok" and "!".
  ASSERT_EQ(p.spans.size(), 5u);
  EXPECT_FALSE(p.spans[0].hasColor);
  EXPECT_EQ(p.spans[1].text, "12");
  EXPECT_TRUE(p.spans[1].hasColor);
  EXPECT_FLOAT_EQ(p.spans[1].sizeAbsolute, 6);
  EXPECT_EQ(p.spans[2].text, " ");
  EXPECT_TRUE(p.spans[2].hasColor);
  EXPECT_FLOAT_EQ(p.spans[2].sizeAbsolute, 0);  // size closed
  EXPECT_TRUE(p.spans[3].bold);
  EXPECT_TRUE(p.spans[3].hasColor);
  EXPECT_EQ(p.spans[4].text, "!");
  EXPECT_FALSE(p.spans[4].hasColor);
  EXPECT_FALSE(p.spans[4].bold);

  auto nested = Parse("<color=red>a<color=blue>b</color>c</color>");
  ASSERT_EQ(nested.spans.size(), 3u);
  EXPECT_EQ(nested.spans[1].color, Color::Hex(0x0000FF));
  EXPECT_EQ(nested.spans[2].color, Color::Hex(0xFF0000));

  auto percent = Parse("<size=50%>half</size>");
  // A percentage lands in sizeScale, a plain number in sizeAbsolute, where 0 means that no size is
  // in force.
  EXPECT_FLOAT_EQ(percent.spans[0].sizeScale, 0.5f);
}

TEST(RichTextTest, UnknownMalformedAndStrayTagsAreText) {
  struct Case {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"<i>x</i>", "<i>x</i>"},
      {"<color=nosuch>x</color>", "<color=nosuch>x"},  // a bad colour is text; its stray closing is dropped
      {"<size=-3>x", "<size=-3>x"},
      {"a < b > c", "a < b > c"},
      {"1 <2 <b>3</b>", "1 <2 3"},
      {"unterminated <b", "unterminated <b"},
      {"</b>stray", "stray"},
      {"<b>unclosed", "unclosed"},
      {"", ""},
  };
  for (auto c : cases) EXPECT_EQ(Parse(c.markup).plain, c.plain) << c.markup;
}

TEST(RichTextTest, LinksRecordIdTextAndCharacterRange) {
  auto p = Parse("Δείτε την <link=\"privacy\"><color=#3D9BF5>πολιτική</color></link> και <link=terms>όρους</link>.");
  ASSERT_EQ(p.links.size(), 2u);
  EXPECT_EQ(p.links[0].id, "privacy");
  EXPECT_EQ(p.links[0].text, "πολιτική");
  EXPECT_EQ(p.links[0].firstCharacter, 10);  // counted in characters, not bytes
  EXPECT_EQ(p.links[0].length, 8);
  EXPECT_EQ(p.links[1].id, "terms");
  // 10 characters before the first link, its 8 and the 5 of " και " make 23.
  EXPECT_EQ(p.links[1].firstCharacter, 23);
  for (const auto& s : p.spans)
    if (s.text == "πολιτική") {
      // The span's link is an index into p.links, here the first entry.
      EXPECT_EQ(s.link, 0);
    }
}

}  // namespace
}  // namespace eng
