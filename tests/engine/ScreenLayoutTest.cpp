// Portrait or landscape, and the sizes both give: a square screen is portrait, anything wider is
// landscape, where items keep the size a 9:16 screen of the same height gives them.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ScreenLayout.h"

namespace {

TEST(ScreenLayout, WiderThanTallIsLandscapeAndItemsKeepTheirPortraitSize) {
  struct Case {
    int w, h;
    float notch;
    bool landscape;
    float itemScale, topInset, leftInset;  // world units; the view is always 19.2 tall
  };
  const float inset = 0.045f * 19.2f;
  // A portrait screen's items follow its width (3:4 and square ones get larger); a landscape one's stay.
  const Case cases[] = {
      {1080, 1920, 0, false, 1, 0, 0},          {768, 1024, 0, false, 0.75f * 19.2f / 10.8f, 0, 0},
      {1080, 1080, 0, false, 19.2f / 10.8f, 0, 0}, {1081, 1080, 0, true, 1, 0, 0},
      {1920, 1080, 0, true, 1, 0, 0},           {1080, 1920, 0.045f, false, 1, inset, 0},
      {2340, 1080, 0.045f, true, 1, 0, 0.045f * 19.2f * 2340 / 1080},
  };
  for (const Case& c : cases) {
    eng::Camera camera;
    camera.SetScreen(eng::NotchedScreen(c.w, c.h, c.notch));
    const eng::ScreenLayout layout(camera);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(layout.Landscape(), c.landscape);
    EXPECT_NEAR(layout.ItemScale(), c.itemScale, 1e-4f);
    EXPECT_NEAR(layout.TopInset(), c.topInset, 1e-4f);
    EXPECT_NEAR(layout.LeftInset(), c.leftInset, 1e-3f);
  }
}

}  // namespace
