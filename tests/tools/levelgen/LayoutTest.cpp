/*
 * Checks the code that places a wheel's words on a grid and writes the result as JSON. Word sets
 * go through LayOut and BuildGrid and then to LevelChecker, so the geometry is judged by the
 * checker's own rules and not by a second copy of them here. A layout depends on the words and on
 * the state of the Rng handed in, which is why the tests seed a new one for each layout.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Layout.h"
#include "LevelCheck.h"
#include "Rules.h"

using namespace levelgen;

namespace {

// Word sets of one wheel each, as a generated level would have them.
const std::vector<std::vector<const char*>> kSets = {
    {"ΠΟΛΥ", "ΠΟΥ", "ΥΠΟ"},
    {"ΑΡΧΗ", "ΧΗΡΑ", "ΧΑΡΗ", "ΗΡΑ"},
    {"ΣΤΟΜΑ", "ΑΤΜΟΣ", "ΣΤΟΑ", "ΜΑΣ", "ΣΤΟ", "ΤΟΣ"},
    {"ΠΛΗΚΤΡΑ", "ΚΑΛΠΗ", "ΠΛΑΤΗ", "ΗΠΑΡ", "ΚΑΛΗ", "ΠΑΛΗ", "ΑΛΚΗ", "ΡΑΠΤΗ", "ΑΛΤΗ", "ΠΗΡΑ", "ΚΡΑΤΗ"},
    {"ΣΤΟΛΙΔΙ", "ΔΙΟΤΙ", "ΙΔΙΟΣ", "ΣΤΙΛ", "ΛΙΤΟ", "ΙΣΤΙΟ", "ΣΙΛΟ", "ΙΔΙΟ", "ΛΙΤΟΙ", "ΙΣΤΟΙ", "ΛΙΤΟΣ"},
};

// The lexicon holds just the words of the set, all at tier A, so a fault points at the placement
// and not at the choice of words.
TEST(Layout, EveryLayoutKeepsTheGeometryRules) {
    for (const auto& set : kSets) {
        std::vector<std::string> words;
        std::ostringstream lexText;
        for (const char* w : set) {
            words.push_back(*ToIndices(w));
            lexText << w << " A\n";
        }
        Lexicon lex;
        std::istringstream in(lexText.str());
        std::string error;
        ASSERT_TRUE(lex.Read(in, error)) << error;
        WordList none;
        LevelChecker checker({&lex, &none, &none, &none});
        int laidOut = 0;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            Rng rng(seed);
            auto placed = LayOut(words, rng, 8);
            // Small sets always fit; eleven words in 9 x 10 need a lucky order.
            if (set.size() <= 6) {
                EXPECT_TRUE(placed) << set[0] << " seed " << seed;
            }
            if (!placed) continue;
            ++laidOut;
            Level level;
            level.words = *placed;
            EXPECT_EQ(level.words[0].word, words[0]) << "the wheel word stays first";
            // The checker wants every lexicon word the wheel can spell listed here, so the list
            // comes from the lexicon, not from the set.
            for (const LexEntry* e : lex.Spellable(words[0])) level.allWords.push_back(e->word);
            BuildGrid(level);
            std::vector<Fault> faults;
            checker.CheckLevel(level, 500, faults);
            std::string all;
            for (const auto& f : faults) all += FormatFault(f) + "\n";
            EXPECT_TRUE(faults.empty()) << set[0] << " seed " << seed << ":\n" << all;
        }
        // Seeds without a layout are skipped above, so a set that never fits would otherwise pass
        // unchecked.
        EXPECT_GT(laidOut, 0) << set[0];
    }
}

TEST(Layout, SameSeedSameLayoutAndJson) {
    std::vector<std::string> words;
    for (const char* w : kSets[3]) words.push_back(*ToIndices(w));
    auto make = [&](std::uint64_t seed) {
        Rng rng(seed);
        Level level;
        auto placed = LayOut(words, rng, 64);
        if (!placed) return std::string("no layout");
        level.words = *placed;
        level.allWords = words;
        BuildGrid(level);
        return LevelJson(level);
    };
    const std::string first = make(42);
    // Two failed layouts would compare equal as well, so there must be a layout before the next
    // comparison means anything.
    EXPECT_NE(first, "no layout");
    EXPECT_EQ(first, make(42));
}

TEST(Layout, WordsThatShareNoLetterCannotBeLaidOut) {
    Rng rng(1);
    EXPECT_FALSE(LayOut({*ToIndices("ΠΟΥ"), *ToIndices("ΚΑΙ")}, rng, 4));
}

TEST(Layout, LevelJsonHasTheFileFormat) {
    Level level;
    level.words = {{*ToIndices("ΠΟΥ"), true, 0, 1}, {*ToIndices("ΥΠΟ"), false, 0, 0}};
    level.allWords = {*ToIndices("ΠΟΥ"), *ToIndices("ΥΠΟ")};
    // ΥΠΟ runs down column 0 and ΠΟΥ across row 1, sharing the Π at x 0, y 1; the cells of neither
    // word come out as null.
    BuildGrid(level);
    EXPECT_EQ(LevelJson(level),
              "{\"all_words\":[\"ΠΟΥ\",\"ΥΠΟ\"],\"grid\":[[\"Υ\",null,null],[\"Π\",\"Ο\",\"Υ\"],[\"Ο\",null,null]],"
              "\"words\":[{\"dir\":\"x\",\"word\":\"ΠΟΥ\",\"start\":{\"x\":0,\"y\":1}},"
              "{\"dir\":\"y\",\"word\":\"ΥΠΟ\",\"start\":{\"x\":0,\"y\":0}}]}");
}

}  // namespace
