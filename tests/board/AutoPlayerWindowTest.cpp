// The autoplay player in a window: it holds while the game is paused for a window that lost the
// focus, and reaches message boxes in the order they lie on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "engine/Window.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "tests/board/LevelWorld.h"

namespace {

// Pointer events that reached the game.
struct PointerCount : eng::SceneService {
  explicit PointerCount(eng::Scene& s) : scene(s) {}
  void Update() override { events += static_cast<int>(scene.GetInput().PointerEvents().size()); }
  eng::Scene& scene;
  int events = 0;
};

// The player on level 3 of the small levels, run until its first word is on its way.
void StartPlaying(leveltest::LevelWorld& world) {
  world.Store().SetCurrentLevel(2);
  world.GetManager().DisplayState(Manager::STATE_HOME);
  world.Player().Play(1, nullptr);
  const double limit = world.Scene().GetTime().unscaledTime + 30;
  while (world.Player().Played().empty() && world.Scene().GetTime().unscaledTime < limit) world.Scene().Frame();
  ASSERT_FALSE(world.Player().Played().empty()) << "no word played";
}

void RunUntilDone(leveltest::LevelWorld& world, double seconds) {
  const double limit = world.Scene().GetTime().unscaledTime + seconds;
  while (!world.Player().Done() && world.Scene().GetTime().unscaledTime < limit) world.Scene().Frame();
}

TEST(AutoPlayerWindow, HoldsWhileTheWindowIsAwayAndFinishesOnceItIsBack) {
  leveltest::LevelWorld world;
  PointerCount& pointer = world.Scene().Service<PointerCount>();
  StartPlaying(world);
  eng::Window& window = world.Scene().Service<eng::Window>();
  eng::LogCapture log;

  // Away for longer than any of the player's waits, in the middle of a drag.
  window.SetFocused(false);
  world.Scene().Frame();
  const int before = pointer.events;
  world.Run(120);
  EXPECT_EQ(pointer.events, before) << "input fed to a paused game";
  EXPECT_FALSE(world.Player().Done()) << world.Player().Message();
  EXPECT_EQ(world.Store().CurrentLevel(), 2);
  EXPECT_TRUE(log.Contains("Autoplay: the window is away; waiting for it"));

  window.SetFocused(true);
  RunUntilDone(world, 60);
  ASSERT_TRUE(world.Player().Done());
  EXPECT_EQ(world.Player().Status(), 0) << world.Player().Message();
  EXPECT_EQ(world.Store().CurrentLevel(), 3);
  EXPECT_LT(world.Player().GetTally().seconds, 60) << "the time away is not the player's";
}

// A box that came up over another one (the share's message over a hint's question) is answered first;
// the one under it then, and the level goes on.
TEST(AutoPlayerWindow, AnswersTheNewestMessageBoxFirst) {
  leveltest::LevelWorld world;
  StartPlaying(world);
  PopUpManager& popups = world.Scene().Service<PopUpManager>();
  std::vector<std::string> answered;
  Notification* question = popups.CreateNotification("question", true);
  Notification* message = popups.CreateNotification("message", false);
  ASSERT_TRUE(question && message);
  question->OnResponse.Add([&](Notification::NotificationResponse) { answered.push_back("question"); });
  message->OnResponse.Add([&](Notification::NotificationResponse) { answered.push_back("message"); });

  RunUntilDone(world, 60);
  ASSERT_TRUE(world.Player().Done()) << "still playing: a box was never answered";
  EXPECT_EQ(world.Player().Status(), 0) << world.Player().Message();
  ASSERT_GE(answered.size(), 2u);
  EXPECT_EQ(answered.front(), "message");
  EXPECT_EQ(answered.back(), "question");
}

}  // namespace
