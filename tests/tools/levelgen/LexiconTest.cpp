/*
 * Checks Greek letter conversion, the lexicon's sub-word search, its text form and the word-list
 * reader on small inline data. Words are held as strings of letter indices, so W converts each
 * literal first and FromIndices turns results back for readable failures. A lexicon is filled with
 * Add and closed with Finish before it is searched or written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Lexicon.h"

using namespace levelgen;

namespace {

// Dereferences the result unchecked, so the literal must hold Greek capitals only.
std::string W(const char* utf8) { return *ToIndices(utf8); }

TEST(Greek, OnlyTheTwentyFourCapitalsAreLetters) {
    EXPECT_EQ(FromIndices(W("ΑΒΓΩ")), "ΑΒΓΩ");
    // The bytes CE A2 are U+03A2, the unassigned gap between Ρ and Σ, and the lone CE is a cut-off
    // two-byte sequence.
    for (const char* bad : {"ΑΒa", "\xCE\xA2", "ά", "σ", "ς", "A", "Α1", "Α'", "Α.", "Α Β", "\xCE"}) {
        EXPECT_FALSE(ToIndices(bad)) << bad;
    }
    EXPECT_TRUE(HasVowel(W("ΚΑΤ")));
    EXPECT_FALSE(HasVowel(W("ΚΛΠ")));
}

TEST(Lexicon, SpellableMatchesAnExhaustiveSearch) {
    // Repeated letters are the tricky part: ΑΓΑΠΗ holds two Α, so ΑΓΑ fits and ΑΑΑ does not.
    Lexicon lex;
    const char* words[] = {"ΑΓΑ", "ΑΑΑ", "ΑΓΑΠΗ", "ΠΗΓΑ", "ΓΑΠ", "ΑΠΑ", "ΑΓΑΠΑ", "ΗΠΑ", "ΓΗΠΑ", "ΠΑΠΑ", "ΑΓΗ", "ΗΓΑ"};
    for (const char* w : words) lex.Add(W(w), Tier::Extra, 0);
    lex.Finish();
    for (const char* wheel : {"ΑΓΑΠΗ", "ΠΑΠΑ", "ΗΓΑ", "ΑΑΑΓ"}) {
        std::vector<std::string> got, want;
        for (const LexEntry* e : lex.Spellable(W(wheel))) got.push_back(FromIndices(e->word));
        for (const auto& e : lex.Entries())
            if (Fits(CountLetters(e.word), CountLetters(W(wheel)))) want.push_back(FromIndices(e.word));
        // The comparison is ordered, so Spellable must also return its words in the order of
        // Entries().
        EXPECT_EQ(got, want) << wheel;
    }
}

TEST(Lexicon, WrittenTextReadsBackAndDamageIsReported) {
    Lexicon lex;
    lex.Add(W("ΠΟΥ"), Tier::Core, 40);
    lex.Add(W("ΠΥΟ"), Tier::Extra, 0);
    lex.Add(W("ΟΠΑ"), Tier::Rare, 4);
    lex.Finish();
    std::ostringstream out;
    lex.Write(out);
    Lexicon back;
    std::istringstream in(out.str());
    std::string error;
    ASSERT_TRUE(back.Read(in, error)) << error;
    ASSERT_EQ(back.Entries().size(), 3u);
    EXPECT_EQ(back.Find(W("ΟΠΑ"))->tier, Tier::Rare);
    EXPECT_EQ(back.Find(W("ΠΟΥ"))->tier, Tier::Core);
    // ΥΠΟ has the same letters as ΠΟΥ and ΠΥΟ, so Find must compare the word itself, not its
    // sorted letters.
    EXPECT_EQ(back.Find(W("ΥΠΟ")), nullptr);

    for (const char* damaged : {"ΠΟΥ\n", "ΠΟΥ Z\n", "ΠΟΥ A 3\n", "ΠOΥ A\n", "ΠΟ A\n", "ΠΟΥΠΟΥΠΟ A\n"}) {
        Lexicon l;
        std::istringstream d(std::string("ΑΓΑ A\n") + damaged);
        std::string err;
        EXPECT_FALSE(l.Read(d, err)) << damaged;
        EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
}

TEST(WordList, CommentsAndBlanksAreSkippedAndBadLinesRejected) {
    WordList list;
    std::istringstream in("# heading\n\n  ΓΑΜΩ  # trailing note\nΧΕΣΩ\r\n");
    std::string error;
    ASSERT_TRUE(ReadWordList(in, list, error)) << error;
    EXPECT_EQ(list.words.size(), 2u);
    EXPECT_TRUE(list.Contains(W("ΓΑΜΩ")));
    EXPECT_FALSE(list.Contains(W("ΓΑΜΟΣ")));  // exact forms, not stems

    WordList bad;
    std::istringstream in2("ΓΑΜΩ\nγαμώ\n");
    EXPECT_FALSE(ReadWordList(in2, bad, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
