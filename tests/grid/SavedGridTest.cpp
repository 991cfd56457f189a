// The saved progress of a level against the level itself: what a damaged save, or one made on other
// level files, holds that does not belong is dropped when the grid is built, and whatever is left
// can neither clear the level on entry nor keep it from being finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "grid/Crossword.h"
#include "tests/grid/GridWorld.h"

namespace gridtest {
namespace {

// Writes the found words as the file would hold them (the live list, then any saving write).
void SaveFound(Persistency& store, std::vector<std::string> words) {
  store.GetLevelWords() = std::move(words);
  store.SetBoardDump(store.BoardDump());
}

std::vector<std::string> Bogus(int n) {
  std::vector<std::string> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back("ΧΨ" + std::to_string(i));
  return out;
}

const std::vector<std::string> kSevenWords = {"ΑΒΓΔΕΖΗ", "ΑΓΕ", "ΗΒΔ"};

TEST(SavedGrid, FoundWordsThatDoNotBelongNeitherClearTheLevelNorBlockIt) {
  struct Case {
    const char* name;
    std::vector<std::string> saved;
    std::vector<std::string> kept;
    const char* logged;  // nullptr: nothing dropped
  };
  std::vector<std::string> many = Bogus(200000);
  std::vector<std::string> manyWithTwo = many;
  manyWithTwo.insert(manyWithTwo.begin() + 5, "ΗΒΔ");
  manyWithTwo.push_back("ΑΓΕ");
  std::vector<std::string> manyWithAll = manyWithTwo;
  manyWithAll.insert(manyWithAll.begin() + 100000, "ΑΒΓΔΕΖΗ");
  const Case cases[] = {
      {"as many bogus words as the grid has", {"ΧΧΧ", "ΨΨΨ", "ΩΩΩ"}, {}, "dropped 3 saved found words"},
      {"one grid word three times", {"ΑΓΕ", "ΑΓΕ", "ΑΓΕ"}, {"ΑΓΕ"}, "dropped 2 saved found words"},
      {"the words of a level of other level files", {"ΑΒΓΔΕ", "ΕΑΒ", "ΓΔΒ"}, {}, "dropped 3 saved found words"},
      {"an extra word among grid words", {"ΑΓΕ", "ΒΑΔ", "ΗΒΔ"}, {"ΑΓΕ", "ΗΒΔ"}, "dropped 1 saved found words"},
      {"200,000 bogus words", many, {}, "dropped 200000 saved found words"},
      {"two grid words among 200,000", manyWithTwo, {"ΗΒΔ", "ΑΓΕ"}, "dropped 200000 saved found words"},
      {"two grid words, nothing else", {"ΗΒΔ", "ΑΓΕ"}, {"ΗΒΔ", "ΑΓΕ"}, nullptr},
      {"every grid word among 200,000", manyWithAll, {"ΗΒΔ", "ΑΒΓΔΕΖΗ", "ΑΓΕ"}, "dropped 200000 saved found words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world({Seven(), ThreeByFive()});
    SaveFound(world.Store(), c.saved);
    world.Restart();
    eng::LogCapture log;
    Crossword* grid = &world.CreateGrid();
    world.Run(2.5);

    const bool complete = c.kept.size() == kSevenWords.size();
    if (complete) {
      EXPECT_EQ(world.Store().CurrentLevel(), 1) << "every grid word is found: cleared on entry";
    } else {
      EXPECT_EQ(world.Store().CurrentLevel(), 0) << "not cleared on entry";
      EXPECT_EQ(world.Store().GetLevelWords(), c.kept);
    }
    if (c.logged) {
      EXPECT_TRUE(log.ContainsSubstring(c.logged)) << c.logged;
      EXPECT_TRUE(log.ContainsSubstring("Level 0: ")) << "the level is named";
    } else {
      EXPECT_FALSE(log.ContainsSubstring("dropped"));
    }
    if (complete) continue;

    // What was dropped stays dropped: the file holds what is left.
    world.Restart();
    EXPECT_EQ(world.Store().GetLevelWords(), c.kept);
    grid = &world.CreateGrid();
    // The words still missing finish the level, once.
    for (const std::string& w : kSevenWords) {
      if (std::find(c.kept.begin(), c.kept.end(), w) == c.kept.end()) {
        EXPECT_EQ(grid->ValidateWord(w, true), WordMarkUp::Correct) << w;
      }
    }
    EXPECT_TRUE(world.RunUntil([&] { return world.Store().CurrentLevel() == 1; }, "the level finished", 3));
  }
}

TEST(SavedGrid, TheLevelIsClearedWhenEveryGridWordIsFoundNotWhenTheCountsMatch) {
  // Found words can only hold grid words once the grid is built; a stray word put in afterwards (as
  // a writer of another version might) neither counts towards nor keeps from the clear.
  World world({Seven(), ThreeByFive()});
  Crossword& grid = world.CreateGrid();
  world.Scene().Frame();
  world.Store().AddWordForCurrentLevel("ΧΧΧ");
  world.Store().AddWordForCurrentLevel("ΨΨΨ");
  grid.ValidateWord("ΑΓΕ", true);
  world.Run(2);
  EXPECT_EQ(world.Store().CurrentLevel(), 0) << "three saved words, one of them a grid word";
  grid.ValidateWord("ΗΒΔ", true);
  grid.ValidateWord("ΑΒΓΔΕΖΗ", true);
  EXPECT_TRUE(world.RunUntil([&] { return world.Store().CurrentLevel() == 1; },
                             "five saved words, every grid word among them: the level finished", 3));
}

// The other per-level data: pending word, board cells, hinted locations and mega letters.
TEST(SavedGrid, SavedLocationsBoardCellsAndMegaLettersAreCheckedAgainstTheGrid) {
  using Save = std::function<void(Persistency&)>;
  using Check = std::function<void(Persistency&)>;
  const std::string huge = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "Γ";
    return s;
  }();
  auto exactBoard = [] {
    TextGrid b(3, std::vector<std::optional<std::string>>(7));
    b[0][0] = "Α";
    b[1][0] = "Γ";
    b[2][0] = "Ε";
    return b;
  };
  struct Case {
    const char* name;
    Save save;            // on top of the found word ΑΓΕ and its exact board
    const char* logged;   // nullptr: nothing dropped
    const char* board;    // shown once every replay is over
    Check check;
  };
  const Case cases[] = {
      {"a clean save", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("y", "ΑΓΕ", 0, 0));
         s.SetHintedLocations({WordLocation("y", "ΗΒΔ", 6, 0), WordLocation("x", "ΑΒΓΔΕΖΗ", 0, 0)});
         s.SetLevelLettersFoundWithMega({"Ζ"});
       },
       nullptr, "Α....../Γ     ./Ε     .",
       [](Persistency& s) {
         EXPECT_EQ(s.HintedLocations().size(), 2u);
         EXPECT_EQ(s.LevelLettersFoundWithMega(), std::vector<std::string>{"Ζ"});
       }},
      {"a pending word at column 2147483647", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("x", "ΑΓΕ", INT_MAX, 0));
       },
       "dropped the saved pending word", "Α....../Γ     ./Ε     .", nullptr},
      {"a pending word at row 2147483647", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("y", "ΑΓΕ", 0, INT_MAX));
       },
       "dropped the saved pending word", "Α....../Γ     ./Ε     .", nullptr},
      {"a pending word of other level files", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("x", "ΚΛΜ", 3, 2));
       },
       "dropped the saved pending word", "Α....../Γ     ./Ε     .", nullptr},
      {"a found pending word in another direction", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("x", "ΑΓΕ", 0, 0));
       },
       "dropped the saved pending word", "Α....../Γ     ./Ε     .", nullptr},
      {"a pending grid word that was never found", [](Persistency& s) {
         s.SetPendingWordLocation(WordLocation("x", "ΑΒΓΔΕΖΗ", 0, 0));
       },
       "dropped the saved pending word", "Α....../Γ     ./Ε     .", nullptr},
      {"board cells with no cell, a wrong letter, no letter or 100,000 letters", [&](Persistency& s) {
         TextGrid b = exactBoard();
         b[1][3] = "Α";     // no cell there
         b[0][1] = "Ω";     // the cell holds Β
         b[1][0] = "Ε";     // a found word's cell, wrong letter
         b[0][2] = "";      // not a letter
         b[0][4] = huge;    // one cell, one letter
         b[0][6] = "Η";     // a letter revealed on its own (a hint): kept
         s.SetBoardDump(b);
       },
       "dropped 5 saved board cells", "Α.....Η/Γ     ./Ε     .", nullptr},
      {"a board of other dimensions", [](Persistency& s) {
         s.SetBoardDump(TextGrid{{std::string("Α"), std::nullopt}, {std::nullopt, std::string("Β")}});
       },
       "does not fit its grid of 3 x 7", "Α....../Γ     ./Ε     .", nullptr},
      {"hinted locations off the grid, of other files, repeated", [](Persistency& s) {
         s.SetHintedLocations({WordLocation("y", "ΗΒΔ", 6, 0), WordLocation("x", "ΧΧΧ", 0, 0),
                               WordLocation("y", "ΗΒΔ", 6, 0), WordLocation("x", "ΑΒΓΔΕΖΗ", INT_MAX, 0),
                               WordLocation("x", "ΗΒΔ", 6, 0), WordLocation("y", "ΑΓΕ", 0, 0)});
       },
       "dropped 4 saved hinted locations", "Α....../Γ     ./Ε     .",
       [](Persistency& s) {
         ASSERT_EQ(s.HintedLocations().size(), 2u);
         EXPECT_TRUE(s.HintedLocations()[0].SamePlace(WordLocation("y", "ΗΒΔ", 6, 0)));
         EXPECT_TRUE(s.HintedLocations()[1].SamePlace(WordLocation("y", "ΑΓΕ", 0, 0)));
       }},
      {"mega letters not of the level, repeated or not one letter", [](Persistency& s) {
         s.SetLevelLettersFoundWithMega({"Ζ", "Ζ", "Ω", "ΑΒ", "", "Α"});
       },
       "dropped 4 saved mega letters", "Α....../Γ     ./Ε     .",
       [](Persistency& s) { EXPECT_EQ(s.LevelLettersFoundWithMega(), (std::vector<std::string>{"Ζ", "Α"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world({Seven(), ThreeByFive()});
    Persistency& store = world.Store();
    store.AddWordForCurrentLevel("ΑΓΕ");
    store.SetBoardDump(exactBoard());
    c.save(store);
    world.Restart();
    eng::LogCapture log;
    Crossword& grid = world.CreateGrid();
    if (c.logged) {
      EXPECT_TRUE(log.ContainsSubstring(c.logged)) << c.logged;
      EXPECT_TRUE(log.ContainsSubstring("Level 0: "));
    } else {
      EXPECT_FALSE(log.ContainsSubstring("dropped"));
    }
    ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
    EXPECT_EQ(Board(grid), c.board);
    EXPECT_EQ(world.Store().GetLevelWords(), std::vector<std::string>{"ΑΓΕ"});
    EXPECT_EQ(world.Store().CurrentLevel(), 0);
    if (c.check) c.check(world.Store());
    // Dropped for good: a restart finds nothing more to drop.
    world.Restart();
    eng::LogCapture again;
    world.CreateGrid();
    EXPECT_FALSE(again.ContainsSubstring("dropped")) << "the file was rewritten";
    EXPECT_FALSE(again.ContainsSubstring("does not fit"));
  }
}

TEST(SavedGrid, EveryFoundWordIsShownAfterARestartWhateverTheBoardHolds) {
  // A short word typed during a long word's reveal, and the program stopped during the short one's:
  // the saved pending word is the short one and the board was never saved.
  World world({Seven(), ThreeByFive()});
  Crossword* grid = &world.CreateGrid();
  grid->ValidateWord("ΑΒΓΔΕΖΗ", true);
  world.Run(0.1);
  grid->ValidateWord("ΗΒΔ", true);
  world.Run(0.05);
  ASSERT_EQ(world.Store().PendingWordLocation()->Word(), "ΗΒΔ");
  ASSERT_FALSE(world.Store().BoardDump());

  world.Restart();
  world.Particles().letterFound = "TestBurst";
  grid = &world.CreateGrid();
  // The long word at once, with no burst; the short one replayed.
  EXPECT_EQ(Board(*grid), "ΑΒΓΔΕΖΗ/.     ./.     .");
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  EXPECT_EQ(Board(*grid), "ΑΒΓΔΕΖΗ/.     Β/.     Δ");
  EXPECT_EQ(world.BurstsCreated(), 2) << "only the replayed word's own cells burst";
  ASSERT_TRUE(world.Store().BoardDump());
  EXPECT_EQ((*world.Store().BoardDump())[0][3], std::optional<std::string>("Δ"));

  // The board saved last lacks a found word's letters (stopped between the two writes).
  world.Restart();
  world.Store().SetBoardDump(TextGrid(3, std::vector<std::optional<std::string>>(7)));
  world.Store().AddWordForCurrentLevel("ΑΓΕ");
  world.Restart();
  grid = &world.CreateGrid();
  EXPECT_EQ(Board(*grid), "ΑΒΓΔΕΖΗ/Γ     Β/Ε     Δ");
  EXPECT_TRUE(world.RunUntil([&] { return world.Store().CurrentLevel() == 1; }, "the level finished", 3));
}

}  // namespace
}  // namespace gridtest
