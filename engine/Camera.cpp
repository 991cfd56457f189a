/*
 * Derives the view rectangle, layout scale and pixel conversions from the camera's current size,
 * position and screen, and turns a notch fraction into a safe area and back.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

Camera::ReferenceScale Camera::GetReferenceScale() const {
  return {GetScaleX(kReferenceResolution.x), GetScaleY(kReferenceResolution.y)};
}

Camera::CameraPortraitType Camera::GetCameraOrientation() const {
  const Vec2 size = GetCameraSize();
  const float r = size.x / size.y;
  // The split lies midway, at 0.655, so a landscape view such as 1.78 also counts as Square.
  return std::fabs(0.75f - r) <= std::fabs(0.56f - r) ? CameraPortraitType::Square : CameraPortraitType::Wide;
}

Viewport FitToWindow(int width, int height) { return {0, 0, width, height}; }

Screen NotchedScreen(int width, int height, float notch) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Screen s{width, height, {0, 0, w, h}};
  // The origin is bottom-left, so a left notch shifts x too; a top one only lowers the height.
  if (width > height) s.safeArea = {notch * w, 0, w - notch * w, h};
  else s.safeArea = {0, 0, w, h - notch * h};
  return s;
}

float NotchFraction(const Screen& screen) {
  if (screen.width <= 0 || screen.height <= 0) return 0;
  const float top = 1 - screen.safeArea.YMax() / static_cast<float>(screen.height);
  const float left = screen.safeArea.XMin() / static_cast<float>(screen.width);
  return std::max(0.0f, std::max(top, left));
}

Rect Camera::ViewRect() const {
  const float h = 2 * orthographicSize_;
  const float w = h * Aspect();
  return {position_.x - w / 2, position_.y - h / 2, w, h};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const float ppu = PixelsPerUnit();
  return {(world.x - position_.x) * ppu + screen_.width / 2.0f, (world.y - position_.y) * ppu + screen_.height / 2.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  // By default 1920 / 19.2 gives 100 pixels per unit, so pixel (1080, 1920) becomes world (5.4,
  // 9.6), with z 0 rather than the camera's.
  const float ppu = PixelsPerUnit();
  return {(screen.x - screen_.width / 2.0f) / ppu + position_.x, (screen.y - screen_.height / 2.0f) / ppu + position_.y,
          0};
}

}  // namespace eng
