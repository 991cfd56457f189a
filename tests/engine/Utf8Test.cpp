// The one UTF-8 module: the level files, the wheel, the texts and the tools all read through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf8.h"

namespace {

// The results are counted in characters, not bytes: each Greek letter takes two bytes, so the
// seven-letter word is 14 bytes long.
TEST(Utf8Test, SplitsGreekIntoOneCharacterTextsAndValidates) {
  const auto letters = utf8::Letters("ΓΑΤΑ");
  ASSERT_EQ(letters.size(), 4u);
  EXPECT_EQ(letters[0], "Γ");
  EXPECT_EQ(letters[3], "Α");
  EXPECT_EQ(utf8::Length("ΚΟΡΒΑΝΗ"), 7u);
  EXPECT_EQ(utf8::Letters("aΩ€😀").size(), 4u);
  EXPECT_TRUE(utf8::IsValid("ΑΒΓ abc"));
  // Covers a lead byte on its own, an overlong form, a surrogate, a value above U+10FFFF and a
  // continuation byte on its own.
  for (std::string bad : {"\xce", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"})
    EXPECT_FALSE(utf8::IsValid(bad));
  std::string s;
  // The four characters need one, two, three and four bytes, so each encoded length is written
  // once.
  for (char32_t cp : {U'A', U'Ω', U'€', U'😀'}) utf8::Append(s, cp);
  EXPECT_EQ(s, "AΩ€😀");
}

TEST(Utf8Test, NextReadsOneWellFormedCharacterOrNothing) {
  struct Case {
    std::string text;
    std::size_t length;  // 0: not one well-formed character
    char32_t cp;
  };
  const Case cases[] = {
      {"A", 1, U'A'},         {"Ω", 2, U'Ω'},         {"€", 3, U'€'},
      {"😀", 4, U'😀'},         {"\xce", 0, 0},         {"\xc0\x80", 0, 0},
      {"\xe0\x80\x80", 0, 0}, {"\xed\xa0\x80", 0, 0}, {"\xf4\x90\x80\x80", 0, 0},
      {"\x80", 0, 0},         {"\xce\x41", 0, 0},     {"\xff", 0, 0},
  };
  for (const Case& c : cases) {
    // A marker value that would show if a failed read wrote to the output.
    char32_t cp = U'?';
    EXPECT_EQ(utf8::Next(c.text, 0, cp), c.length) << c.text;
    EXPECT_EQ(cp, c.length ? c.cp : U'?') << "untouched when nothing is read: " << c.text;
  }
  char32_t cp = 0;
  // Offsets are in bytes. The first letter takes two, so the second starts at 2, and 4 is the end
  // of the text.
  EXPECT_EQ(utf8::Next("ΑΒ", 2, cp), 2u);
  EXPECT_EQ(cp, U'Β');
  EXPECT_EQ(utf8::Next("ΑΒ", 4, cp), 0u) << "past the end";
}

TEST(Utf8Test, DecodeShowsEachBadByteAsOneReplacement) {
  EXPECT_EQ(utf8::Decode("ΑbΓ😀"), U"ΑbΓ😀");
  EXPECT_EQ(utf8::Decode("a\xce"), U"a\uFFFD") << "a sequence cut short at the end";
  EXPECT_EQ(utf8::Decode("\xc0\x80z"), U"\uFFFD\uFFFDz") << "an overlong form is two bad bytes";
  EXPECT_EQ(utf8::Decode(""), U"");
}

TEST(Utf8Test, LengthsCountCharactersAndUtf16Units) {
  EXPECT_EQ(utf8::Length("aΩ€😀"), 4u);
  // The emoji lies outside the basic plane and needs a surrogate pair, so 1 + 1 + 1 + 2 = 5.
  EXPECT_EQ(utf8::Utf16Length("aΩ€😀"), 5u);
  EXPECT_EQ(utf8::Utf16Length("ΚΟΡΒΑΝΗ"), 7u);
  EXPECT_TRUE(utf8::IsContinuation('\x80'));
  // 0xce has its top bits set to 11, which marks a lead byte; continuation bytes begin with 10.
  EXPECT_FALSE(utf8::IsContinuation('\xce'));
  EXPECT_FALSE(utf8::IsContinuation('a'));
}

}  // namespace
