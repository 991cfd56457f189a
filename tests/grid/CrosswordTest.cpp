// The crossword: layout, restore, validation and its recording, the timed reveal and the cleared level.
#include "grid/Crossword.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "tests/grid/GridWorld.h"

namespace gridtest {
namespace {

// What the board dump of the grid should hold.
TextGrid Dump(const Crossword& grid) {
  TextGrid out(grid.Rows(), std::vector<std::optional<std::string>>(grid.Columns()));
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Columns(); ++c)
      if (std::string s = Shown(grid, r, c); !s.empty()) out[r][c] = s;
  return out;
}

const WordLocation& Word(LevelInfo& level, const std::string& word) {
  for (const WordLocation& w : level.WordsLocation())
    if (w.Word() == word) return w;
  throw std::logic_error("no word " + word);
}

int RevealedCount(const WordLocation& w) {
  int n = 0;
  for (std::size_t i = 0; i < w.Hinted().size(); ++i) n += w.Hinted()[i] == w.Letters()[i];
  return n;
}

TEST(Crossword, SizeAndCellPositionsOfAThreeByFiveGrid) {
  {
  World world({ThreeByFive()});
  Crossword& grid = world.CreateGrid("TestCrossword");  // cells of 1 x 1 world unit

  EXPECT_EQ(grid.GetSize(), (eng::Vec2{5, 3}));
  ASSERT_NE(grid.At(2, 4), nullptr);
  EXPECT_EQ(grid.At(2, 4)->position, (eng::Vec2{4.5f, -2.5f}));
  EXPECT_EQ(grid.At(0, 0)->position, (eng::Vec2{0.5f, -0.5f}));
  EXPECT_EQ(grid.At(1, 3), nullptr);  // no cell where the level has none
  EXPECT_EQ(grid.At(3, 0), nullptr);  // outside
  EXPECT_EQ(&grid.At(2, 4)->letterContainer->GetTransform().Parent()->GetObject(), &grid.GetObject());
  EXPECT_EQ(grid.GetObject().GetTransform().ChildCount(), 9);
  EXPECT_EQ(Board(grid), "...../    ./  ...");
  }

  // The game's own cell is 1.28 units square; its pitch follows.
  World game({ThreeByFive()});
  Crossword& real = game.CreateGrid();
  EXPECT_NEAR(real.GetSize().x, 5 * 1.28f, 1e-4);
  EXPECT_NEAR(real.GetSize().y, 3 * 1.28f, 1e-4);
  EXPECT_NEAR(real.At(2, 4)->position.x, 4.5f * 1.28f, 1e-4);
  EXPECT_NEAR(real.At(2, 4)->position.y, -2.5f * 1.28f, 1e-4);
  game.Scene().Frame();
  // The cell measured for the pitch is gone again.
  for (const auto& root : game.Scene().Roots()) EXPECT_EQ(root->GetComponent<LetterContainer>(), nullptr);
}

TEST(Crossword, ValidationResultsAndWhatTheyRecord) {
  World world({FullThreeByThree()});
  Crossword& grid = world.CreateGrid();
  Persistency& store = world.Store();

  struct Case {
    const char* word;
    WordMarkUp result;
    std::vector<std::string> found;
    std::vector<std::string> extras;
  };
  const Case cases[] = {
      {"ΑΒΓ", WordMarkUp::Correct, {"ΑΒΓ"}, {}},
      {"ΑΒΓ", WordMarkUp::ALREADY_FOUND, {"ΑΒΓ"}, {}},
      {"ΞΑ", WordMarkUp::Extra, {"ΑΒΓ"}, {"ΞΑ"}},
      {"ΞΑ", WordMarkUp::ALREADY_EXTRA_FOUND, {"ΑΒΓ"}, {"ΞΑ"}},
      {"ΑΓΒ", WordMarkUp::Correct, {"ΑΒΓ", "ΑΓΒ"}, {"ΞΑ"}},  // in "all_words" too, never an extra word
      {"ΩΨΩ", WordMarkUp::Wrong, {"ΑΒΓ", "ΑΓΒ"}, {"ΞΑ"}},
      {"αβγ", WordMarkUp::Wrong, {"ΑΒΓ", "ΑΓΒ"}, {"ΞΑ"}},  // exact, case-sensitive
      {"", WordMarkUp::Wrong, {"ΑΒΓ", "ΑΓΒ"}, {"ΞΑ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string before = world.Save().ReadSave();
    EXPECT_EQ(grid.ValidateWord(c.word, true), c.result);
    EXPECT_EQ(store.GetLevelWords(), c.found);
    EXPECT_EQ(store.GetExtraWords(), c.extras);
    if (c.result == WordMarkUp::Correct || c.result == WordMarkUp::ALREADY_FOUND) {
      ASSERT_TRUE(store.PendingWordLocation());
      EXPECT_EQ(store.PendingWordLocation()->Word(), c.word);
    }
    if (c.result == WordMarkUp::Wrong || c.result == WordMarkUp::ALREADY_EXTRA_FOUND) {
      EXPECT_EQ(world.Save().ReadSave(), before) << "nothing is written";
    }
    ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  }
}

TEST(Crossword, TheTenthStoredExtraWordOpensThePopup) {
  {
  World world({FullThreeByThree()});
  Crossword& grid = world.CreateGrid();
  Persistency& store = world.Store();
  // Eight extra words kept from earlier levels (the list survives level changes).
  for (int i = 0; i < 8; ++i) store.AddExtraWordForCurrentLevel("ΠΡΙΝ" + std::to_string(i));
  store.AddExtraWordForCurrentLevel(FullExtras()[0]);  // ... one of them also an extra word here

  EXPECT_EQ(grid.ValidateWord(FullExtras()[0], false), WordMarkUp::ALREADY_EXTRA_FOUND);
  EXPECT_EQ(store.GetExtraWords().size(), 9u);
  EXPECT_EQ(grid.ValidateWord(FullExtras()[1], false), WordMarkUp::DISPLAY_EXTRA_POP);  // 10
  EXPECT_EQ(grid.ValidateWord(FullExtras()[2], false), WordMarkUp::DISPLAY_EXTRA_POP);  // 11
  EXPECT_EQ(grid.ValidateWord(FullExtras()[2], false), WordMarkUp::ALREADY_EXTRA_FOUND);
  }

  World eight({FullThreeByThree()});
  Crossword& other = eight.CreateGrid();
  for (int i = 0; i < 8; ++i) eight.Store().AddExtraWordForCurrentLevel("ΠΡΙΝ" + std::to_string(i));
  EXPECT_EQ(other.ValidateWord(FullExtras()[3], false), WordMarkUp::Extra);  // 9
  EXPECT_EQ(other.ValidateWord(FullExtras()[4], false), WordMarkUp::DISPLAY_EXTRA_POP);  // 10
}

TEST(Crossword, CrossingWordsShareTheirCellAndCompleteOthers) {
  World world({FullThreeByThree()});
  Crossword& grid = world.CreateGrid();
  LevelInfo& level = world.CurrentLevelInfo();

  grid.ValidateWord("ΑΒΓ", true);
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  grid.ValidateWord("ΑΓΒ", true);
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  EXPECT_EQ(Board(grid), "ΑΒΓ/Γ../Β..");
  // The shared cell counts once in each word; every crossed word has its one letter marked.
  EXPECT_EQ(RevealedCount(Word(level, "ΑΒΓ")), 1);
  EXPECT_EQ(RevealedCount(Word(level, "ΑΓΒ")), 1);
  for (const char* w : {"ΓΑΒ", "ΒΓΑ", "ΒΑΓ", "ΓΒΑ"}) EXPECT_EQ(RevealedCount(Word(level, w)), 1) << w;
  EXPECT_EQ(world.Store().GetLevelWords(), (std::vector<std::string>{"ΑΒΓ", "ΑΓΒ"}));

  // Typed again, a found word marks nothing more.
  EXPECT_EQ(grid.ValidateWord("ΑΓΒ", true), WordMarkUp::ALREADY_FOUND);
  EXPECT_EQ(RevealedCount(Word(level, "ΑΒΓ")), 1);

  // The third row fills every column: all three count as found without being typed.
  grid.ValidateWord("ΓΑΒ", true);
  EXPECT_EQ(grid.ValidateWord("ΒΓΑ", true), WordMarkUp::Correct);
  EXPECT_EQ(world.Store().GetLevelWords(),
            (std::vector<std::string>{"ΑΒΓ", "ΑΓΒ", "ΓΑΒ", "ΒΑΓ", "ΓΒΑ", "ΒΓΑ"}));
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  EXPECT_EQ(Board(grid), "ΑΒΓ/ΓΑΒ/ΒΓΑ");
}

TEST(Crossword, ACrossingCompletionStillCountsAfterARestart) {
  World world({FullThreeByThree()});
  Crossword* grid = &world.CreateGrid();
  grid->ValidateWord("ΑΒΓ", true);
  grid->ValidateWord("ΓΑΒ", true);
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));

  world.Restart();  // the marks made by crossings are not saved
  grid = &world.CreateGrid();
  EXPECT_EQ(Board(*grid), "ΑΒΓ/ΓΑΒ/...");
  const int level = world.Store().CurrentLevel();
  EXPECT_EQ(grid->ValidateWord("ΒΓΑ", true), WordMarkUp::Correct);
  EXPECT_EQ(world.Store().GetLevelWords().size(), 6u);
  EXPECT_TRUE(world.RunUntil([&] { return world.Store().CurrentLevel() == level + 1; }, "the level cleared", 3));
}

// When each letter appeared, in seconds after the word was validated, and when the reveal ended.
struct Timeline {
  std::vector<double> letters;
  double saved = -1;
};

Timeline Watch(World& world, Crossword& grid, const std::vector<std::pair<int, int>>& cells) {
  Timeline t;
  t.letters.assign(cells.size(), -1);
  const double start = world.Now();
  auto look = [&] {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (t.letters[i] < 0 && !Shown(grid, cells[i].first, cells[i].second).empty()) t.letters[i] = world.Now() - start;
    if (t.saved < 0 && !world.Store().PendingWordLocation()) t.saved = world.Now() - start;
  };
  look();
  for (int f = 0; f < 90 && t.saved < 0; ++f) {
    world.Scene().Frame();
    look();
  }
  return t;
}

TEST(Crossword, ATypedWordIsRevealedLetterByLetterAtAnEvenPace) {
  struct Case {
    const char* word;
    std::vector<std::pair<int, int>> cells;
    double step;
  };
  const Case cases[] = {
      {"ΑΓΕ", {{0, 0}, {1, 0}, {2, 0}}, 0.06},                                   // 0.18 s in all
      {"ΑΒΓΔΕΖΗ", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, 0.14},  // 0.98 s in all
  };
  const double frame = 1.0 / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    World world({Seven()});
    world.Particles().letterFound = "TestBurst";
    Crossword& grid = world.CreateGrid();
    world.Scene().Frame();

    ASSERT_EQ(grid.ValidateWord(c.word, true), WordMarkUp::Correct);
    EXPECT_FALSE(world.Store().BoardDump()) << "the board is saved when the reveal ends";
    Timeline t = Watch(world, grid, c.cells);
    const double n = static_cast<double>(c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      // Shown on the first frame at or after its moment.
      EXPECT_GE(t.letters[i], i * c.step - 1e-6) << i;
      EXPECT_LT(t.letters[i], i * c.step + frame) << i;
    }
    EXPECT_GE(t.saved, 0.02 * n * n - 1e-6);
    EXPECT_LT(t.saved, 0.02 * n * n + frame);
    ASSERT_TRUE(world.Store().BoardDump());
    EXPECT_EQ(*world.Store().BoardDump(), Dump(grid));
    // A burst for each new letter.
    EXPECT_EQ(world.BurstsCreated(), static_cast<int>(n));
  }
}

TEST(Crossword, AFoundWordTypedAgainShakesItsCellsInsteadOfBursting) {
  World world({Seven()});
  world.Particles().letterFound = "TestBurst";
  Crossword& grid = world.CreateGrid();
  grid.ValidateWord("ΑΓΕ", true);
  world.Run(0.5);
  ASSERT_EQ(world.BurstsCreated(), 3);

  // Twice in the same frame: the second shake must not leave the cells off their places.
  EXPECT_EQ(grid.ValidateWord("ΑΓΕ", true), WordMarkUp::ALREADY_FOUND);
  EXPECT_EQ(grid.ValidateWord("ΑΓΕ", true), WordMarkUp::ALREADY_FOUND);
  eng::Transform& cell = grid.At(1, 0)->letterContainer->GetTransform();
  const eng::Vec3 rest = cell.LocalPosition();
  float widest = 0;
  for (int f = 0; f < 40; ++f) {
    world.Scene().Frame();
    widest = std::max(widest, std::fabs(cell.LocalPosition().x - rest.x));
    EXPECT_EQ(cell.LocalPosition().y, rest.y);  // horizontal only
  }
  EXPECT_GT(widest, 0.05f);
  EXPECT_LE(widest, 0.8f + 1e-4f);
  for (int r = 0; r < 3; ++r) {
    const eng::Vec3 p = grid.At(r, 0)->letterContainer->GetTransform().LocalPosition();
    EXPECT_EQ(p.XY(), grid.At(r, 0)->position) << r;
  }
  EXPECT_EQ(world.BurstsCreated(), 3) << "no burst for a word found before";
  EXPECT_FALSE(world.Store().PendingWordLocation());
}

TEST(Crossword, ARestartShowsTheSavedLettersAndReplaysThePendingWord) {
  World world({Seven()});
  Crossword* grid = &world.CreateGrid();
  grid->ValidateWord("ΑΓΕ", true);
  ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  grid->ValidateWord("ΑΒΓΔΕΖΗ", true);
  world.Run(0.3);  // two letters of seven shown, the program stops
  EXPECT_EQ(Board(*grid), "ΑΒΓ..../Γ     ./Ε     .");

  world.Restart();
  world.Particles().letterFound = "TestBurst";
  const int sounds = static_cast<int>(world.Scene().Service<eng::Audio>().Played().size());
  grid = &world.CreateGrid();
  // The saved board comes back at once, with the letter sound and no burst.
  EXPECT_EQ(Board(*grid), "Α....../Γ     ./Ε     .");
  EXPECT_FALSE(grid->At(1, 0)->letterContainer->HasParticle());
  EXPECT_TRUE(grid->At(0, 1)->letterContainer->HasParticle());
  const auto& played = world.Scene().Service<eng::Audio>().Played();
  int letterSounds = 0;
  for (std::size_t i = sounds; i < played.size(); ++i) letterSounds += played[i].clip == "Audio/LetterDisplay";
  EXPECT_EQ(letterSounds, 1) << "three restored cells and the first replayed letter, all in one frame, sound as one";
  // The pending word is played again; only the cells that were not restored burst.
  world.Run(1.0);
  EXPECT_EQ(Board(*grid), "ΑΒΓΔΕΖΗ/Γ     ./Ε     .");
  EXPECT_EQ(world.BurstsCreated(), 6);
  EXPECT_FALSE(world.Store().PendingWordLocation());
  EXPECT_EQ(*world.Store().BoardDump(), Dump(*grid));
}

TEST(Crossword, OverlappingRevealsKeepTheWordStillBeingRevealedPending) {
  World world({Seven()});
  Crossword* grid = &world.CreateGrid();
  grid->ValidateWord("ΑΒΓΔΕΖΗ", true);  // 0.98 s
  world.Run(0.1);
  grid->ValidateWord("ΑΓΕ", true);  // 0.18 s, ends first
  EXPECT_EQ(world.Store().PendingWordLocation()->Word(), "ΑΓΕ");
  world.Run(0.3);
  ASSERT_TRUE(world.Store().PendingWordLocation()) << "the seven-letter word is still being shown";
  EXPECT_EQ(world.Store().PendingWordLocation()->Word(), "ΑΒΓΔΕΖΗ");

  world.Restart();  // stops half way through the long word
  grid = &world.CreateGrid();
  world.Run(1.2);
  EXPECT_EQ(Board(*grid), "ΑΒΓΔΕΖΗ/Γ     ./Ε     .");
  EXPECT_FALSE(world.Store().PendingWordLocation());
}

TEST(Crossword, ALevelAlreadyCompleteIsReportedBeforeItsGridsFirstFrame) {
  eng::LogCapture log;
  World world({Seven(), ThreeByFive()});
  for (const char* w : {"ΑΒΓΔΕΖΗ", "ΑΓΕ", "ΗΒΔ"}) world.Store().AddWordForCurrentLevel(w);
  world.CreateGrid();
  EXPECT_EQ(world.Store().CurrentLevel(), 0) << "the screen around the grid is still being built";
  world.Scene().Frame();
  EXPECT_EQ(world.Store().CurrentLevel(), 1);
  world.Run(2);
  EXPECT_EQ(world.Store().CurrentLevel(), 1);
}

TEST(Crossword, TheClearedLevelIsReportedOnceWhateverTheRevealsRunning) {
  {
    SCOPED_TRACE("three reveals ending together");
    World world({FullThreeByThree(), ThreeByFive(), ThreeByFive()});
    Crossword& grid = world.CreateGrid();
    for (const char* w : {"ΑΒΓ", "ΓΑΒ", "ΒΓΑ"}) grid.ValidateWord(w, true);
    world.Run(1.1);
    EXPECT_EQ(world.Store().CurrentLevel(), 0) << "a second after the last reveal";
    world.Run(0.2);
    EXPECT_EQ(world.Store().CurrentLevel(), 1);
    world.Run(2);
    EXPECT_EQ(world.Store().CurrentLevel(), 1);
  }
  {
    SCOPED_TRACE("a reveal that ends after the level has moved on");
    World world({Seven(), ThreeByFive(), ThreeByFive()});
    Crossword& grid = world.CreateGrid();
    for (const char* w : {"ΑΓΕ", "ΗΒΔ", "ΑΒΓΔΕΖΗ"}) grid.ValidateWord(w, true);
    world.Run(1.05);  // complete at 0.18 s; the report is due at 1.18 s
    EXPECT_EQ(grid.ValidateWord("ΑΒΓΔΕΖΗ", true), WordMarkUp::ALREADY_FOUND);  // its reveal ends at 2.03 s
    world.Run(3);
    EXPECT_EQ(world.Store().CurrentLevel(), 1);
    // The next level starts clean: the old grid wrote nothing into it.
    EXPECT_FALSE(world.Store().BoardDump());
    EXPECT_FALSE(world.Store().PendingWordLocation());
    EXPECT_TRUE(world.Store().GetLevelWords().empty());
    EXPECT_EQ(grid.ValidateWord("ΓΔΒ", true), WordMarkUp::Wrong) << "the old grid records nothing more";
    EXPECT_TRUE(world.Store().GetLevelWords().empty());
  }
}

TEST(Crossword, ASavedBoardOfOtherDimensionsIsIgnored) {
  World world({ThreeByFive()});
  world.Store().SetBoardDump(TextGrid{{std::string("Α"), std::nullopt}, {std::nullopt, std::string("Β")}});
  // A damaged save can also name a pending word off the grid.
  world.Store().SetPendingWordLocation(WordLocation("x", "ΚΛΜ", 3, 2));
  eng::LogCapture log;
  Crossword& grid = world.CreateGrid();
  EXPECT_TRUE(log.ContainsSubstring("does not fit its grid of 3 x 5")) << "logged";
  EXPECT_TRUE(log.ContainsSubstring("dropped the saved pending word \"ΚΛΜ\"")) << "logged";
  world.Run(0.5);
  // Neither the board nor the pending word belongs to this grid: nothing of them is shown.
  EXPECT_EQ(Board(grid), "...../    ./  ...");
  EXPECT_FALSE(world.Store().PendingWordLocation());
  EXPECT_EQ(grid.ValidateWord("ΓΔΒ", true), WordMarkUp::Correct);
}

}  // namespace
}  // namespace gridtest
