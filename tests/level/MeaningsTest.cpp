// The meanings file as the game reads it: a sound file, and every kind of damage refused whole.
#include <gtest/gtest.h>

#include <string>

#include "level/Meanings.h"

namespace {

// Tabs part the fields: the word, its accented form, the headword, then at most two glosses. The
// headword may be empty, as in the first entry. The 4 in the header counts the entries and leaves
// out the comment line. The two ΠΟΤΕ entries become two senses of one word, so 4 entries give a
// WordCount of 3.
const std::string kSound =
    "#QVMEANINGS 1 4\n"
    "# a comment\n"
    "ΘΑΛΑΣΣΑ\tθάλασσα\t\tsea\n"
    "ΘΑΛΑΣΣΕΣ\tθάλασσες\tθάλασσα\tsea\n"
    "ΠΟΤΕ\tπότε\t\twhen\n"
    "ΠΟΤΕ\tποτέ\t\tnever\tever\n";

TEST(MeaningsFile, SoundFileGivesEverySenseOfAWord) {
  std::string error;
  const auto m = Meanings::Parse(kSound, error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->WordCount(), 3u);
  const auto* pote = m->Find("ΠΟΤΕ");
  ASSERT_TRUE(pote);
  ASSERT_EQ(pote->size(), 2u);
  EXPECT_EQ((*pote)[1].accented, "ποτέ");
  EXPECT_EQ((*pote)[1].glosses, (std::vector<std::string>{"never", "ever"}));
  EXPECT_EQ(m->Find("ΘΑΛΑΣΣΕΣ")->front().lemma, "θάλασσα");
  EXPECT_EQ(m->Find("θάλασσα"), nullptr) << "words are looked up as the wheel spells them";
  EXPECT_EQ(m->Find("ΚΑΙ"), nullptr);
}

TEST(MeaningsFile, DamagedFileIsRefusedWithItsReason) {
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "no meanings header"},
      {"ΘΑΛΑΣΣΑ\tθάλασσα\t\tsea\n", "no meanings header"},
      {"#QVMEANINGS 1 x\n", "bad line count in the header"},
      {"#QVMEANINGS 1 \n", "bad line count in the header"},
      // Cut short: fewer lines than the header counts.
      {kSound.substr(0, kSound.rfind("ΠΟΤΕ\tποτέ")), "holds 3 of its 4 lines"},
      {kSound + "ΚΑΙ\tκαι\t\tand\n", "holds 5 of its 4 lines"},
      {"#QVMEANINGS 1 1\nθάλασσα\tθάλασσα\t\tsea\n", "line 2 is not WORD, accented form, headword, glosses"},
      {"#QVMEANINGS 1 1\nΘΑΛΑΣΣΑ sea\n", "line 2 is not WORD, accented form, headword, glosses"},
      {"#QVMEANINGS 1 1\nΘΑΛΑΣΣΑ\t\t\tsea\n", "line 2 is not WORD, accented form, headword, glosses"},
      {"#QVMEANINGS 1 1\nΚΑΙ\tκαι\t\ta\tb\tc\n", "line 2 is not WORD, accented form, headword, glosses"},
      {"#QVMEANINGS 1 1\nΚΑΙ\tκ\xFF\t\tand\n", "not UTF-8 text"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Meanings::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
  }
}

}  // namespace
