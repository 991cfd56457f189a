// The autoplay player and the extra-words bonus: once ten or more words are stored it opens the book
// (or meets the popup a tenth word opened) and collects, through the pointer only, then plays on.
#include <gtest/gtest.h>

#include "board/AutoPlayer.h"
#include "tests/board/LevelWorld.h"

namespace {

// Plays level 2 (a wrong word, the extra word ΒΑΔ, the three grid words) with n words stored before.
struct StoredCase {
  int stored;
  int extraAfter;       // stored once the level is cleared
  const char* opening;  // the log line of the book's tap, null when the popup comes up by itself
};

class AutoPlayerExtraWords : public ::testing::TestWithParam<StoredCase> {};

TEST_P(AutoPlayerExtraWords, CollectsTheBonusThroughThePointerAndPlaysOn) {
  const StoredCase r = GetParam();
  leveltest::LevelWorld world;
  world.Store().SetCurrentLevel(2);
  for (int i = 0; i < r.stored; ++i) world.Store().AddExtraWordForCurrentLevel("Ξ" + std::to_string(i));
  const int coins = world.Store().Coins();
  world.GetManager().DisplayState(Manager::STATE_HOME);
  eng::LogCapture log;
  AutoPlayer& player = world.Player();
  player.Play(1, nullptr);
  const double limit = world.Scene().GetTime().unscaledTime + 60;
  while (!player.Done() && world.Scene().GetTime().unscaledTime < limit) world.Scene().Frame();

  ASSERT_TRUE(player.Done());
  EXPECT_EQ(player.Status(), 0) << player.Message();
  EXPECT_TRUE(log.Contains("Autoplay: collecting the extra-words bonus"));
  if (r.opening) {
    EXPECT_TRUE(log.Contains(r.opening));
  } else {
    EXPECT_FALSE(log.ContainsSubstring("Autoplay: opening the book"));
  }
  EXPECT_EQ(static_cast<int>(world.Store().GetExtraWords().size()), r.extraAfter);
  // The daily bonus, due on this fresh save, is collected at home first.
  EXPECT_EQ(world.Store().Coins(), coins + 100 + 100 + 15) << "the daily bonus, one extra-words bonus and the level's reward";
  EXPECT_EQ(world.Store().CurrentLevel(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stored, AutoPlayerExtraWords,
                         ::testing::Values(
                             // Due from the start: the book first, then the level's own extra word is kept.
                             StoredCase{12, 1, "Autoplay: opening the book (12 extra words)"},
                             // The level's extra word is the tenth: the popup opens by itself, after
                             // the book was opened once (as once a run) with nothing to collect.
                             StoredCase{9, 0, "Autoplay: opening the book (9 extra words)"}));

}  // namespace
