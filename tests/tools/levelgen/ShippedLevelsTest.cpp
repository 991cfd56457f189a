// The shipped level files, checked by the validator: every fault is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Cipher.h"
#include "level/LevelFile.h"
#include "level/Meanings.h"
#include "LevelCheck.h"
#include "Rules.h"
#include "Settings.h"

using namespace levelgen;

namespace {

// Loads the word lists and the cipher key once, runs the validator over the shipped Data folder,
// and keeps the faults and parsed levels in static members that the tests share. Some tests judge
// that stored result directly. Others decipher the level files again, to try the key or to compare
// the game's own parser with the validator level by level. The last one looks up the words of the
// stored levels in the meanings file.
class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        std::ifstream in(std::filesystem::path(QV_LEVELGEN_LISTS) / "lexicon.txt", std::ios::binary);
        // If the file can't be opened, Read is not called and the failure message carries an empty
        // error.
        ASSERT_TRUE(in && lex.Read(in, error)) << error;
        const std::filesystem::path lists = QV_LEVELGEN_LISTS;
        ASSERT_TRUE(ReadWordListFile((lists / "blocklist.txt").string(), blocked, error)) << error;
        ASSERT_TRUE(ReadWordListFile((lists / "notwords.txt").string(), notWords, error)) << error;
        ASSERT_TRUE(ReadWordListFile((lists / "nogrid.txt").string(), noGrid, error)) << error;
        ASSERT_TRUE(ReadWordListFile((lists / "short.txt").string(), shortWords, error)) << error;
        ASSERT_TRUE(ReadWordListFile((lists / "everyday.txt").string(), everyday, error)) << error;
        key = ReadCipherKey((std::filesystem::path(QV_LEVELGEN_RESOURCES) / "settings.json").string(), error);
        // Checked before the validation run, because the decipher callback below dereferences the
        // key.
        ASSERT_TRUE(key) << error;
        // One validation run serves every test below.
        LevelChecker checker({&lex, &blocked, &notWords, &noGrid, &shortWords, &everyday});
        // The return value is the fault list; the levels come back through the last argument,
        // indexed by level number. The callback needs no capture since key is a static member.
        faults = CheckShippedFolder((std::filesystem::path(QV_LEVELGEN_RESOURCES) / "Data").string(),
                                    [](const std::string& t) { return DecipherLevelText(*key, t); }, checker, &levels);
    }
    // Static because googletest builds a new fixture object for each test, while SetUpTestSuite
    // runs once and has no object to fill.
    static Lexicon lex;
    static WordList blocked, notWords, noGrid, shortWords, everyday;
    static std::optional<std::string> key;
    static std::vector<Fault> faults;
    static std::vector<std::optional<Level>> levels;
};
Lexicon ShippedLevels::lex;
WordList ShippedLevels::blocked, ShippedLevels::notWords, ShippedLevels::noGrid, ShippedLevels::shortWords,
    ShippedLevels::everyday;
std::optional<std::string> ShippedLevels::key;
std::vector<Fault> ShippedLevels::faults;
std::vector<std::optional<Level>> ShippedLevels::levels;

TEST_F(ShippedLevels, EveryLevelKeepsEveryRule) {
    std::string all;
    for (const auto& f : faults) all += FormatFault(f) + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
    // An empty fault list alone would not show that the levels were read, so the filled slots are
    // counted too; has_value() adds 0 or 1.
    int held = 0;
    for (const auto& l : levels) held += l.has_value();
    EXPECT_EQ(held, kLevelCount);
}

TEST_F(ShippedLevels, HandListsHoldOnlyAcceptedWords) {
    // A typo on a hand-kept list would silently do nothing.
    for (const WordList* list : {&shortWords, &everyday})
        for (const auto& w : list->words) {
            EXPECT_NE(lex.Find(w), nullptr) << FromIndices(w) << " is not an accepted word";
            EXPECT_FALSE(noGrid.Contains(w)) << FromIndices(w) << " is also kept off the grid";
        }
    // These words are in index form, so size() counts letters and not UTF-8 bytes.
    for (const auto& w : shortWords.words) EXPECT_EQ(w.size(), 3u) << FromIndices(w);
}

TEST_F(ShippedLevels, EveryFileDeciphersWithTheSettingsKey) {
    for (int f = 1; f <= kFileCount; ++f) {
        std::ifstream in(std::filesystem::path(QV_LEVELGEN_RESOURCES) / "Data" / std::to_string(f), std::ios::binary);
        ASSERT_TRUE(in) << "Data/" << f << " missing";
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto plain = DecipherLevelText(*key, text);
        ASSERT_TRUE(plain) << "Data/" << f << " does not decipher";
        // Must stop the test here, since front() on an empty string is undefined.
        ASSERT_FALSE(plain->empty());
        EXPECT_EQ(plain->front(), '[') << "Data/" << f;
        // With another key the text is noise, not a level array.
        std::string other = *key;
        // Changes just the first character and is sure to differ from the real key: a leading 'a'
        // becomes 'b', anything else becomes 'a'.
        other[0] = other[0] == 'a' ? 'b' : 'a';
        auto wrong = DecipherLevelText(other, text);
        // Passes when deciphering fails or gives any other text, even one that starts with '[';
        // only getting the true text back fails.
        EXPECT_TRUE(!wrong || wrong->empty() || wrong->front() != '[' || *wrong != *plain) << "Data/" << f;
    }
}

TEST_F(ShippedLevels, TheGameReadsEveryLevelAsTheValidatorDoes) {
    const auto& mine = levels;
    // Guards the mine[number] lookups below against running past the end.
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(kLevelCount));
    for (int f = 1; f <= kFileCount; ++f) {
        std::ifstream in(std::filesystem::path(QV_LEVELGEN_RESOURCES) / "Data" / std::to_string(f), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto json = DecipherLevelText(*key, text);
        ASSERT_TRUE(json) << "Data/" << f;
        LevelFileContent content = ParseLevelFile(*json);
        ASSERT_TRUE(content.ok) << "Data/" << f << ": " << content.error;
        // The streamed message is evaluated only on failure, so front() is reached only when
        // something was rejected.
        EXPECT_TRUE(content.rejected.empty()) << "Data/" << f << ": element " << content.rejected.front().first << ": "
                                              << content.rejected.front().second;
        for (std::size_t i = 0; i < content.levels.size(); ++i) {
            // Levels are numbered from 0 across all files: the first level of file 2 (f = 2, i =
            // 0) is number kLevelsPerFile.
            const int number = (f - 1) * kLevelsPerFile + static_cast<int>(i);
            ASSERT_TRUE(content.levels[i] && mine[number]) << "level " << number;
            const LevelInfo& game = *content.levels[i];
            std::string letters;
            for (const auto& l : game.AllLetters()) letters += l;
            // Compares the letters in order, so the same set arranged differently would fail.
            EXPECT_EQ(letters, FromIndices(WheelOf(*mine[number]))) << "level " << number;
            // Extra words are the accepted ones not placed on the grid: 12 words in all with 5
            // placed must give 7.
            EXPECT_EQ(game.ExtraWords().size(), mine[number]->allWords.size() - mine[number]->words.size())
                << "level " << number;
            EXPECT_EQ(game.Problem(), "") << "level " << number;
        }
    }
}

TEST_F(ShippedLevels, MeaningsFileHoldsEveryWordAndEveryGridWordHasAMeaning) {
  // A regeneration that left the meanings behind shows here: each word of each level needs a line.
  std::ifstream in(std::filesystem::path(QV_LEVELGEN_RESOURCES) / "Meanings" / "en.txt", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  const std::optional<Meanings> meanings = Meanings::Parse(text, error);
  ASSERT_TRUE(meanings) << error;
  // Misses are collected over all levels and reported together at the end, so one run shows the
  // whole list.
  std::string absent, bare;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // An unread level has no words to look up; EveryLevelKeepsEveryRule is what fails for it.
    if (!levels[i]) continue;
    for (const std::string& w : levels[i]->allWords)
      if (!meanings->Find(FromIndices(w))) {
        absent += ' ';
        absent += FromIndices(w);
      }
    for (const PlacedWord& p : levels[i]->words) {
      // Grid words face the stricter test: at least one sense must carry a gloss. A line with only
      // an accented form is enough for an extra word but not here, and a null result for a word
      // with no line also counts as bare.
      const auto* senses = meanings->Find(FromIndices(p.word));
      const bool glossed =
          senses && std::any_of(senses->begin(), senses->end(), [](const WordSense& s) { return !s.glosses.empty(); });
      if (!glossed) {
        bare += ' ';
        bare += FromIndices(p.word);
        bare += " (level ";
        bare += std::to_string(i);
        bare += ')';
      }
    }
  }
  EXPECT_TRUE(absent.empty()) << "words with no line:" << absent;
  EXPECT_TRUE(bare.empty()) << "grid words with no meaning:" << bare;
}

}  // namespace
