#pragma once
// The orthographic main camera and the screen it draws to.
#include "engine/Math.h"

namespace eng {

struct Screen {
  int width = 1080;
  int height = 1920;
  // The part of the screen not covered by a notch, in pixels, origin bottom-left.
  Rect safeArea{0, 0, 1080, 1920};
};

class Camera {
 public:
  // Half the visible height in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  Vec3 Position() const { return position_; }
  void SetPosition(Vec3 p) { position_ = p; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  const Screen& GetScreen() const { return screen_; }
  void SetScreen(const Screen& s) { screen_ = s; }
  float Aspect() const { return static_cast<float>(screen_.width) / static_cast<float>(screen_.height); }
  float PixelsPerUnit() const { return screen_.height / (2 * orthographicSize_); }
  // Visible world rectangle.
  Rect ViewRect() const;

  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

 private:
  float orthographicSize_ = 9.6f;
  Vec3 position_{0, 0, -10};
  Color background_ = Color::Hex(0x8fd3ff);
  Screen screen_{};
};

}  // namespace eng
