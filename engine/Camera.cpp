/*
 * Turns world units into screen pixels and back, and fits the frame into a window. Each result is
 * worked out from the current size, position and screen, so setters need no follow-up call.
 */
#include "engine/Camera.h"

#include <cmath>

namespace eng {

Camera::ReferenceScale Camera::GetReferenceScale() const {
  return {GetScaleX(kReferenceResolution.x), GetScaleY(kReferenceResolution.y)};
}

Camera::CameraPortraitType Camera::GetCameraOrientation() const {
  const Vec2 size = GetCameraSize();
  const float r = size.x / size.y;
  // The switch point is halfway, at 0.655; a tie counts as Square.
  return std::fabs(0.75f - r) <= std::fabs(0.56f - r) ? CameraPortraitType::Square : CameraPortraitType::Wide;
}

Viewport FitToWindow(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, width, height};
  // A 1920 x 1080 window gives lround(1080 * 0.75) = 810, so the column is {555, 0, 810, 1080}.
  const int widest = static_cast<int>(std::lround(static_cast<float>(height) * kWidestScreenAspect));
  if (width <= widest) return {0, 0, width, height};
  return {(width - widest) / 2, 0, widest, height};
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
  const float ppu = PixelsPerUnit();
  return {(screen.x - screen_.width / 2.0f) / ppu + position_.x, (screen.y - screen_.height / 2.0f) / ppu + position_.y,
          0};
}

}  // namespace eng
