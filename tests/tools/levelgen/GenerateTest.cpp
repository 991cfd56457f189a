#include <gtest/gtest.h>

#include <cstdlib>

#include "Generate.h"
#include "Rules.h"

using namespace levelgen;

namespace {

std::string W(const char* utf8) { return *ToIndices(utf8); }

TEST(BuildLexicon, TiersFollowTheSourcesAndTheLists) {
    Sources src;
    auto valid = [&](const char* w, bool web, int dicts) {
        src.valid.insert(W(w));
        if (web) src.web.insert(W(w));
        if (dicts) src.dictCount[W(w)] = dicts;
    };
    valid("ΠΟΥ", true, 16);      // web + dictionary: core
    valid("ΜΙΑ", true, 0);       // web only: common
    valid("ΔΙΑΒΑΖΩ", false, 12);  // many dictionaries: common
    valid("ΑΘΟΛΟΣ", false, 4);   // a few dictionaries: rare
    valid("ΑΨΕ", false, 1);      // one dictionary: extra only
    valid("ΚΑΤ", true, 5);       // elided form: dropped
    valid("ΚΛΠ", true, 0);       // no vowel: dropped
    valid("ΓΑΜΩ", true, 7);      // blocklisted: dropped
    valid("ΣΕΞ", true, 12);      // kept out of the grid: extra
    valid("ΣΤΟΚ", true, 0);      // loanword ending, no dictionary: extra
    valid("ΡΟΚ", true, 16);      // loanword a dictionary carries: core
    valid("ΠΟΛΕΩΣ", true, 0);    // old genitive: extra
    valid("ΕΩΣ", true, 0);       // too short to be such a genitive: common
    valid("ΝΑ", true, 16);       // two letters: not a word of the game
    valid("ΑΝΑΚΑΤΕΥΩ", true, 16);  // longer than any wheel
    WordList blocked, notWords, noGrid;
    blocked.words.insert(W("ΓΑΜΩ"));
    notWords.words.insert(W("ΚΑΤ"));
    noGrid.words.insert(W("ΣΕΞ"));
    Lexicon lex = BuildLexicon(src, {&blocked, &notWords, &noGrid});

    struct Case {
        const char* word;
        std::optional<Tier> tier;  // nothing: not in the lexicon
    } cases[] = {{"ΠΟΥ", Tier::Core},      {"ΜΙΑ", Tier::Common},   {"ΔΙΑΒΑΖΩ", Tier::Common}, {"ΑΘΟΛΟΣ", Tier::Rare},
                 {"ΑΨΕ", Tier::Extra},     {"ΚΑΤ", std::nullopt},   {"ΚΛΠ", std::nullopt},     {"ΓΑΜΩ", std::nullopt},
                 {"ΣΕΞ", Tier::Extra},     {"ΣΤΟΚ", Tier::Extra},   {"ΡΟΚ", Tier::Core},       {"ΠΟΛΕΩΣ", Tier::Extra},
                 {"ΕΩΣ", Tier::Common},    {"ΝΑ", std::nullopt},    {"ΑΝΑΚΑΤΕΥΩ", std::nullopt}};
    for (const Case& c : cases) {
        const LexEntry* e = lex.Find(W(c.word));
        if (!c.tier) {
            EXPECT_EQ(e, nullptr) << c.word;
        } else {
            ASSERT_NE(e, nullptr) << c.word;
            EXPECT_EQ(e->tier, *c.tier) << c.word;
        }
    }
    // Every core word ranks above every other grid word.
    EXPECT_GT(lex.Find(W("ΠΟΥ"))->score, lex.Find(W("ΔΙΑΒΑΖΩ"))->score);
    EXPECT_GT(lex.Find(W("ΔΙΑΒΑΖΩ"))->score, lex.Find(W("ΜΙΑ"))->score);
    EXPECT_GT(lex.Find(W("ΜΙΑ"))->score, lex.Find(W("ΑΘΟΛΟΣ"))->score);
}

TEST(Curve, RisesSmoothlyFromTheTutorialToElevenWords) {
    const auto curve = Curve();
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(kLevelCount));
    for (int n = 0; n < kTutorialLevels; ++n) {
        EXPECT_EQ(curve[n].letters, 3);
        EXPECT_EQ(curve[n].words, 2);
    }
    for (int n = kTutorialLevels; n < 60; ++n) {
        EXPECT_EQ(curve[n].letters, 4) << n;
        EXPECT_EQ(curve[n].words, 3) << n;
    }
    EXPECT_EQ(curve.back().letters, 7);
    EXPECT_EQ(curve.back().words, 11);
    int breathers = 0;
    double previousMean = 0;
    for (int h = 0; h < kLevelCount; h += 100) {
        double sum = 0;
        int count = 0;
        for (int n = h; n < std::min(h + 100, kLevelCount); ++n, ++count) {
            sum += curve[n].words;
            EXPECT_GE(curve[n].letters, 3);
            EXPECT_LE(curve[n].letters, kMaxWheel);
            EXPECT_LE(curve[n].words, 11);
            if (n > kTutorialLevels && curve[n].words < curve[n - 1].words - 1) ++breathers;
        }
        // Each hundred is about as hard as the one before or harder, never by a leap.
        const double mean = sum / count;
        EXPECT_GE(mean, previousMean - 0.1) << "hundred from " << h;
        if (h > 0) {
            EXPECT_LE(mean - previousMean, 1.0) << "hundred from " << h;
        }
        previousMean = mean;
    }
    EXPECT_GT(breathers, 100);  // easier levels mixed in now and then
}

}  // namespace
