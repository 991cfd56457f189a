// One finger is the pointer: the first down while none is, until it lifts.
#include <gtest/gtest.h>

#include "engine/Input.h"

namespace eng {
namespace {

TEST(Touch, TheFirstFingerIsThePointerUntilItLifts) {
  Input in;
  in.FingerDown(7, {10, 10});
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  in.BeginFrame();
  // A second finger neither presses, moves nor releases the pointer.
  in.FingerDown(8, {300, 300});
  in.FingerMove(8, {310, 310});
  EXPECT_FALSE(in.GetPointerDown());
  EXPECT_EQ(in.PointerPosition(), (Vec2{10, 10}));
  in.FingerMove(7, {20, 25});
  EXPECT_EQ(in.PointerPosition(), (Vec2{20, 25}));
  in.BeginFrame();  // a lift after a move comes in a frame of its own
  in.FingerUp(8, {310, 310});
  EXPECT_FALSE(in.GetPointerUp());
  EXPECT_TRUE(in.GetPointer());
  in.FingerUp(7, {30, 30});
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());
  in.BeginFrame();
  // With the first lifted, the other finger still down does not take over; the next new touch does.
  in.FingerMove(8, {320, 320});
  EXPECT_EQ(in.PointerPosition(), (Vec2{30, 30}));
  in.FingerDown(9, {50, 60});
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_EQ(in.PointerPosition(), (Vec2{50, 60}));
}

}  // namespace
}  // namespace eng
