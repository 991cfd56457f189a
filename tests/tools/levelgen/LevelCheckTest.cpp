/*
 * Tests the level checker by feeding it levels with known faults and looking for part of the
 * expected message. A level object goes through Parse and then CheckLevel, both of which append to
 * one fault list; CheckAcross compares the levels of a whole vector, and CheckFileText takes the
 * text of a file. Most inputs are a good level with one thing changed, or bare word lists without
 * a grid. Such inputs often break further rules too, so the tests search the joined messages and
 * seldom count faults.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "LevelCheck.h"
#include "Rules.h"

using namespace levelgen;
using nlohmann::json;

namespace {

// Wheel ΠΟΛΥ: ΠΟΛΥ across the top, ΠΟΥ down from its first letter, ΥΠΟ down
// from its last one.
//   Π Ο Λ Υ
//   Ο . . Π
//   Υ . . Ο
json GoodLevel() {
    // all_words has the three placed words plus ΠΥΟ and ΠΛΟΥ, which is all the fixture's lexicon
    // can spell from Π, Ο, Λ, Υ; its other words need an Η. The last start gives its numbers as
    // strings on purpose: both spellings are accepted, as long as the whole string is a number.
    return json::parse(R"({
      "all_words": ["ΠΟΥ", "ΠΥΟ", "ΥΠΟ", "ΠΛΟΥ", "ΠΟΛΥ"],
      "grid": [["Π","Ο","Λ","Υ"], ["Ο",null,null,"Π"], ["Υ",null,null,"Ο"]],
      "words": [
        {"dir": "x", "word": "ΠΟΛΥ", "start": {"x": 0, "y": 0}},
        {"dir": "y", "word": "ΠΟΥ", "start": {"x": 0, "y": 0}},
        {"dir": "y", "word": "ΥΠΟ", "start": {"x": "3", "y": "0"}}
      ]})");
}

// Holds the lexicon and word lists the checkers point to. The letter after each lexicon word is
// its tier: A core, B common, C rare, x extra only. ΠΥΟ and ΠΛΟΥ are in the lexicon and also on
// the blocked and not-a-word lists, so a test chooses by the lists it passes whether they are
// faults.
class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::istringstream lexText(
            "# test lexicon\n"
            "ΠΟΛΥ A\nΠΟΥ A\nΥΠΟ A\nΠΥΟ x\nΠΛΟΥ x\n"
            "ΛΥΠΗ A\nΠΥΛΗ A\nΥΛΗ A\nΠΟΛΗ B\nΛΟΠΗ C\n");
        std::string error;
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a
        // half-read lexicon.
        ASSERT_TRUE(lex.Read(lexText, error)) << error;
        std::istringstream b("ΠΥΟ # pretend this one is vulgar\n"), n("ΠΛΟΥ\n"), g("");
        ASSERT_TRUE(ReadWordList(b, blocked, error)) << error;
        ASSERT_TRUE(ReadWordList(n, notWords, error)) << error;
        ASSERT_TRUE(ReadWordList(g, noGrid, error)) << error;
    }

    // Faults of one level object checked as level `number`.
    std::vector<Fault> Check(const json& obj, int number = 7) {
        // The empty list stands in for both the blocked words and the non-words; with the real
        // ones the good level would have faults for ΠΥΟ and ΠΛΟΥ.
        LevelChecker checker({&lex, &empty, &empty, &noGrid});
        std::vector<Fault> faults;
        auto level = checker.Parse(obj, number, faults);
        // Parse gives no level when the JSON has the wrong shape, and then its own faults are the
        // whole answer.
        if (level) checker.CheckLevel(*level, number, faults);
        return faults;
    }

    static std::string All(const std::vector<Fault>& faults) {
        std::string s;
        for (const auto& f : faults) s += FormatFault(f) + "\n";
        return s;
    }

    Lexicon lex;
    WordList blocked, notWords, noGrid, empty;
};

// The baseline for the broken cases below: their faults come from the change only because the
// unchanged level has none.
TEST_F(LevelCheckTest, AGoodLevelHasNoFault) {
    auto faults = Check(GoodLevel());
    EXPECT_TRUE(faults.empty()) << All(faults);
}

// The lambdas capture nothing, so they fit a plain function pointer; each one changes its own copy
// of the good level in place.
struct Broken {
    const char* name;
    void (*mutate)(json&);
    const char* expected;  // part of the fault message
};

// Each change aims at one rule but may set off others. Moving ΥΠΟ to y 1 needs rows 1 to 3 where
// the grid ends at row 2. ΟΠΥ can be spelled from the wheel but is not in the lexicon, while ΥΛΗ
// is in the lexicon but needs an Η the wheel lacks. The Λ at row 1, column 1 touches the Ο on its
// left and the Ο above it, making two-letter runs that are no placed word.
const Broken kBroken[] = {
    {"letter differs from its cell", [](json& j) { j["grid"][2][3] = "Α"; }, "differs from its grid cell"},
    {"word over an empty cell", [](json& j) { j["grid"][1][0] = nullptr; }, "lies on a cell without a letter"},
    {"stray letter makes a run that is no word", [](json& j) { j["grid"][1][1] = "Λ"; }, "is not one placed word"},
    {"letter cell of no word", [](json& j) { j["grid"][2][1] = "Λ"; }, "belongs to no word"},
    {"word outside the grid", [](json& j) { j["words"][2]["start"]["y"] = 1; }, "runs outside the grid"},
    {"placed word twice", [](json& j) { j["words"][2] = j["words"][1]; }, "occurs twice"},
    {"extra missing", [](json& j) { j["all_words"].erase(1); }, "lacks ΠΥΟ"},
    {"grid word missing from all_words", [](json& j) { j["all_words"].erase(0); }, "ΠΟΥ is missing from \"all_words\""},
    {"word not accepted", [](json& j) { j["all_words"].push_back("ΟΠΥ"); }, "ΟΠΥ, which is not an accepted word"},
    {"word the wheel cannot spell", [](json& j) { j["all_words"].push_back("ΥΛΗ"); }, "which the wheel cannot spell"},
    {"all_words lists a word twice", [](json& j) { j["all_words"].push_back("ΠΟΥ"); }, "lists ΠΟΥ twice"},
    {"Latin look-alike", [](json& j) { j["all_words"][0] = "\xCE\xA0OY"; }, "characters outside"},
    {"lower-case letter", [](json& j) { j["grid"][0][0] = "π"; }, "neither null nor one letter"},
    {"two letters in a cell", [](json& j) { j["grid"][0][0] = "ΠΟ"; }, "neither null nor one letter"},
    {"ragged grid", [](json& j) { j["grid"][1].erase(3); }, "different length"},
    {"bad direction", [](json& j) { j["words"][0]["dir"] = "z"; }, "\"dir\" other than"},
    {"start not a number", [](json& j) { j["words"][0]["start"]["x"] = "1a"; }, "not a non-negative integer"},
    {"negative start", [](json& j) { j["words"][0]["start"]["x"] = -1; }, "not a non-negative integer"},
    {"no words key", [](json& j) { j.erase("words"); }, "\"words\" missing"},
    {"not an object", [](json& j) { j = json::array(); }, "not a JSON object"},
};

TEST_F(LevelCheckTest, EveryBrokenRuleIsReportedWithItsLevel) {
    for (const auto& b : kBroken) {
        json j = GoodLevel();
        b.mutate(j);
        auto faults = Check(j, 123);
        ASSERT_FALSE(faults.empty()) << b.name;
        EXPECT_NE(All(faults).find(b.expected), std::string::npos) << b.name << ":\n" << All(faults);
        for (const auto& f : faults) EXPECT_EQ(f.level, 123) << b.name;
        // A hundred levels go into a file and files count from 1, so level 123 is in file 123 /
        // 100 + 1 = 2 at position 123 % 100 = 23.
        EXPECT_NE(All(faults).find("level 123 (Data/2 #23)"), std::string::npos) << b.name;
    }
}

TEST_F(LevelCheckTest, GridWordsMustBeCommonEnoughForTheirLevel) {
    // ΠΟΛΗ is common, ΛΟΠΗ rare, ΠΥΟ an extra only (tiers come from the lexicon).
    // The word is placed after the core wheel word ΛΥΠΗ, or alone as the wheel word.
    LevelChecker checker({&lex, &empty, &empty, &noGrid});
    struct Case {
        const char* word;
        bool wheel;
        int number;
        const char* expected;  // nullptr: no tier fault
    };
    // The level numbers sit on both sides of each limit: a common word is a fault at
    // kCoreOnlyBelow - 1 and fine at kCoreOnlyBelow. A rare word is allowed from kNoRareBelow on,
    // but not as the wheel word.
    for (const Case& c : std::initializer_list<Case>{{"ΠΟΛΗ", false, kCoreOnlyBelow - 1, "ΠΟΛΗ is not a core word"},
                                                     {"ΠΟΛΗ", false, kCoreOnlyBelow, nullptr},
                                                     {"ΠΟΛΗ", true, kCoreOnlyBelow, nullptr},
                                                     {"ΛΟΠΗ", false, kNoRareBelow - 1, "ΛΟΠΗ is a rare word"},
                                                     {"ΛΟΠΗ", false, kNoRareBelow, nullptr},
                                                     {"ΛΟΠΗ", true, kNoRareBelow, "the wheel word ΛΟΠΗ is a rare word"},
                                                     {"ΠΥΟ", false, kNoRareBelow, "ΠΥΟ is not a common word"}}) {
        Level l;
        // The checker takes words[0] as the wheel word, so putting ΛΥΠΗ first turns the tested
        // word into an ordinary grid word.
        if (!c.wheel) l.words.push_back({*ToIndices("ΛΥΠΗ"), true, 0, 0});
        l.words.push_back({*ToIndices(c.word), true, 0, 1});
        std::vector<Fault> faults;
        checker.CheckLevel(l, c.number, faults);
        const std::string all = All(faults);
        if (c.expected) {
            EXPECT_NE(all.find(c.expected), std::string::npos) << c.word << " at " << c.number << ":\n" << all;
        } else {
            // These levels have no grid and no all_words, so other faults are expected; only the
            // wording of the tier rules must be absent.
            for (const char* tierFault : {"core word", "rare word", "common word"})
                EXPECT_EQ(all.find(tierFault), std::string::npos) << c.word << " at " << c.number << ":\n" << all;
        }
    }
}

TEST_F(LevelCheckTest, BlockedAndElidedFormsAreNeverAccepted) {
    // The same level passes in AGoodLevelHasNoFault. Only the two lists differ here, which shows
    // that they win over the lexicon, where both words are still entries.
    LevelChecker checker({&lex, &blocked, &notWords, &noGrid});
    std::vector<Fault> faults;
    auto level = checker.Parse(GoodLevel(), 9, faults);
    ASSERT_TRUE(level);
    checker.CheckLevel(*level, 9, faults);
    const std::string all = All(faults);
    EXPECT_NE(all.find("blocklisted word ΠΥΟ"), std::string::npos) << all;
    EXPECT_NE(all.find("elided form or abbreviation ΠΛΟΥ"), std::string::npos) << all;
}

TEST_F(LevelCheckTest, TutorialLevelsHaveThreeLettersAndTwoWords) {
    // The good level breaks both halves of the rule: its wheel has four letters and it places
    // three words.
    auto faults = Check(GoodLevel(), 1);
    EXPECT_NE(All(faults).find("tutorial level must have 3 letters and 2 words"), std::string::npos) << All(faults);
}

TEST_F(LevelCheckTest, WheelsAreUniqueAndGridWordsAreNotOverused) {
    LevelChecker checker({&lex, &empty, &empty, &noGrid});
    std::vector<Fault> faults;
    auto level = checker.Parse(GoodLevel(), 5, faults);
    ASSERT_TRUE(level);
    // CheckAcross numbers levels by their place in the vector, so these two are levels 0 and 1
    // although both were parsed as level 5.
    std::vector<std::optional<Level>> levels(2, level);
    checker.CheckAcross(levels, faults);
    EXPECT_NE(All(faults).find("level 1 (Data/1 #1): same wheel as level 0"), std::string::npos) << All(faults);

    // ΠΟΥ in one more level than allowed: the fault names the first level over the cap.
    faults.clear();
    const int cap = MaxGridUses(3);
    // Levels 0 to cap - 1 use up the allowance, so the one at index cap is the first over it.
    std::vector<std::optional<Level>> many(cap + 1);
    for (int i = 0; i <= cap; ++i) {
        // The second word is built from letter indices, one per character: i % 24 once, then i /
        // 24 three times. Level 24 gets 0,1,1,1 and level 25 gets 1,1,1,1, so ΠΟΥ is the only word
        // the levels share.
        Level l;
        l.words = {{*ToIndices("ΠΟΥ"), true, 0, 0}, {std::string(1, static_cast<char>(i % 24)) + std::string(3, static_cast<char>(i / 24)), true, 0, 1}};
        many[i] = l;
    }
    checker.CheckAcross(many, faults);
    const std::string all = All(faults);
    // The space after the number keeps a longer number that starts with the same digits from
    // matching.
    EXPECT_NE(all.find("level " + std::to_string(cap) + " "), std::string::npos) << all;
    EXPECT_NE(all.find("ΠΟΥ is used in " + std::to_string(cap + 1) + " levels"), std::string::npos) << all;
}

// Makes a level for the rules that look at words alone: the first word is the wheel word, and all
// lie across, one to a row, with no grid or all_words. Geometry faults from such a level mean
// nothing.
Level Words(std::initializer_list<const char*> words) {
    Level l;
    int row = 0;
    for (const char* w : words) l.words.push_back({*ToIndices(w), true, 0, row++});
    return l;
}

TEST_F(LevelCheckTest, FormAndHandListRulesOnEachGridWord) {
    // The form rules look for related words in the lexicon, so this one has them side by side:
    // ΛΥΚΕ is a vocative because ΛΥΚΟΣ is there, while ΠΙΝΕ is left alone because there is no
    // ΠΙΝΟΣ.
    Lexicon forms;
    std::istringstream text(
        "ΟΛΗ A\nΟΛΗΝ A\nΜΗΝ A\nΦΙΛΟΣ A\nΦΙΛΕ A\nΠΙΝΕ A\nΜΑΘΟΣ A\nΜΑΘΕ A\n"
        "ΚΑΛΩΝ A\nΚΛΩΝΑ A\nΠΟΥ A\nΥΠΟ A\nΠΟΛΗ A\nΠΟΛΥ A\nΛΟΙΠΟ A\nΛΟΙΠΟΝ A\n"
        "ΜΙΑ A\nΜΙΑΣ A\nΜΙΑΝ A\nΜΗΝΑΣ A\nΜΗΝΑ A\nΜΗΝΕΣ A\nΜΗΝΟΣ A\nΠΟΛΛΟΙΣ A\nΛΥΚΟΣ A\nΛΥΚΕ A\n");
    std::string error;
    ASSERT_TRUE(forms.Read(text, error)) << error;
    WordList shortWords, everyday;
    for (const char* w : {"ΠΟΥ", "ΜΗΝ", "ΟΛΗ"}) shortWords.words.insert(*ToIndices(w));
    for (const char* w : {"ΠΟΛΥ", "ΜΑΘΕ", "ΛΟΙΠΟΝ", "ΦΙΛΕ"}) everyday.words.insert(*ToIndices(w));
    // The fifth and sixth lists turn on the hand-list rules. The other tests leave them out, which
    // is why the good level may use ΥΠΟ without its being on a short-word list.
    LevelChecker checker({&forms, &empty, &empty, &empty, &shortWords, &everyday});
    struct Case {
        Level level;
        int number;
        const char* rule;  // part of the rule's fault message
        bool breaks;
    } cases[] = {
        {Words({"ΥΠΟ"}), 150, "three-letter word off the short-word list", true},
        {Words({"ΠΟΥ"}), 150, "three-letter word off the short-word list", false},
        {Words({"ΠΟΛΗ"}), kHandListsBelow - 1, "on neither hand-kept list", true},
        {Words({"ΠΟΛΗ"}), kHandListsBelow, "on neither hand-kept list", false},
        {Words({"ΠΟΛΥ"}), kHandListsBelow - 1, "on neither hand-kept list", false},
        {Words({"ΟΛΗΝ"}), 150, "ΟΛΗΝ is an old accusative in -N", true},
        {Words({"ΜΗΝ"}), 150, "old accusative", false},     // no ΜΗ of three letters or more
        {Words({"ΛΟΙΠΟΝ"}), 150, "old accusative", false},  // hand-listed
        {Words({"ΜΙΑΝ"}), 150, "ΜΙΑΝ is an old accusative in -N", true},
        {Words({"ΜΗΝΟΣ"}), 150, "ΜΗΝΟΣ is an old genitive", true},
        {Words({"ΠΟΛΛΟΙΣ"}), 150, "ΠΟΛΛΟΙΣ is a dative", true},
        {Words({"ΛΥΚΕ"}), 150, "is the vocative of ΛΥΚΟΣ", true},
        {Words({"ΦΙΛΕ"}), 150, "vocative", false},  // an everyday call, hand-listed
        {Words({"ΠΙΝΕ"}), 150, "vocative", false},
        {Words({"ΜΑΘΕ"}), 150, "vocative", false},  // a verb, hand-listed
        {Words({"ΚΑΛΩΝ"}), 150, "the wheel word ΚΑΛΩΝ is a genitive plural", true},
        {Words({"ΚΛΩΝΑ", "ΚΑΛΩΝ"}), 150, "genitive plural", false},  // fine as any other grid word
    };
    for (const Case& c : cases) {
        std::vector<Fault> faults;
        checker.CheckLevel(c.level, c.number, faults);
        const std::string all = All(faults);
        // Comparing the two booleans checks both directions: a rule that stays silent when broken
        // fails the test, and so does one that fires on a word it should leave alone.
        EXPECT_EQ(all.find(c.rule) != std::string::npos, c.breaks)
            << FromIndices(c.level.words.back().word) << " at " << c.number << ":\n" << all;
    }
}

TEST_F(LevelCheckTest, RepetitionRulesAcrossLevels) {
    LevelChecker checker({&lex, &empty, &empty, &noGrid});
    // The limits differ at the edge. A repeat exactly kReuseGap levels later is still a fault and
    // one more level clears it, while the same letters are fine again at exactly kSameLettersGap.
    // The whole-grid rule has no such gap, and its fault goes to the later level whichever of the
    // two grids contains the other.
    struct Case {
        const char* name;
        std::vector<std::pair<int, Level>> levels;
        const char* rule;
        bool breaks;
    } cases[] = {
        {"three-letter word within the gap", {{0, Words({"ΛΥΠΗ", "ΠΟΥ"})}, {kReuseGap, Words({"ΠΟΛΥ", "ΠΟΥ"})}},
         "level 30 (Data/1 #30): three-letter grid word ΠΟΥ again 30 levels after level 0", true},
        {"three-letter word past the gap", {{0, Words({"ΛΥΠΗ", "ΠΟΥ"})}, {kReuseGap + 1, Words({"ΠΟΛΥ", "ΠΟΥ"})}},
         "three-letter grid word", false},
        {"pair within the gap", {{0, Words({"ΚΑΛΟΣ", "ΛΑΟΣ"})}, {kReuseGap, Words({"ΣΚΑΛΟΙ", "ΚΑΛΟΣ", "ΛΑΟΣ"})}},
         "grid words ΚΑΛΟΣ and ΛΑΟΣ together again 30 levels after level 0", true},
        {"pair past the gap", {{0, Words({"ΚΑΛΟΣ", "ΛΑΟΣ"})}, {kReuseGap + 1, Words({"ΣΚΑΛΟΙ", "ΚΑΛΟΣ", "ΛΑΟΣ"})}},
         "together again", false},
        {"whole grid in a later level", {{0, Words({"ΛΥΠΗ", "ΠΥΛΗ"})}, {500, Words({"ΛΥΠΗΣ", "ΛΥΠΗ", "ΠΥΛΗ"})}},
         "level 500 (Data/6 #0): the whole grid of level 0 appears in level 500", true},
        {"whole grid in an earlier level", {{0, Words({"ΛΥΠΗΣ", "ΛΥΠΗ", "ΠΥΛΗ"})}, {500, Words({"ΠΥΛΗ", "ΛΥΠΗ"})}},
         "level 500 (Data/6 #0): the whole grid of level 500 appears in level 0", true},
        {"grids that share a word", {{0, Words({"ΛΥΠΗ", "ΠΥΛΗ"})}, {500, Words({"ΛΥΠΗΣ", "ΛΥΠΗ", "ΥΛΗ"})}},
         "the whole grid", false},
        {"same letters within the gap", {{0, Words({"ΛΥΠΗ"})}, {kSameLettersGap - 1, Words({"ΠΥΛΗ"})}},
         "level 99 (Data/1 #99): the same letters as the wheel of level 0, 99 levels before", true},
        {"same letters past the gap", {{0, Words({"ΛΥΠΗ"})}, {kSameLettersGap, Words({"ΠΥΛΗ"})}},
         "the same letters", false},
    };
    for (const Case& c : cases) {
        // The slots between the few levels of a case stay empty, and CheckAcross passes over them;
        // distance is counted in slots, not in levels present.
        std::vector<std::optional<Level>> levels(600);
        for (const auto& [n, l] : c.levels) levels[n] = l;
        std::vector<Fault> faults;
        checker.CheckAcross(levels, faults);
        const std::string all = All(faults);
        // The pair cases also repeat the whole grid of level 0, so the one past the gap still has
        // a fault, only not the one searched for.
        EXPECT_EQ(all.find(c.rule) != std::string::npos, c.breaks) << c.name << ":\n" << all;
    }
}

TEST_F(LevelCheckTest, FilesMustHoldAJsonArrayOfTheRightSize) {
    LevelChecker checker({&lex, &empty, &empty, &noGrid});
    // CheckFileText stores levels by their number in the whole game, so the vector needs a slot
    // for every level even when one file is read.
    std::vector<std::optional<Level>> levels(kLevelCount);
    std::vector<Fault> faults;
    checker.CheckFileText("not json", 3, levels, faults);
    // Text that cannot be parsed gives this single fault, which names the file and no level.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(FormatFault(faults[0]), "Data/3: deciphered text is not a JSON array");

    faults.clear();
    json arr = json::array({GoodLevel()});
    // The last file is shorter than the others: 24 levels after 29 full files of 100.
    checker.CheckFileText(arr.dump(), kFileCount, levels, faults);
    EXPECT_NE(All(faults).find("Data/30: holds 1 levels, expected 24"), std::string::npos) << All(faults);
    // A wrong count is reported but does not stop the reading: the level that is there still lands
    // in its slot, (30 - 1) * 100.
    ASSERT_TRUE(levels[(kFileCount - 1) * kLevelsPerFile]);  // element 0 of file 30 is level 2900
}

}  // namespace
