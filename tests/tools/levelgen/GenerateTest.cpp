#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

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

TEST(BuildLexicon, FormRulesAndHandListsDecideTheGridWords) {
    Sources src;
    auto valid = [&](const char* w, bool web, int dicts) {
        src.valid.insert(W(w));
        if (web) src.web.insert(W(w));
        if (dicts) src.dictCount[W(w)] = dicts;
    };
    valid("ΦΙΛΟΣ", true, 16);
    valid("ΦΙΛΕ", true, 16);  // vocative of a known word in -ΟΣ, but an everyday call: core
    valid("ΛΥΚΟΣ", true, 16);
    valid("ΛΥΚΕ", true, 3);  // vocative, not listed: extra
    valid("ΜΑΘΟΣ", false, 3);
    valid("ΜΑΘΕ", true, 12);    // a verb on the everyday list, though ΜΑΘΟΣ exists: core
    valid("ΠΙΝΕ", true, 12);    // no ΠΙΝΟΣ: core
    valid("ΟΛΗ", true, 16);
    valid("ΟΛΗΝ", true, 16);    // old accusative beside ΟΛΗ: extra
    valid("ΚΟΣΜΟ", true, 16);
    valid("ΚΟΣΜΟΝ", true, 16);  // the same in -ΟΝ: extra
    valid("ΛΟΙΠΟ", true, 16);
    valid("ΛΟΙΠΟΝ", true, 16);  // the same shape, but an everyday word on the list: core
    for (const char* w : {"ΜΙΑ", "ΜΙΑΣ", "ΜΙΑΝ"}) valid(w, true, 16);              // ΜΙΑΝ: old accusative, extra
    for (const char* w : {"ΜΗΝΑΣ", "ΜΗΝΑ", "ΜΗΝΕΣ", "ΜΗΝΟΣ"}) valid(w, true, 16);  // ΜΗΝΟΣ: old genitive, extra
    valid("ΠΟΛΛΟΙΣ", true, 16);                                                    // dative: extra
    valid("ΠΡΙΝ", true, 16);    // -ΙΝ, no rule: core
    valid("ΟΛΜΕ", true, 0);     // in web text only in capitals: an acronym, extra
    valid("ΒΕΡΑ", true, 16);    // in capitals only too, but on the everyday list: core
    valid("ΚΑΙ", true, 16);     // capitals and lower case: core
    valid("ΓΑΡ", true, 16);     // three letters, off the short-word list: extra (so is ΟΛΗ)
    valid("ΤΟΠΙ", false, 3);    // a rare word on the everyday list: core, ranked first
    src.webCapsOnly = {W("ΟΛΜΕ"), W("ΒΕΡΑ")};
    WordList none, shortWords, everyday, loans;
    shortWords.words.insert(W("ΚΑΙ"));
    // The hand-kept lists were read word by word: no form rule overrides them.
    for (const char* w : {"ΜΑΘΕ", "ΒΕΡΑ", "ΤΟΠΙ", "ΣΑΙΤ", "ΛΟΙΠΟΝ", "ΦΙΛΕ", "ΧΩΡΙΣΛΕΞΗ"}) everyday.words.insert(W(w));
    loans.words.insert(W("ΣΑΙΤ"));  // missing from the sources: added
    std::vector<std::string> notes;
    Lexicon lex = BuildLexicon(src, {&none, &none, &none, &shortWords, &everyday, &loans}, &notes);

    struct Case {
        const char* word;
        Tier tier;
    } cases[] = {{"ΦΙΛΟΣ", Tier::Core},  {"ΦΙΛΕ", Tier::Core},   {"ΛΥΚΕ", Tier::Extra},    {"ΜΑΘΕ", Tier::Core},
                 {"ΠΙΝΕ", Tier::Core},   {"ΟΛΗ", Tier::Extra},   {"ΟΛΗΝ", Tier::Extra},    {"ΚΟΣΜΟΝ", Tier::Extra},
                 {"ΚΟΣΜΟ", Tier::Core},  {"ΛΟΙΠΟΝ", Tier::Core}, {"ΜΙΑΝ", Tier::Extra},    {"ΜΙΑΣ", Tier::Core},
                 {"ΜΗΝΟΣ", Tier::Extra}, {"ΜΗΝΑΣ", Tier::Core},  {"ΠΟΛΛΟΙΣ", Tier::Extra}, {"ΠΡΙΝ", Tier::Core},
                 {"ΟΛΜΕ", Tier::Extra},  {"ΒΕΡΑ", Tier::Core},   {"ΚΑΙ", Tier::Core},      {"ΓΑΡ", Tier::Extra},
                 {"ΤΟΠΙ", Tier::Core},   {"ΣΑΙΤ", Tier::Core}};
    for (const Case& c : cases) {
        const LexEntry* e = lex.Find(W(c.word));
        ASSERT_NE(e, nullptr) << c.word;
        EXPECT_EQ(e->tier, c.tier) << c.word;
    }
    EXPECT_GT(lex.Find(W("ΤΟΠΙ"))->score, lex.Find(W("ΦΙΛΟΣ"))->score);
    // A hand-listed word that is no accepted word is named for the maintainer.
    std::string all;
    for (const auto& n : notes) all += n + "\n";
    EXPECT_NE(all.find("ΧΩΡΙΣΛΕΞΗ is not an accepted word"), std::string::npos) << all;
}

TEST(FormRules, LearnedFormsNeedTheModernFormsBesideThem) {
  // The accepted words of a small language; each case names what it is or
  // why it is left alone.
  std::set<std::string> accepted;
  for (const char* w : {"ΟΛΗ",   "ΟΛΗΣ",  "ΚΟΣΜΟ", "ΜΙΑ",   "ΜΙΑΣ",  "ΟΥΣΙΑ", "ΟΥΣΙΑΣ", "ΠΗΡΑ",   "ΠΗΡΑΣ",
                        "ΠΗΡΕ",  "ΜΗΝΑΣ", "ΜΗΝΑ",  "ΜΗΝΕΣ", "ΜΕΡΑΣ", "ΜΕΡΑ",  "ΜΕΡΕΣ",  "ΜΕΡΟΥΣ", "ΦΕΤΑ",
                        "ΦΕΤΑΣ", "ΦΕΤΕΣ", "ΝΟΜΑΣ", "ΝΟΜΑ",  "ΝΟΜΕΣ", "ΝΟΜΟΥ", "ΠΟΛΗ",   "ΠΟΛΙΣ"})
    accepted.insert(W(w));
  auto isAccepted = [&](std::string_view f) { return accepted.count(std::string(f)) != 0; };
  struct Case {
    const char* word;
    const char* what;  // nothing: a modern form
  } cases[] = {
      {"ΟΛΗΝ", "an old accusative in -N"},    // beside ΟΛΗ
      {"ΚΟΣΜΟΝ", "an old accusative in -N"},  // beside ΚΟΣΜΟ
      {"ΠΡΙΝ", nullptr},                      // no ΠΡΙ, nor ΠΡΗ and ΠΡΙΣ
      {"ΜΙΑΝ", "an old accusative in -N"},    // beside ΜΙΑ and ΜΙΑΣ
      {"ΟΥΣΙΑΝ", "an old accusative in -N"},
      {"ΠΗΡΑΝ", nullptr},                    // a past tense: ΠΗΡΕ beside it
      {"ΚΑΛΑΝ", nullptr},                    // no ΚΑΛΑ, ΚΑΛΑΣ
      {"ΠΟΛΙΝ", "an old accusative in -N"},  // beside ΠΟΛΗ and ΠΟΛΙΣ
      {"ΜΗΝΟΣ", "an old genitive"},          // beside ΜΗΝΑΣ, ΜΗΝΑ, ΜΗΝΕΣ
      {"ΜΕΡΟΣ", nullptr},                    // a noun of its own: ΜΕΡΟΥΣ
      {"ΝΟΜΟΣ", nullptr},                    // a noun of its own: ΝΟΜΟΥ
      {"ΦΕΤΟΣ", "an old genitive"},          // the shape alone: the everyday list keeps it
      {"ΠΟΛΛΟΙΣ", "a dative"},
      {"ΟΛΙΓΟΙΣ", "a dative"},
      {"ΤΟΙΣ", "a dative"},
      {"ΚΛΑΙΣ", nullptr},  // a verb in -ΑΙΣ
      {"ΛΟΓΟΣ", nullptr},
  };
  for (const Case& c : cases) {
    const char* what = form::LearnedForm(W(c.word), isAccepted);
    EXPECT_EQ(what ? std::string(what) : "", c.what ? std::string(c.what) : "") << c.word;
  }
}

// A lexicon with the tutorial words and one five-letter wheel.
Lexicon SmallLexicon(const std::vector<std::pair<const char*, int>>& wheelWords) {
    Lexicon lex;
    for (const char* w : {"ΠΟΥ", "ΥΠΟ", "ΕΝΑ", "ΝΕΑ"}) lex.Add(W(w), Tier::Core, 40);
    for (const auto& [w, score] : wheelWords) lex.Add(W(w), Tier::Core, score);
    lex.Finish();
    return lex;
}

TEST(GenerateLevels, TheWheelWordIsNeverAGenitivePlural) {
    // ΚΑΛΩΝ ranks above its anagram ΚΛΩΝΑ, but a player must never have to
    // find a genitive plural to clear the level.
    const std::vector<Target> curve = {{3, 2}, {3, 2}, {5, 3}};
    const Lexicon lex = SmallLexicon({{"ΚΑΛΩΝ", 44}, {"ΚΛΩΝΑ", 30}, {"ΚΑΛΩ", 40}, {"ΑΝΩ", 40}, {"ΚΑΝ", 40}});
    GenerationReport report;
    const auto levels = GenerateLevels(lex, 7, report, {}, curve);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(FromIndices(levels[1].words[0].word), "ΕΝΑ");
    EXPECT_EQ(FromIndices(levels[2].words[0].word), "ΚΛΩΝΑ");

    // With the genitive the only five-letter word there is no level to make.
    const Lexicon only = SmallLexicon({{"ΚΑΛΩΝ", 44}, {"ΚΑΛΩ", 40}, {"ΑΝΩ", 40}, {"ΚΑΝ", 40}});
    EXPECT_THROW(GenerateLevels(only, 7, report, {}, curve), std::runtime_error);
}

TEST(GenerateLevels, TheFirstLevelsAskOnlyForHandListedWords) {
    const std::vector<Target> curve = {{3, 2}, {3, 2}, {5, 3}};
    const Lexicon lex = SmallLexicon({{"ΚΛΩΝΑ", 30}, {"ΚΑΛΩ", 44}, {"ΑΝΩ", 40}, {"ΚΑΝ", 40}, {"ΩΚΑ", 40}});
    WordList shortWords, everyday;
    for (const char* w : {"ΠΟΥ", "ΥΠΟ", "ΕΝΑ", "ΝΕΑ", "ΑΝΩ", "ΚΑΝ"}) shortWords.words.insert(W(w));
    everyday.words.insert(W("ΚΛΩΝΑ"));
    GenerationReport report;
    const auto levels = GenerateLevels(lex, 7, report, {&shortWords, &everyday}, curve);
    ASSERT_EQ(levels.size(), 3u);
    std::vector<std::string> words;
    for (const auto& w : levels[2].words) words.push_back(FromIndices(w.word));
    std::sort(words.begin(), words.end());
    // ΚΑΛΩ and ΩΚΑ rank higher but are on neither list.
    EXPECT_EQ(words, (std::vector<std::string>{"ΑΝΩ", "ΚΑΝ", "ΚΛΩΝΑ"}));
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
