/*
 * Checks how a level's JSON text becomes a LevelInfo, which faults get it rejected, and how a
 * placed word keeps track of its revealed letters. The parsing tests feed fixture text through
 * FromJsonText by way of two small helpers, one for levels that must be accepted and one that
 * turns the outcome into text. The word tests build WordLocation objects directly and call their
 * hint methods in sequence, where each call depends on what the earlier ones revealed. Positions
 * come in two orders: a WordLocation is given column then row, a HintPos row then column.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Assert.h"
#include "level/LevelInfo.h"
#include "tests/level/LevelFixtures.h"

namespace {

using Letters = std::vector<std::string>;
using Hinted = std::vector<std::optional<std::string>>;

// For levels that must be accepted. A rejection is thrown with its reason, so the test fails with
// that text instead of reading an empty optional.
LevelInfo Parse(const std::string& json) {
  std::string error;
  auto level = LevelInfo::FromJsonText(json, error);
  if (!level) throw std::runtime_error("level rejected: " + error);
  return std::move(*level);
}

// Turns both outcomes into text, so a level that is wrongly accepted shows up as "accepted" in the
// failure message where a reason was expected.
std::string Rejection(const std::string& json) {
  std::string error;
  auto level = LevelInfo::FromJsonText(json, error);
  return level ? std::string("accepted") : error;
}

// The fixture grid padded with empty places to rows x columns.
std::string Grid(int rows, int columns) {
  // Rows 1 and 2 stop at their last letter; the places after it are filled with null below, just
  // like those of added rows and columns.
  const std::vector<std::vector<const char*>> top = {{"Γ", "Α", "Τ", "Α"}, {nullptr, "Τ"}, {nullptr, "Α"}};
  std::string json = "[";
  for (int r = 0; r < rows; ++r) {
    json += r ? ",[" : "[";
    for (int c = 0; c < columns; ++c) {
      // The row test comes first because top has only three rows, and the column test keeps short
      // rows in range. In row 1 of a grid with 4 columns, column 1 gives Τ, column 0 is a null in
      // the table, and columns 2 and 3 lie past its end.
      const char* letter = r < 3 && c < static_cast<int>(top[r].size()) ? top[r][c] : nullptr;
      if (c) json += ',';
      if (letter) {
        json += '"';
        json += letter;
        json += '"';
      } else {
        json += "null";
      }
    }
    json += "]";
  }
  return json + "]";
}

TEST(LevelInfoTest, BuildsTheModelFromALevelObject) {
  const LevelInfo level = Parse(fixtures::Level());
  EXPECT_EQ(level.AllWords(), (Letters{"ΑΓΑ", "ΓΑΤΑ", "ΑΤΑ", "ΤΑΓΑ", "ΑΓΑ"}));
  ASSERT_EQ(level.Rows(), 3);
  ASSERT_EQ(level.Columns(), 4);
  // The grid is indexed by row, then column: [2][1] is the last letter of ΑΤΑ, which runs down
  // column 1.
  EXPECT_EQ(level.Grid()[0][0], "Γ");
  EXPECT_FALSE(level.Grid()[1][0].has_value());
  EXPECT_EQ(level.Grid()[2][1], "Α");
  ASSERT_EQ(level.WordsLocation().size(), 2u);
  // The fixture gives this word's start as the texts "1" and "0", the other word's as numbers;
  // both must arrive as integers.
  const WordLocation& down = level.WordsLocation()[1];
  EXPECT_EQ(down.Direction(), "y");
  EXPECT_EQ(down.Word(), "ΑΤΑ");
  EXPECT_EQ(down.X(), 1);
  EXPECT_EQ(down.Y(), 0);
  // One entry per wheel tile, taken from the longest word ΓΑΤΑ, so its repeated Α stays in twice.
  EXPECT_EQ(level.AllLetters(), (Letters{"Γ", "Α", "Τ", "Α"}));
  // Entries that are no placed word, in order, a repeated one twice.
  EXPECT_EQ(level.ExtraWords(), (Letters{"ΑΓΑ", "ΤΑΓΑ", "ΑΓΑ"}));
  // Other keys are ignored.
  EXPECT_NO_THROW(Parse(R"({"id": 7, "grid":)" + std::string(fixtures::kGrid) + R"(, "words":)" + fixtures::kWords +
                        R"(, "all_words": ["ΓΑΤΑ", "ΑΤΑ"], "extra": {"a": [1, 2]}})"));
}

// ΓΑΤΑ and ΤΑΞΗ both have four letters, and the earlier one supplies the wheel. The levels are
// built with the constructor, which accepts an empty grid and a word the wheel cannot spell;
// FromJsonText would reject both.
TEST(LevelInfoTest, WheelLettersComeFromTheFirstOfTheLongestWords) {
  const LevelInfo level({"ΓΑΤΑ", "ΤΑΞΗ", "ΑΤΑ"}, {},
                        {WordLocation("x", "ΓΑΤΑ", 0, 0), WordLocation("y", "ΤΑΞΗ", 2, 0), WordLocation("x", "ΑΤΑ", 0, 2)});
  EXPECT_EQ(level.AllLetters(), (Letters{"Γ", "Α", "Τ", "Α"}));
  EXPECT_TRUE(level.ExtraWords().empty());
  // A later word does take over when it is strictly longer: 7 letters against 3. Length is counted
  // in letters, not in bytes, of which each Greek letter takes two in UTF-8.
  const LevelInfo longerLater({}, {}, {WordLocation("x", "ΑΤΑ", 0, 0), WordLocation("y", "ΚΟΡΒΑΝΗ", 0, 0)});
  EXPECT_EQ(longerLater.AllLetters().size(), 7u);
}

TEST(LevelInfoTest, StartGivenAsTextOrNumberIsTheSame) {
  // The arguments are pasted into the JSON as they are, so a caller that wants a text passes the
  // quotes too. Only the first word's start varies.
  const auto words = [](const std::string& x, const std::string& y) {
    return R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":)" + x + R"(,"y":)" + y +
           R"(}},{"dir":"y","word":"ΑΤΑ","start":{"y":0,"x":1}}])";
  };
  const LevelInfo asNumbers = Parse(fixtures::Level(words("0", "0")));
  const LevelInfo asTexts = Parse(fixtures::Level(words("\"0\"", "\"0\"")));
  EXPECT_TRUE(asNumbers.WordsLocation()[0].SamePlace(asTexts.WordsLocation()[0]));

  // Column 3 and row 1 differ, so swapped coordinates would be noticed. The word fills columns 3
  // to 5 and ends exactly at the edge of the six columns.
  const LevelInfo wide = Parse(fixtures::Level(
      R"([{"dir":"x","word":"ΑΤΑ","start":{"x":"3","y":1}}])",
      R"([[null,null,null,null,null,null],[null,null,null,"Α","Τ","Α"]])", R"(["ΑΤΑ"])"));
  EXPECT_EQ(wide.WordsLocation()[0].X(), 3);
  EXPECT_EQ(wide.WordsLocation()[0].Y(), 1);

  // A coordinate must be a whole number written without fraction or exponent, so 1.0 fails
  // although its value is whole. As a text it must be a number from end to end and fit an int,
  // which 99999999999 does not. The reason has to name the faulty field.
  for (std::string bad : {"\"x1\"", "\"\"", "1.0", "1e0", "true", "null", "[0]", "\"99999999999\"", "\"+-1\""}) {
    EXPECT_NE(Rejection(fixtures::Level(words(bad, "0"))).find("\"start\".\"x\""), std::string::npos) << bad;
  }
}

TEST(LevelInfoTest, UnsoundLevelObjectsAreRejectedWithTheReason) {
  using fixtures::Level;
  // Held as std::string because two plain C strings cannot be joined with +.
  const std::string grid = fixtures::kGrid, all = fixtures::kAllWords;
  // The reason is the part of the message that must appear, not all of it. Where a word leaves the
  // grid, the message names its first cell outside: ΓΑΤΑ from column 1 needs columns 1 to 4, the
  // grid ends at column 3, so column 4 is reported. From column 2147483647 the very first letter
  // is already outside.
  struct Case {
    std::string json, reason;
  } cases[] = {
      {R"({"grid":)" + grid + R"(,"words":)" + fixtures::kWords + "}", "no \"all_words\""},
      {R"({"all_words":[],"words":)" + std::string(fixtures::kWords) + "}", "no \"grid\""},
      {R"({"all_words":[],"grid":)" + grid + "}", "no \"words\""},
      {R"(["not", "an", "object"])", "not a JSON object"},
      {Level(fixtures::kWords, grid, R"(["ΓΑΤΑ", 5])"), "an entry of \"all_words\" is not a text"},
      {Level(fixtures::kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ",null],[null,"Α",null,null]])"), "grid row 1 has 3 cells"},
      {Level(fixtures::kWords, R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Α",null,7]])"),
       "a \"grid\" entry is not a text"},
      {Level(R"([{"dir":"z","word":"ΓΑΤΑ","start":{"x":0,"y":0}}])"), "has the direction \"z\""},
      {Level(R"([{"word":"ΓΑΤΑ","start":{"x":0,"y":0}}])"), "has no \"dir\""},
      {Level(R"([{"dir":"x","start":{"x":0,"y":0}}])"), "has no \"word\""},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0}}])"), "has no complete \"start\""},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":1,"y":0}}])"), "leaves the grid at row 0, column 4"},
      {Level(R"([{"dir":"y","word":"ΓΑΤΑ","start":{"x":1,"y":0}}])"), "leaves the grid at row 3, column 1"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":-1}}])"), "leaves the grid at row -1"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΓΑΤ","start":{"x":0,"y":0}}])"),
       "crosses the empty place at row 1, column 0"},
      // Letters that disagree with the grid's, so also with a crossing word's.
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΓΑ","start":{"x":1,"y":0}}])"),
       "word 1 (ΑΓΑ) has Γ where the grid has Τ at row 1, column 1"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΓΑΤ","start":{"x":1,"y":0}}])"),
       "word 1 (ΓΑΤ) has Γ where the grid has Α at row 0, column 1"},
      // Words the wheel's tiles (Γ Α Τ Α) cannot spell: a letter it lacks, a letter on too few tiles.
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΤΞ","start":{"x":1,"y":0}}])",
             R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Ξ",null,null]])"),
       "word 1 (ΑΤΞ) cannot be spelled from the wheel (no tile left for Ξ)"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΤΤ","start":{"x":1,"y":0}}])",
             R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Τ",null,null]])"),
       "word 1 (ΑΤΤ) cannot be spelled from the wheel (no tile left for Τ)"},
      // Grids over 20 x 20 on either side.
      {Level(fixtures::kWords, Grid(21, 4)), "the grid is 21 x 4 (at most 20 x 20)"},
      {Level(fixtures::kWords, Grid(3, 21)), "the grid is 3 x 21 (at most 20 x 20)"},
      {Level(fixtures::kWords, Grid(300, 300)), "the grid is 300 x 300 (at most 20 x 20)"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":2147483647,"y":0}}])"), "leaves the grid at row 0, column 2147483647"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}}])"),
       "is placed twice"},
      {Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"","start":{"x":1,"y":0}}])"),
       "is empty"},
      {Level(R"([{"dir":"y","word":"ΑΤ","start":{"x":1,"y":0}}])"), "the wheel has 2 letters"},
      {Level(R"([])"), "the wheel has 0 letters"},
      {Level(R"([{"dir":"x","word":"ΚΟΡΒΑΝΗΣ","start":{"x":0,"y":0}}])",
             R"([["Κ","Ο","Ρ","Β","Α","Ν","Η","Σ"]])"),
       "the wheel has 8 letters"},
  };
  for (const auto& c : cases) {
    const std::string got = Rejection(c.json);
    EXPECT_NE(got.find(c.reason), std::string::npos) << "expected: " << c.reason << "\n     got: " << got;
  }
  // The bounds of the wheel are allowed.
  EXPECT_EQ(Rejection(Level(R"([{"dir":"x","word":"ΚΟΡΒΑΝΗ","start":{"x":0,"y":0}}])",
                            R"([["Κ","Ο","Ρ","Β","Α","Ν","Η"]])")),
            "accepted");
  // Three letters are the smallest wheel and seven, just above, the largest. The fixture grid also
  // holds letters of ΓΑΤΑ, which is not placed here; grid letters that no placed word covers do
  // not get a level rejected.
  EXPECT_EQ(Rejection(Level(R"([{"dir":"y","word":"ΑΤΑ","start":{"x":1,"y":0}}])")), "accepted");
  // 20 x 20 is the largest size allowed; the cases above step over it by one on each side.
  EXPECT_EQ(Rejection(Level(fixtures::kWords, Grid(20, 20))), "accepted");
}

// Both words start at column 2, row 1. Across, the row stays 1 and the columns run 2, 3, 4; down,
// the column stays 2 and the rows run 1, 2, 3.
TEST(WordLocationTest, CellsFollowTheDirectionWithRowFirst) {
  const WordLocation across("x", "ΑΤΑ", 2, 1);
  EXPECT_EQ(across.ToPoints(), (std::vector<HintPos>{{1, 2, "Α"}, {1, 3, "Τ"}, {1, 4, "Α"}}));
  const WordLocation down("y", "ΓΑΤ", 2, 1);
  EXPECT_EQ(down.ToPoints(), (std::vector<HintPos>{{1, 2, "Γ"}, {2, 2, "Α"}, {3, 2, "Τ"}}));
  // A new word has one empty entry per letter: nothing is revealed yet.
  EXPECT_EQ(across.Hinted(), (Hinted(3)));
}

// HintNext reveals the first hidden letter and returns it. With column 1 already shown, the calls
// give columns 0, 2 and 3, then nothing.
TEST(WordLocationTest, HintNextSkipsLettersAlreadyShown) {
  WordLocation w("x", "ΓΑΤΑ", 0, 0);
  w.AddHint(HintPos(0, 1, "Α"));  // shown by a crossing word
  EXPECT_EQ(w.HintNext(), HintPos(0, 0, "Γ"));
  EXPECT_EQ(w.HintNext(), HintPos(0, 2, "Τ"));
  // TempHintNext lists the hidden cells without revealing them, which is why the HintNext after it
  // still returns column 3.
  EXPECT_EQ(w.TempHintNext(), (std::vector<HintPos>{{0, 3, "Α"}}));
  EXPECT_FALSE(w.IsCompletedWithHints());  // all but one
  EXPECT_EQ(w.HintNext(), HintPos(0, 3, "Α"));
  EXPECT_TRUE(w.IsCompletedWithHints());
  EXPECT_FALSE(w.HintNext().has_value());
  EXPECT_TRUE(w.TempHintNext().empty());
}

// The word runs down column 4, so its two Α are at rows 0 and 2, and one call reveals both. Asking
// again, or for a letter the word lacks, gives an empty list. Only the Τ at row 1 stays hidden.
TEST(WordLocationTest, HintLetterRevealsEveryHiddenMatchOnce) {
  WordLocation w("y", "ΑΤΑ", 4, 0);
  EXPECT_FALSE(w.IsCompletedWithHints());
  EXPECT_EQ(w.HintLetter("Α"), (std::vector<HintPos>{{0, 4, "Α"}, {2, 4, "Α"}}));
  EXPECT_TRUE(w.HintLetter("Α").empty());
  EXPECT_TRUE(w.HintLetter("Ω").empty());
  EXPECT_EQ(w.TempHintNext(), (std::vector<HintPos>{{1, 4, "Τ"}}));
}

// Row, column and letter must all match for a cell to be marked; anything else is ignored without
// an error. That all three cells are still hidden after the first three calls proves it.
TEST(WordLocationTest, AddHintMarksOnlyAMatchingHiddenCell) {
  WordLocation w("x", "ΑΤΑ", 0, 0);
  w.AddHint(HintPos(0, 0, "Τ"));  // right cell, wrong letter
  w.AddHint(HintPos(1, 0, "Α"));  // row and column swapped
  w.AddHint(HintPos(0, 1, "Α"));  // letter of another cell
  EXPECT_EQ(w.TempHintNext().size(), 3u);
  w.AddHint(HintPos(0, 2, "Α"));
  w.AddHint(HintPos(0, 2, "Α"));  // already shown: nothing more
  EXPECT_EQ(w.Hinted(), (Hinted{std::nullopt, std::nullopt, "Α"}));
}

// Each call sets the state of the whole word afresh, with one entry per letter in word order. An
// entry counts as revealed only if it equals the word's own letter there, so with Ω in the middle
// the next hint is still the Τ at column 1.
TEST(WordLocationTest, UpdateMapReplacesTheRevealState) {
  WordLocation w("x", "ΑΤΑ", 0, 0);
  w.UpdateMap({"Α", std::nullopt, "Α"});
  EXPECT_EQ(w.TempHintNext(), (std::vector<HintPos>{{0, 1, "Τ"}}));
  // A cell showing another letter does not count as revealed.
  w.UpdateMap({"Α", "Ω", "Α"});
  EXPECT_FALSE(w.IsCompletedWithHints());
  EXPECT_EQ(w.HintNext(), HintPos(0, 1, "Τ"));
  EXPECT_TRUE(w.IsCompletedWithHints());
}

TEST(WordLocationTest, UpdateMapOfAnotherLengthIsAProgrammingError) {
  WordLocation w("x", "ΑΤΑ", 0, 0);
  w.UpdateMap({"Α", std::nullopt, "Α"});
  // The wrong length trips an assertion, which ends the program in some builds and lets it go on
  // in others, so each kind has its own check. EXPECT_DEATH makes the call in a child process, so
  // this one survives it.
  if (eng::AssertsAbort()) {
    EXPECT_DEATH(w.UpdateMap({"Α"}), "one entry per letter of ΑΤΑ");
  } else {
    w.UpdateMap({"Α"});
    // Where the program goes on, the short map is refused as a whole: the state from the first
    // call remains, with no entry overwritten.
    EXPECT_EQ(w.Hinted(), (std::vector<std::optional<std::string>>{"Α", std::nullopt, "Α"})) << "left as it was";
  }
}

// The texts are compared exactly, uneven spacing included. In a HintPos, _x is the row and _y the
// column, the reverse of a WordLocation: the word at x 2, y 1 has its first cell printed as _x 1,
// _y 2.
TEST(LevelModelTest, ToStringTexts) {
  EXPECT_EQ(WordLocation("y", "ΑΤΑ", 2, 5).ToString(), "direction: y ,word: ΑΤΑ, x: 2, y: 5");
  EXPECT_EQ(HintPos(1, 4, "Α").ToString(), "_x: 1, _y: 4, _c:Α");
  EXPECT_EQ(WordLocation("x", "ΑΤΑ", 2, 1).ToPoints()[0].ToString(), "_x: 1, _y: 2, _c:Α");
}

}  // namespace
