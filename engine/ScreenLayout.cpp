/*
 * Derives orientation, insets and item scale from the camera's current screen and view, once per
 * construction.
 */
#include "engine/ScreenLayout.h"

#include <algorithm>

namespace eng {

ScreenLayout::ScreenLayout(const Camera& camera) {
  const Screen& screen = camera.GetScreen();
  view_ = camera.GetCameraSize();
  landscape_ = screen.width > screen.height;
  if (screen.width > 0 && screen.height > 0) {
    // Pixels become world units: height 2000, safe area up to 1900 and view height 20 give 100 /
    // 2000 * 20 = 1.
    topInset_ = std::max(0.0f, static_cast<float>(screen.height) - screen.safeArea.YMax()) /
                static_cast<float>(screen.height) * view_.y;
    leftInset_ = std::max(0.0f, screen.safeArea.XMin()) / static_cast<float>(screen.width) * view_.x;
  }
  const Camera::ReferenceScale ref = camera.GetReferenceScale();
  itemScale_ = landscape_ ? ref.ScaleY() : ref.ScaleX();
}

}  // namespace eng
