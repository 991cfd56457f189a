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

// The part of a window the game draws in, in pixels from the top-left.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Viewport&) const = default;
};

// The game's screen in a window: all of it, whatever its shape (the screens lay themselves out for
// portrait and for landscape).
Viewport FitToWindow(int width, int height);

// A screen of w x h pixels with a phone's cut-out hiding that fraction of it: along the top of a
// portrait screen, along the left of a landscape one (a phone turned sideways).
Screen NotchedScreen(int width, int height, float notch);
// The fraction of the screen the cut-out hides (0 without one).
float NotchFraction(const Screen& screen);

class Camera {
 public:
  // The screens are authored against this resolution, in portrait.
  static constexpr Vec2 kReferenceResolution{1080, 1920};
  enum class CameraPortraitType { Wide = 0, Square = 1 };

  // World units of the camera per pixel of the reference resolution; ScaleX/ScaleY are the local
  // scale that makes a sprite authored at 100 pixels per unit fill the same share of the screen.
  class ReferenceScale {
   public:
    ReferenceScale(float scaleX, float scaleY) : scaleX_(scaleX), scaleY_(scaleY) {}
    float ScaleX() const { return scaleX_ * 100; }
    float ScaleY() const { return scaleY_ * 100; }

   private:
    float scaleX_;
    float scaleY_;
  };

  // Half the visible height in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  Vec3 Position() const { return position_; }
  void SetPosition(Vec3 p) { position_ = p; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // High contrast for texts: each is drawn in white on a black plate, or in black on a white one (by
  // whether its colour is light or dark), whatever lies behind it.
  bool TextPlates() const { return textPlates_; }
  void SetTextPlates(bool on) { textPlates_ = on; }

  const Screen& GetScreen() const { return screen_; }
  void SetScreen(const Screen& s) { screen_ = s; }
  float Aspect() const { return static_cast<float>(screen_.width) / static_cast<float>(screen_.height); }
  float PixelsPerUnit() const { return screen_.height / (2 * orthographicSize_); }
  // Visible world rectangle.
  Rect ViewRect() const;

  // Layout of the screens, recomputed from the live values on every call.
  float GetCameraHeight() const { return 2 * orthographicSize_; }
  Vec2 GetCameraSize() const { return {Aspect() * GetCameraHeight(), GetCameraHeight()}; }
  float GetScaleX(float value) const { return GetCameraSize().x / value; }
  float GetScaleY(float value) const { return GetCameraSize().y / value; }
  ReferenceScale GetReferenceScale() const;
  // Square when the view is nearer 3:4 than 9:16.
  CameraPortraitType GetCameraOrientation() const;

  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

 private:
  float orthographicSize_ = 9.6f;
  Vec3 position_{0, 0, -10};
  Color background_ = Color::Hex(0x8fd3ff);
  bool textPlates_ = false;
  Screen screen_{};
};

}  // namespace eng
