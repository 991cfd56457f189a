// The meanings the level tools make: a small dictd fixture through the parser, the gloss choice,
// the inflection rules, the hand-kept list, and the file the game reads back.
#include <gtest/gtest.h>

#include <sstream>

#include "Greek.h"
#include "Meanings.h"
#include "engine/Utf8.h"
#include "level/Meanings.h"

using namespace levelgen;

namespace {

std::string W(const char* utf8) { return *ToIndices(utf8); }

// Enough of the real normaliser for the fixture: accents dropped, capitals, final sigma.
std::string Fold(std::string_view utf8) {
  std::string upper;
  for (char32_t cp : utf8::Decode(utf8)) {
    switch (cp) {
      case U'ά': cp = U'α'; break;
      case U'έ': cp = U'ε'; break;
      case U'ή': cp = U'η'; break;
      case U'ί': cp = U'ι'; break;
      case U'ό': cp = U'ο'; break;
      case U'ύ': cp = U'υ'; break;
      case U'ώ': cp = U'ω'; break;
      case U'ς': cp = U'σ'; break;
      default: break;
    }
    if (cp >= U'α' && cp <= U'ω') cp -= 0x20;
    utf8::Append(upper, cp);
  }
  return ToIndices(upper).value_or("");
}

// A dictd body and its index (offsets and lengths in dictd's base 64).
struct Fixture {
  std::string index, body;
  void Entry(const std::string& head, const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto b64 = [](std::size_t v) {
      std::string s;
      do {
        s.insert(s.begin(), digits[v % 64]);
        v /= 64;
      } while (v);
      return s;
    };
    index += head + "\t" + b64(body.size()) + "\t" + b64(text.size()) + "\n";
    body += text;
  }
};

Fixture SmallDictionary() {
  Fixture f;
  f.Entry("00databaseinfo", "a dictionary for the tests\n");
  f.Entry("θάλασσα", "θάλασσα /ˈθa.la.sa/ <n>\nsea\n");
  // Several senses, a Greek note among them, a translation too long to show.
  f.Entry("σπίτι",
          "σπίτι /ˈspi.ti/ <n>\n1. house, a building where a family lives together, home\n"
          "σπίτι μου, σπιτάκι μου\n2. household, family\n");
  f.Entry("νόμος", "νόμος /ˈno.mos/ <n>\nlaw, act\n");
  f.Entry("νομός", "νομός /noˈmos/ <n>\nprefecture\n");
  f.Entry("καλός", "καλός /kaˈlos/ <adj>\ngood, kind\n");
  f.Entry("Αθήνα", "Αθήνα /aˈθi.na/ <pn>\nAthens\n");
  f.Entry("πάνω", "πάνω /ˈpa.no/ <adv>\nup, above\n");
  return f;
}

class MeaningsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const Fixture f = SmallDictionary();
    std::string error;
    ASSERT_TRUE(ParseDictd(f.index, f.body, Fold, dict, error)) << error;
    spellings[W("ΘΑΛΑΣΣΕΣ")] = {"θάλασσες"};
    spellings[W("ΝΟΜΟΥ")] = {"νομού", "νόμου"};
    spellings[W("ΚΑΛΗ")] = {"καλή"};
    spellings[W("ΠΑΝΩ")] = {"πάνω"};
    spellings[W("ΠΟΤΕ")] = {"ποτέ", "πότε"};
  }
  MeaningsSources Sources() const { return {&dict, &spellings, &hand}; }
  Dictionary dict;
  Spellings spellings;
  HandGlosses hand;
};

TEST_F(MeaningsTool, DictionaryEntriesGiveAccentedFormAndShortGlosses) {
  EXPECT_FALSE(dict.count(W("ΑΘΗΝΑ"))) << "proper nouns are left out";
  struct Case {
    const char* word;
    std::vector<std::vector<std::string>> senses;  // accented, lemma, glosses...
  } cases[] = {
      {"ΘΑΛΑΣΣΑ", {{"θάλασσα", "", "sea"}}},
      // The long translation is skipped; the second sense's first translation fills the pair.
      {"ΣΠΙΤΙ", {{"σπίτι", "", "house", "home"}}},
      // A form goes to its headword; the spelling nearest each headword goes with it.
      {"ΘΑΛΑΣΣΕΣ", {{"θάλασσες", "θάλασσα", "sea"}}},
      {"ΝΟΜΟΥ", {{"νόμου", "νόμος", "law", "act"}, {"νομού", "νομός", "prefecture"}}},
      {"ΚΑΛΗ", {{"καλή", "καλός", "good", "kind"}}},
      // A word the dictionary holds is its own headword, whatever rule might also fit it.
      {"ΠΑΝΩ", {{"πάνω", "", "up", "above"}}},
      // Unknown: its spellings alone, or its lower-case letters when no source spells it.
      {"ΠΟΤΕ", {{"ποτέ", ""}, {"πότε", ""}}},
      {"ΞΥΣΤΗΣ", {{"ξυστης", ""}}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> got;
    for (const Sense& s : FindSenses(W(c.word), Sources())) {
      std::vector<std::string> row{s.accented, s.lemma};
      row.insert(row.end(), s.glosses.begin(), s.glosses.end());
      got.push_back(row);
    }
    EXPECT_EQ(got, c.senses) << c.word;
  }
  EXPECT_TRUE(HasGloss(FindSenses(W("ΣΠΙΤΙ"), Sources())));
  EXPECT_FALSE(HasGloss(FindSenses(W("ΠΟΤΕ"), Sources())));
}

TEST_F(MeaningsTool, HandListReplacesTheDictionary) {
  std::istringstream in(
      "# comment\n"
      "ΠΟΤΕ πότε: when   # the question\n"
      "ΠΟΤΕ ποτέ: never; ever\n"
      "ΕΙΠΑ είπα (λέω): I said\n");
  std::string error;
  ASSERT_TRUE(ReadHandGlosses(in, hand, error)) << error;
  const auto pote = FindSenses(W("ΠΟΤΕ"), Sources());
  ASSERT_EQ(pote.size(), 2u);
  EXPECT_EQ(pote[0].accented, "πότε");
  EXPECT_EQ(pote[0].glosses, std::vector<std::string>{"when"});
  EXPECT_EQ(pote[1].glosses, (std::vector<std::string>{"never", "ever"}));
  const auto eipa = FindSenses(W("ΕΙΠΑ"), Sources());
  ASSERT_EQ(eipa.size(), 1u);
  EXPECT_EQ(eipa[0].lemma, "λέω");
}

TEST(MeaningsToolInput, DamagedInputIsReportedWithItsLine) {
  const char* badHand[] = {
      "ΠΟΤΕ πότε when\n",          // no colon
      "Pote πότε: when\n",         // not Greek capitals
      "ΠΟΤΕ : when\n",             // no accented form
      "ΠΟΤΕ πότε:\n",              // no gloss
      "ΠΟΤΕ πότε: a; b; c\n",      // more than two
      "ΕΙΠΑ είπα (λέω: I said\n",  // unclosed headword
      "ΠΟΤΕ ποτά: drinks\n",       // another word's letters
  };
  for (const char* text : badHand) {
    std::istringstream in(std::string("# fine\n") + text);
    HandGlosses hand;
    std::string error;
    EXPECT_FALSE(ReadHandGlosses(in, hand, error)) << text;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
  Fixture f = SmallDictionary();
  Dictionary dict;
  std::string error;
  EXPECT_FALSE(ParseDictd(f.index + "σπίτια\tzzzz\tB\n", f.body, Fold, dict, error));
  EXPECT_NE(error.find("outside the dictionary body"), std::string::npos) << error;
  EXPECT_FALSE(ParseDictd("σπίτι\tA\n", f.body, Fold, dict, error));
  EXPECT_FALSE(ParseDictd("", "", Fold, dict, error));
}

TEST(MeaningsToolOrder, TheSpellingOfWebTextLeadsAmongHeadwordsOfOneForm) {
    Fixture f;
    f.Entry("κάλος", "κάλος /ˈka.los/ <n>\ncorn, callus\n");
    f.Entry("καλός", "καλός /kaˈlos/ <adj>\ngood, kind\n");
    Dictionary dict;
    std::string error;
    ASSERT_TRUE(ParseDictd(f.index, f.body, Fold, dict, error)) << error;
    const CommonSpellings common{"καλός", "σπίτι"};
    auto order = [&](const CommonSpellings* c) {
        std::vector<std::string> out;
        for (const Sense& s : FindSenses(W("ΚΑΛΟΣ"), {&dict, nullptr, nullptr, c})) out.push_back(s.accented);
        return out;
    };
    EXPECT_EQ(order(nullptr), (std::vector<std::string>{"κάλος", "καλός"})) << "the dictionary's order";
    EXPECT_EQ(order(&common), (std::vector<std::string>{"καλός", "κάλος"}));
}

TEST_F(MeaningsTool, FileIsSortedCountedAndReadBackByTheGame) {
  const std::set<std::string> words{W("ΣΠΙΤΙ"), W("ΘΑΛΑΣΣΑ"), W("ΝΟΜΟΥ"), W("ΠΟΤΕ")};
  const std::string text = MeaningsText(words, Sources());
  EXPECT_EQ(text, MeaningsText(words, Sources())) << "the same sources give the same bytes";
  EXPECT_EQ(text.rfind("#QVMEANINGS 1 6\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nΘΑΛΑΣΣΑ\tθάλασσα\t\tsea\nΝΟΜΟΥ\tνόμου\tνόμος\tlaw\tact\n"), std::string::npos) << text;
  std::string error;
  const std::optional<Meanings> back = Meanings::Parse(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->WordCount(), 4u);
  const auto* nomou = back->Find("ΝΟΜΟΥ");
  ASSERT_TRUE(nomou);
  ASSERT_EQ(nomou->size(), 2u);
  EXPECT_EQ((*nomou)[1].accented, "νομού");
  EXPECT_EQ((*nomou)[1].lemma, "νομός");
  EXPECT_EQ((*nomou)[1].glosses, std::vector<std::string>{"prefecture"});
  const auto* pote = back->Find("ΠΟΤΕ");
  ASSERT_TRUE(pote);
  EXPECT_TRUE((*pote)[0].glosses.empty());
}

// The English->Greek side: an English headword with its Greek translations, as FreeDict lays it out.
Fixture ReverseFixture() {
  Fixture f;
  f.Entry("00databaseinfo", "the reverse dictionary\n");
  f.Entry("eye", "eye /ˈaɪ/\n\nμάτι, οφθαλμός\n");
  f.Entry("ear", "ear /ˈiə/\n\nαυτί\n");
  f.Entry("role", "role /ɹˈəʊl/\n\nρόλος\n");
  f.Entry("plant", "plant /plˈɑːnt/\n\nεργοστάσιο, φυτό\n");
  f.Entry("sow", "sow /sˈəʊ/\n\nσπέρνω (σπόρο), Ελλάδα\n");
  f.Entry("water", "water /wˈɔːtə/\n\nνερό\n");
  f.Entry("strong", "strong /stɹˈɒŋ/\n\nγερός\n");
  f.Entry("canoe", "canoe /kənˈuː/\n\nκανώ\n");
  return f;
}

// What makes a gloss plain: the sense that translates back leads, an idiom goes last, the
// dictionary's stray numbers and its lone endings are dropped, a word only the English side knows
// is glossed from it, both stress forms of a word are kept, a form keeps its headword's stress, and
// past and subjunctive verb forms lead to their verb.
TEST(MeaningsToolRanking, PlainSensesLeadAndEveryFormFindsItsHeadword) {
  Fixture f;
  f.Entry("μάτι",
          "μάτι /ˈma.ti/ <n>\n1. be very cautious, keep one's wits about one\nέχω τα μάτια μου δεκατέσσερα\n"
          "2. hob, hot plate\nεστία ψησίματος\n3. eye, bud\nόργανο όρασης\n");
  f.Entry("φυτό", "φυτό /fiˈto/ <n>\n1. vegetable\nασθενής χωρίς συνείδηση\n2. plant\nοργανισμός\n");
  f.Entry("όρος", "όρος /ˈo.ɾos/ <n>\n1. term 2.\nδιάταξη\n 3.\nόρος (στην ορολογία)\n2. option\n");
  f.Entry("τος", "τος /tˈos/ <suffix>\neth\n");
  f.Entry("ρολό", "ρολό /rolˈo/ <n>\nroll, roller door\n");
  f.Entry("ρόλος", "ρόλος /rˈolos/ <n>\nrole\n");
  f.Entry("κάλος", "κάλος /ˈka.los/ <n>\ncorn, callus\n");
  f.Entry("καλός", "καλός /kaˈlos/ <adj>\ngood, kind\n");
  f.Entry("πλάθω", "πλάθω /ˈpla.θo/ <v>\nmould, shape\n");
  f.Entry("σώζω", "σώζω /ˈso.zo/ <v>\nsave, rescue\n");
  f.Entry("χορεύω", "χορεύω /xoˈre.vo/ <v>\ndance\n");
  f.Entry("σήμα", "σήμα /ˈsi.ma/ <n>\nsignal, sign\n");
  f.Entry("πανί", "πανί /paˈni/ <n>\ncloth, sail\n");
  f.Entry("εκατό", "εκατό /e.kaˈto/ <n>\n911, 999, hundred\n");
  f.Entry("ρόδιο", "ρόδιο /ˈro.ði.o/ <n>\nrhodium\n");
  f.Entry("ρόδι", "ρόδι /ˈro.ði/ <n>\npomegranate\n");
  f.Entry("νερά", "νερά /neˈra/ <n>\ngrain\n");
  f.Entry("νερό", "νερό /neˈro/ <n>\nwater\n");
  f.Entry("γέρος", "γέρος /ˈʝe.ɾos/ <n>\nold man\n");
  f.Entry("κάνω", "κάνω /ˈka.no/ <v>\ndo, make\n");
  Dictionary dict;
  ReverseDictionary reverse;
  std::string error;
  ASSERT_TRUE(ParseDictd(f.index, f.body, Fold, dict, error)) << error;
  const Fixture r = ReverseFixture();
  ASSERT_TRUE(ParseReverseDictd(r.index, r.body, reverse, error)) << error;
  EXPECT_EQ(reverse["μάτι"], std::vector<std::string>{"eye"});
  EXPECT_FALSE(reverse.count("σπέρνω (σπόρο)")) << "brackets are notes";
  EXPECT_EQ(reverse["σπέρνω"], std::vector<std::string>{"sow"});
  EXPECT_FALSE(reverse.count("Ελλάδα")) << "names are left out";
  const Dictionary reverseEntries = ReverseEntries(reverse, dict, Fold);
  EXPECT_TRUE(reverseEntries.count(W("ΑΥΤΙ")));
  EXPECT_FALSE(reverseEntries.count(W("ΜΑΤΙ"))) << "the Greek-English side already has it";

  Spellings spellings;
  spellings[W("ΡΟΛΟ")] = {"ρολό", "ρόλο"};
  spellings[W("ΚΑΛΗ")] = {"καλή"};
  spellings[W("ΕΠΛΑΣΑ")] = {"έπλασα"};
  spellings[W("ΣΩΣΑΜΕ")] = {"σώσαμε"};
  spellings[W("ΧΟΡΕΨΕ")] = {"χόρεψε"};
  spellings[W("ΣΗΜΑΤΑ")] = {"σήματα", "σήματά"};
  spellings[W("ΡΟΔΙΑ")] = {"ρόδια"};
  spellings[W("ΝΕΡΑ")] = {"νερά"};
  spellings[W("ΓΕΡΟΣ")] = {"γερός", "γέρος"};
  spellings[W("ΚΑΝΩ")] = {"κάνω"};
  const CommonSpellings common{"ρόδι", "ρόδια", "νερά"};
  const MeaningsSources sources{&dict, &spellings, nullptr, &common, &reverse, &reverseEntries};
  struct Case {
    const char* word;
    std::vector<std::vector<std::string>> senses;  // accented, lemma, glosses...
  } cases[] = {
      // A further sense that does not translate back stays out (hob, vegetable, option).
      {"ΜΑΤΙ", {{"μάτι", "", "eye", "bud"}}},
      {"ΦΥΤΟ", {{"φυτό", "", "plant"}}},
      {"ΟΡΟΣ", {{"όρος", "", "term"}}},
      {"ΠΑΝΙ", {{"πανί", "", "cloth", "sail"}}},
      {"ΕΚΑΤΟ", {{"εκατό", "", "hundred"}}},
      // Of two headwords one form leads to, the one people write (ρόδι); a form spelled like a
      // headword of its own goes to another headword when only that one translates back.
      {"ΡΟΔΙΑ", {{"ρόδια", "ρόδι", "pomegranate"}}},
      {"ΝΕΡΑ", {{"νερά", "νερό", "water"}, {"νερά", "", "grain"}}},
      // A stress form only the English side knows joins the other (γερός); a spelling of its own
      // that hunspell does not know (κανώ) does not.
      {"ΓΕΡΟΣ", {{"γερός", "", "strong"}, {"γέρος", "", "old man"}}},
      {"ΚΑΝΩ", {{"κάνω", "", "do", "make"}}},
      {"ΤΟΣ", {{"τος", ""}}},
      {"ΑΥΤΙ", {{"αυτί", "", "ear"}}},
      {"ΡΟΛΟ", {{"ρόλο", "ρόλος", "role"}, {"ρολό", "", "roll", "roller door"}}},
      {"ΚΑΛΗ", {{"καλή", "καλός", "good", "kind"}}},
      {"ΕΠΛΑΣΑ", {{"έπλασα", "πλάθω", "mould", "shape"}}},
      {"ΣΩΣΑΜΕ", {{"σώσαμε", "σώζω", "save", "rescue"}}},
      {"ΧΟΡΕΨΕ", {{"χόρεψε", "χορεύω", "dance"}}},
      {"ΣΗΜΑΤΑ", {{"σήματα", "σήμα", "signal", "sign"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> got;
    for (const Sense& s : FindSenses(W(c.word), sources)) {
      std::vector<std::string> row{s.accented, s.lemma};
      row.insert(row.end(), s.glosses.begin(), s.glosses.end());
      got.push_back(row);
    }
    EXPECT_EQ(got, c.senses) << c.word;
  }
  EXPECT_FALSE(ParseReverseDictd("eye\tzzzz\tB\n", r.body, reverse, error));
  EXPECT_NE(error.find("outside the dictionary body"), std::string::npos) << error;
}

}  // namespace
