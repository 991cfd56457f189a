#include "engine/ScreenLayout.h"

#include <algorithm>

namespace eng {

ScreenLayout::ScreenLayout(const Camera& camera) {
  const Screen& screen = camera.GetScreen();
  view_ = camera.GetCameraSize();
  landscape_ = screen.width > screen.height;
  if (screen.width > 0 && screen.height > 0) {
    topInset_ = std::max(0.0f, static_cast<float>(screen.height) - screen.safeArea.YMax()) /
                static_cast<float>(screen.height) * view_.y;
    leftInset_ = std::max(0.0f, screen.safeArea.XMin()) / static_cast<float>(screen.width) * view_.x;
  }
  const Camera::ReferenceScale ref = camera.GetReferenceScale();
  if (landscape_) {
    itemScale_ = ref.ScaleY();
    columnWidth_ = view_.y * Camera::kReferenceResolution.x / Camera::kReferenceResolution.y;
  } else {
    itemScale_ = ref.ScaleX();
    columnWidth_ = view_.x;
  }
}

}  // namespace eng
