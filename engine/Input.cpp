#include "engine/Input.h"

#include <algorithm>

namespace eng {

bool Input::KeyPressed(Key k) const {
  return std::any_of(keys_.begin(), keys_.end(), [k](const KeyEvent& e) { return e.down && e.key == k; });
}

void Input::BeginFrame() {
  pressed_ = released_ = false;
  keys_.clear();
  text_.clear();
}

void Input::PressPointer(Vec2 screenPos) {
  position_ = screenPos;
  pressed_ = true;
  held_ = true;
}

void Input::ReleasePointer(Vec2 screenPos) {
  position_ = screenPos;
  released_ = true;
  held_ = false;
}

void Input::FingerDown(long long finger, Vec2 screenPos) {
  if (fingerDown_) return;
  fingerDown_ = true;
  primaryFinger_ = finger;
  PressPointer(screenPos);
}

void Input::FingerMove(long long finger, Vec2 screenPos) {
  if (fingerDown_ && finger == primaryFinger_) MovePointer(screenPos);
}

void Input::FingerUp(long long finger, Vec2 screenPos) {
  if (!fingerDown_ || finger != primaryFinger_) return;
  fingerDown_ = false;
  ReleasePointer(screenPos);
}

}  // namespace eng
