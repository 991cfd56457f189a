// The tests' wait for an outcome: it stops on the frame the outcome first holds, and when it never
// does it runs out its time and says what did not happen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "tests/support/RunUntil.h"

namespace {

TEST(RunUntil, StopsOnTheFrameTheOutcomeHoldsOrNamesItWhenItNeverDoes) {
  eng::Scene scene;
  eng::Object& popup = scene.CreateObject("Popup");
  eng::Object& container = scene.CreateObject("MainContainer", &popup.GetTransform());
  eng::Tween slide = eng::tween::LocalMoveY(container.GetTransform(), 10, 0.5f);
  scene.Frame();
  EXPECT_FALSE(testsupport::AtRest(scene, popup)) << "its container still moves";

  const double start = scene.GetTime().unscaledTime;
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return testsupport::AtRest(scene, popup); }, "the slide ended", 2));
  EXPECT_FALSE(slide.IsActive());
  EXPECT_NEAR(scene.GetTime().unscaledTime - start, 0.5, 1.5 / 60) << "not a frame more than it took";

  const int frames = scene.GetTime().frameCount;
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [] { return true; }, "already so", 2));
  EXPECT_EQ(scene.GetTime().frameCount, frames) << "an outcome that holds already costs no frame";

  const ::testing::AssertionResult never = testsupport::RunUntil(
      scene, [] { return false; }, "the door opened", 0.5);
  EXPECT_FALSE(never);
  EXPECT_NE(std::string(never.message()).find("the door opened"), std::string::npos) << never.message();
  EXPECT_EQ(scene.GetTime().frameCount, frames + 30) << "the whole half second, no more";
}

}  // namespace
