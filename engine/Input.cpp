#include "engine/Input.h"

#include "engine/Utf8.h"

namespace eng {

void Input::PushText(const std::string& utf8) {
  text_ += utf8;
  for (char32_t c : utf8::Decode(utf8)) {
    KeyEvent e;
    e.key = Key::Character;
    e.character = c;
    keys_.push_back(e);
  }
}

void Input::BeginFrame() {
  pressed_ = released_ = false;
  frame_.clear();
  keys_.clear();
  text_.clear();
  while (!pending_.empty() && Fits(pending_.front())) {
    Apply(pending_.front());
    pending_.pop_front();
  }
}

// Within one frame the game sees a single pointer position per dispatch step and one down/up flag each,
// so a frame holds moves ended by at most one press, or a release alone (readers of the release flag
// must not see it before the moves that came first).
bool Input::Fits(const PointerEvent& e) const {
  if (frame_.empty()) return true;
  if (frame_.back().kind != PointerEvent::Kind::Move) return false;
  return e.kind != PointerEvent::Kind::Release;
}

void Input::Feed(PointerEvent e) {
  if (pending_.empty() && Fits(e)) Apply(e);
  else pending_.push_back(e);
}

void Input::Apply(const PointerEvent& e) {
  frame_.push_back(e);
  position_ = e.position;
  switch (e.kind) {
    case PointerEvent::Kind::Move: break;
    case PointerEvent::Kind::Press:
      pressed_ = true;
      held_ = true;
      break;
    case PointerEvent::Kind::Release:
      released_ = true;
      held_ = false;
      break;
  }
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
