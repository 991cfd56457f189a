#include <gtest/gtest.h>

#include "engine/Camera.h"

namespace eng {
namespace {

TEST(CameraTest, WorldScreenRoundTripFor916And34) {
  struct Case {
    int w, h;
    float halfWidth;  // half the view width in world units at orthographic size 9.6
  } cases[] = {{1080, 1920, 5.4f}, {540, 960, 5.4f}, {1536, 2048, 7.2f}, {768, 1024, 7.2f}};
  for (auto c : cases) {
    Camera cam;
    cam.SetScreen({c.w, c.h, {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}});
    cam.SetPosition({0.5f, -1, -10});
    const Rect view = cam.ViewRect();
    EXPECT_NEAR(view.width / 2, c.halfWidth, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(view.height, 19.2f, 1e-4);
    // The view's corners land on the screen's corners (origin bottom-left).
    const Vec2 bl = cam.WorldToScreenPoint({view.XMin(), view.YMin(), 0});
    const Vec2 tr = cam.WorldToScreenPoint({view.XMax(), view.YMax(), 0});
    EXPECT_NEAR(bl.x, 0, 1e-2);
    EXPECT_NEAR(bl.y, 0, 1e-2);
    EXPECT_NEAR(tr.x, c.w, 1e-2);
    EXPECT_NEAR(tr.y, c.h, 1e-2);
    for (Vec2 p : {Vec2{0.5f, -1}, Vec2{-3.25f, 7.5f}, Vec2{4.9f, -9}}) {
      const Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint({p.x, p.y, 0}));
      EXPECT_NEAR(back.x, p.x, 1e-4);
      EXPECT_NEAR(back.y, p.y, 1e-4);
    }
  }
}

}  // namespace
}  // namespace eng
