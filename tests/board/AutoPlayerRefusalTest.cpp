// The autoplay player answers the first message box of a run that offers a red button with it (with
// the keyboard, Escape): the hint's question refused is neither used nor paid, then asked again and
// answered yes.
#include <gtest/gtest.h>

#include <string>

#include "board/AutoPlayer.h"
#include "tests/board/LevelWorld.h"

namespace {

TEST(AutoPlayerRefusal, TheFirstHintIsRefusedThenAskedAgainAndTakenOnce) {
  struct Case {
    bool used;  // the free first hint already taken on an earlier level
    int paid;
    bool keyboard;  // refused with Escape, which closes the box
  };
  for (const Case c : {Case{false, 0, false}, Case{true, 120, false}, Case{true, 120, true}}) {
    SCOPED_TRACE(testing::Message() << "used " << c.used << ", keyboard " << c.keyboard);
    // Level 15 (the five-letter level of the small ones): the hint is unlocked.
    leveltest::LevelWorld world;
    world.Store().SetCurrentLevel(14);
    world.Store().SetHintPowerupUsed(c.used);
    const int coins = world.Store().Coins();
    world.GetManager().DisplayState(Manager::STATE_HOME);
    eng::LogCapture log;
    AutoPlayer& player = world.Player();
    player.Play(1, nullptr, c.keyboard);
    const double limit = world.Scene().GetTime().unscaledTime + 120;
    while (!player.Done() && world.Scene().GetTime().unscaledTime < limit) world.Scene().Frame();

    ASSERT_TRUE(player.Done());
    EXPECT_EQ(player.Status(), 0) << player.Message();
    EXPECT_EQ(log.Count("Autoplay: pressing hint"), 2);
    EXPECT_EQ(log.Count("Autoplay: answering no"), 1);
    EXPECT_EQ(player.GetTally().hints, 1);
    EXPECT_EQ(player.GetTally().coinsPaid, c.paid);
    EXPECT_TRUE(world.Store().HintPowerupUsed());
    // The daily bonus (due on this fresh save, its button reached with Tab by the keys) and the
    // level's reward, less the one hint paid: a refusal taken as a yes would have used the free hint
    // or paid twice.
    EXPECT_EQ(world.Store().Coins(), coins + 100 + 15 - c.paid);
  }
}

}  // namespace
