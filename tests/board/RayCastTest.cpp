// The pointer dispatch: which object under the pointer gets a state, and which state.
#include <gtest/gtest.h>

#include "services/Button.h"
#include "board/RayCast.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "tests/board/PointerTestKit.h"

namespace {

using States = std::vector<std::string>;

class RayCastTest : public ::testing::Test {
 protected:
  RayCastTest() : scene(testkit::PhoneConfig()), pointer(scene) {
    eng::log::SetConsole(false);
    ray = &scene.CreateObject("Pointer").AddComponent<RayCast>();
  }

  // A 2 x 2 pressable at the origin with a sprite of the given sorting.
  Button& MakeButton(const std::string& name, int layer, int order, eng::Vec3 pos = {}) {
    eng::Object& o = scene.CreateObject(name);
    o.GetTransform().SetLocalPosition(pos);
    o.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
    auto& r = o.AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return o.AddComponent<Button>();
  }

  eng::Scene scene;
  testkit::Pointer pointer;
  RayCast* ray = nullptr;
};

TEST_F(RayCastTest, StatesFollowTheButton) {
  Button& b = MakeButton("B", 0, 1);
  testkit::StateLog log(b);
  pointer.Move({0, 0, 0});
  pointer.Move({0.1f, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mouseover", "mouseover"}));
  pointer.Press({0, 0, 0});
  pointer.Move({0.2f, 0, 0});
  pointer.Release({0, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mousedown", "mouseover", "mouseup"}));
  // Pressed and released before one frame: the press in that frame, the release in the next.
  pointer.Tap({0, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mousedown"}));
  scene.Frame();
  EXPECT_EQ(log.TakeStates(), (States{"mouseup"}));
  // Leaving entirely: one "mouseout", then nothing.
  pointer.Move({0, 5, 0});
  pointer.Move({0, 6, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mouseout"}));
}

// A finger that lifts leaves nothing under it: the button it rose from is left at once, and hears
// nothing more until the pointer moves or presses again (a mouse that moves hovers again).
TEST_F(RayCastTest, AReleasedPointerRestsOnNothingUntilItMoves) {
  Button& b = MakeButton("B", 0, 1);
  testkit::StateLog log(b);
  const eng::Vec2 at = pointer.Screen({0, 0, 0});
  eng::Input& input = scene.GetInput();
  input.FingerDown(7, at);
  scene.Frame();
  ASSERT_FALSE(b.Renderers().empty());
  const eng::Color own = b.Renderers().front().OriginalColor();
  input.FingerMove(7, at + eng::Vec2{2, 0});
  scene.Frame();
  EXPECT_EQ(b.Renderers().front().SpriteRenderer()->GetColor(), b.HighlightColor()) << "tinted under the finger";
  input.FingerUp(7, at + eng::Vec2{2, 0});
  scene.Frame();
  scene.RunFrames(3);
  EXPECT_EQ(log.TakeStates(), (States{"mousedown", "mouseover", "mouseup", "mouseout"}));
  EXPECT_EQ(b.Renderers().front().SpriteRenderer()->GetColor(), own) << "no tint is left behind";

  pointer.Move({0.1f, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mouseover"}));
  pointer.Release({0.1f, 0, 0});
  pointer.Press({0.1f, 0, 0});  // pressing again where it was released
  EXPECT_EQ(log.TakeStates(), (States{"mouseup", "mousedown"}));
}

TEST_F(RayCastTest, EveryEventOfAFrameIsDispatchedInOrder) {
  Button& left = MakeButton("Left", 0, 1, {-2, 0, 0});
  Button& right = MakeButton("Right", 0, 1, {2, 0, 0});
  testkit::StateLog l(left), r(right);
  eng::Input& in = scene.GetInput();
  in.MovePointer(pointer.Screen({-2, 0, 0}));
  in.MovePointer(pointer.Screen({2, 0, 0}));
  in.PressPointer(pointer.Screen({2, 0, 0}));
  in.MovePointer(pointer.Screen({-2, 0, 0}));
  in.ReleasePointer(pointer.Screen({-2, 0, 0}));
  scene.Frame();
  EXPECT_EQ(l.TakeStates(), (States{"mouseover", "mouseout"}));
  EXPECT_EQ(r.TakeStates(), (States{"mouseover", "mousedown"}));
  scene.Frame();  // the move after the press
  EXPECT_EQ(r.TakeStates(), (States{"mouseout"}));
  EXPECT_EQ(l.TakeStates(), (States{"mouseover"}));
  scene.Frame();  // the release, alone
  EXPECT_EQ(l.TakeStates(), (States{"mouseup"}));
  EXPECT_TRUE(r.states.empty());
}

TEST_F(RayCastTest, HighestRankWinsAndTiesGoToTheFirstHit) {
  Button& low = MakeButton("Low", 0, 50);
  Button& high = MakeButton("High", 1, 2);  // 102 beats 50
  Button& tie = MakeButton("Tie", 1, 2);
  testkit::StateLog lowLog(low), highLog(high), tieLog(tie);
  pointer.Move({0, 0, 0});
  EXPECT_TRUE(lowLog.states.empty());
  EXPECT_EQ(highLog.TakeStates(), (States{"mouseover"}));
  EXPECT_TRUE(tieLog.states.empty());
  ASSERT_EQ(ray->List().size(), 3u);
  EXPECT_EQ(ray->List()[0].globalIndex, 50);
  EXPECT_EQ(ray->List()[1].globalIndex, 102);
  EXPECT_EQ(ray->List()[1].lastState, "mouseover");
  EXPECT_EQ(ray->List()[2].lastState, "");
}

TEST_F(RayCastTest, SortingGroupRankReplacesTheSprites) {
  Button& grouped = MakeButton("Grouped", 0, 90);
  auto& group = grouped.GetObject().AddComponent<eng::SortingGroup>();
  group.SetSortingOrder(3);  // 3, although its sprite says 90
  Button& plain = MakeButton("Plain", 0, 10);
  testkit::StateLog g(grouped), p(plain);
  pointer.Move({0, 0, 0});
  EXPECT_TRUE(g.states.empty());
  EXPECT_EQ(p.TakeStates(), (States{"mouseover"}));
}

TEST_F(RayCastTest, RankZeroOrBelowNeverHearsAnything) {
  Button& zero = MakeButton("Zero", 0, 0);
  Button& negative = MakeButton("Negative", -1, 50, {0.5f, 0, 0});
  testkit::StateLog z(zero), n(negative);
  pointer.Move({0.5f, 0, 0});
  pointer.Press({0.5f, 0, 0});
  pointer.Release({0.5f, 0, 0});
  EXPECT_TRUE(z.states.empty());
  EXPECT_TRUE(n.states.empty());
}

TEST_F(RayCastTest, AHitWithNothingDrawnBlocksTheFrame) {
  Button& b = MakeButton("B", 0, 5);
  testkit::StateLog log(b);
  pointer.Move({0, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mouseover"}));
  // A bare collider beside the button's hit: nothing at all is delivered, not even "mouseout".
  eng::Object& blocker = scene.CreateObject("Blocker");
  blocker.GetTransform().SetLocalPosition({1.5f, 0, 0});
  blocker.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
  pointer.Move({0.8f, 0, 0});
  pointer.Press({0.8f, 0, 0});
  pointer.Release({0.8f, 0, 0});
  EXPECT_TRUE(log.states.empty());
  for (const GObjects& entry : ray->List()) EXPECT_EQ(entry.lastState, "");
  // Off the blocker the button is reachable again.
  pointer.Move({-0.5f, 0, 0});
  EXPECT_EQ(log.TakeStates(), (States{"mouseover"}));
}

TEST_F(RayCastTest, OnlyTheTargetThatGotAStateHearsItWasLeft) {
  Button& under = MakeButton("Under", 0, 1);
  Button& over = MakeButton("Over", 0, 2, {1.5f, 0, 0});
  testkit::StateLog u(under), o(over);
  pointer.Move({1, 0, 0});  // both hit, Over wins
  pointer.Move({-0.5f, 0, 0});  // only Under hit
  EXPECT_EQ(o.TakeStates(), (States{"mouseover", "mouseout"}));
  EXPECT_EQ(u.TakeStates(), (States{"mouseover"}));
}

TEST_F(RayCastTest, ADestroyedTargetIsForgotten) {
  Button& b = MakeButton("B", 0, 5);
  int outs = 0;
  eng::ScopedConnection c = b.OnCustomMouseOut.Add([&] { ++outs; });
  pointer.Move({0, 0, 0});
  scene.Destroy(&b.GetObject());
  scene.Frame();
  pointer.Move({0, 5, 0});
  EXPECT_EQ(outs, 0);
  EXPECT_TRUE(ray->List().empty());
}

}  // namespace
