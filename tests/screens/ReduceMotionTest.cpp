// Reduce motion, switched on in the save: words are revealed at once without bursts, popups appear in place,
// the coin rain lets no coin fall, and the home screen's rays, the clouds and the level-cleared mascot hold
// still, while what follows each of them keeps its time.
#include <gtest/gtest.h>

#include <string>

#include "board/Level.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "grid/Crossword.h"
#include "grid/ParticleManager.h"
#include "screens/Background.h"
#include "screens/CoinRain.h"
#include "services/PopUpManager.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// Counts the grid cells whose container holds a letter. At can give null for a cell and a slot can
// lack its container, so the condition tests each pointer before going through it.
int LettersShown(const Crossword& cross) {
  int n = 0;
  for (int r = 0; r < cross.Rows(); ++r)
    for (int c = 0; c < cross.Columns(); ++c)
      if (const CrossWordLetter* slot = cross.At(r, c); slot && slot->letterContainer && slot->letterContainer->GetLetter())
        ++n;
  return n;
}

// Returns (-1, -1, -1) when the popup has no MainContainer, so a missing container is not taken
// for one resting at y 0 and the reduced pass fails.
eng::Vec3 ContainerAt(eng::Object& popup) {
  eng::Transform* main = popup.GetTransform().Find("MainContainer");
  return main ? main->LocalPosition() : eng::Vec3{-1, -1, -1};
}

TEST(ReduceMotionTest, AWordIsRevealedAtOnceWithoutBurstsAndThePopupAppearsInPlace) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "normal");
    LevelWorld world;
    world.Store().SetReduceMotion(reduced);
    Level& level = world.Show(2);
    world.Run(1);
    Crossword& cross = *level.Cross();
    // Starting from zero means that the count below comes from this word alone.
    ASSERT_EQ(LettersShown(cross), 0);
    cross.ValidateWord("ΑΒΓΔΕ", true);
    world.Scene().RunFrames(2);
    // Two frames are enough for all five letters when reduced, but catch the normal reveal after
    // its first letter. Running more frames here would change the normal count.
    EXPECT_EQ(LettersShown(cross), reduced ? 5 : 1);
    // Comparing with the flag checks both passes: no live particle when reduced, at least one
    // otherwise.
    EXPECT_EQ(world.Scene().Service<ParticleManager>().LiveCount() == 0, reduced);

    eng::Object* popup = world.Scene().Service<PopUpManager>().CreatePopup(PopUpManager::SETTINGS, true);
    ASSERT_NE(popup, nullptr);
    world.Scene().RunFrames(2);
    EXPECT_EQ(ContainerAt(*popup).y == 0, reduced) << ContainerAt(*popup).y;
  }
}

TEST(ReduceMotionTest, TheCoinRainEndsAtOnceWithNoCoin) {
  LevelWorld world;
  world.Store().SetReduceMotion(true);
  PopUpManager& popups = world.Scene().Service<PopUpManager>();
  eng::Object* rain = popups.CreatePopup(PopUpManager::COIN_RAIN, false);
  ASSERT_NE(rain, nullptr);
  // The popup may be destroyed during any frame of the loop, so it is reached through this
  // reference, which then gives null, and not through the raw pointer.
  const eng::Ref<eng::Object> kept(rain);
  int coins = 0;
  // Coins are summed over the frames, so one coin living for three frames would add 3. Only a
  // total of zero has a meaning here.
  for (int frame = 0; frame < 30 && kept.Get(); ++frame) {
    world.Scene().Frame();
    if (eng::Object* r = kept.Get())
      if (auto* c = r->GetComponent<CoinRain>()) coins += static_cast<int>(c->Coins().size());
  }
  EXPECT_EQ(kept.Get(), nullptr) << "closed and gone within half a second";
  EXPECT_EQ(coins, 0);
}

// Switched on while they run: the rays and the clouds stop where they began, and stay there.
TEST(ReduceMotionTest, TheRaysAndTheCloudsHoldStill) {
  LevelWorld world;
  world.GetManager().DisplayState(GameFlow::STATE_HOME);
  ASSERT_TRUE(world.RunUntilHomeAtRest());
  world.Run(1);
  world.Store().SetReduceMotion(true);
  // The new setting gets two frames to act before the reference angle and position are read, so a
  // jump back to the start is not counted as movement.
  world.Scene().RunFrames(2);
  eng::Transform* rays = world.GetManager().IntroObject()->GetTransform().Find("stripes");
  ASSERT_NE(rays, nullptr);
  auto* background = world.GetManager().BackgroundObject()->GetComponent<Background>();
  ASSERT_NE(background, nullptr);
  const float angle = rays->LocalEulerAngles().z;
  const eng::Vec3 cloud = background->Cloud(1)->Position();
  world.Run(3);
  EXPECT_FLOAT_EQ(rays->LocalEulerAngles().z, angle);
  EXPECT_FLOAT_EQ(background->Cloud(1)->Position().x, cloud.x);
}

TEST(ReduceMotionTest, TheLevelClearedMascotStandsStillWhileTheScreenGoesOn) {
  LevelWorld world;
  world.Store().SetReduceMotion(true);
  world.Show(0);
  eng::Object* cleared = world.Scene().Service<PopUpManager>().CreatePopup(PopUpManager::LEVEL_CLEARED, true);
  ASSERT_NE(cleared, nullptr);
  world.Run(1);
  eng::Transform* character = eng::SearchTransform(&cleared->GetTransform(), "MainContainer/Character");
  ASSERT_NE(character, nullptr);
  auto* skeleton = character->GetObject().GetComponent<eng::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_TRUE(skeleton->Still());
  // Without children poses would return an empty string each time, and the comparisons below would
  // pass without checking anything.
  ASSERT_GT(character->ChildCount(), 0);
  auto poses = [&] {
    std::string out;
    for (int i = 0; i < character->ChildCount(); ++i) {
      const eng::Transform& part = *character->GetChild(i);
      out += std::to_string(part.LocalPosition().x) + "," + std::to_string(part.LocalPosition().y) + "," +
             std::to_string(part.LocalEulerAngles().z) + ";";
    }
    return out;
  };
  const std::string first = poses();
  // Sampling every quarter second also catches a movement that returns to its first pose by the
  // end.
  for (int i = 0; i < 8; ++i) {
    world.Run(0.25);
    EXPECT_EQ(poses(), first) << "at " << i;
  }
  // The choreography after the intro still came: the title is shown.
  eng::Transform* title = eng::SearchTransform(&cleared->GetTransform(), "MainContainer/LevelComplete/LevelTitle");
  ASSERT_NE(title, nullptr);
  // By now 1 + 8 * 0.25 = 3 s have run, past the 0.5 s wait and 1.6 s intro that LevelClearedTest
  // expects before the title is activated.
  EXPECT_TRUE(title->GetObject().ActiveSelf());
}

}  // namespace
