#pragma once
// One primary pointer (mouse or first finger) and the keyboard.
// Screen positions are in pixels with the origin at the bottom-left, y up (as the camera expects).
#include <deque>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

// Character: one character of typed text (whatever the layout made of the keys). Letter: a letter key
// itself, named by its place on a US layout ('a' to 'z'), so a shortcut works on any layout.
enum class Key { Unknown, Escape, Enter, Backspace, Space, Left, Right, Up, Down, Tab, F11, F12, Character, Letter };

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  char32_t character = 0;  // for Key::Character (the code point) and Key::Letter ('a' to 'z')
  bool ctrl = false;       // a Control key was held
  bool shift = false;      // a Shift key was held
  bool repeat = false;     // sent again by a key held down
};

struct PointerEvent {
  enum class Kind { Move, Press, Release } kind = Kind::Move;
  Vec2 position{};
};

// Pointer events are never merged or dropped. A frame takes them in order: moves, possibly ended by
// a press, or one release on its own; whatever does not fit waits for the next frame. So a press, a
// drag and a release that all arrive before one frame reach the game as they happened, over a few
// frames, and a release is never seen before the moves that led to it.
class Input {
 public:
  Vec2 PointerPosition() const { return position_; }
  // Pressed during this frame.
  bool GetPointerDown() const { return pressed_; }
  // Released during this frame.
  bool GetPointerUp() const { return released_; }
  // Held at the end of this frame.
  bool GetPointer() const { return held_; }
  // This frame's pointer events, in order; PointerPosition is the last one's.
  const std::vector<PointerEvent>& PointerEvents() const { return frame_; }
  // Events waiting for a later frame.
  std::size_t PendingPointerEvents() const { return pending_.size(); }
  // This frame's keys and typed characters, in the order they came (typed text as Key::Character
  // events, one per character, beside TextInput).
  const std::vector<KeyEvent>& KeyEvents() const { return keys_; }
  const std::string& TextInput() const { return text_; }

  // Feeding (the application, or tests). BeginFrame clears what only lasts one frame and takes the
  // next waiting events.
  void BeginFrame();
  void MovePointer(Vec2 screenPos) { Feed({PointerEvent::Kind::Move, screenPos}); }
  void PressPointer(Vec2 screenPos) { Feed({PointerEvent::Kind::Press, screenPos}); }
  void ReleasePointer(Vec2 screenPos) { Feed({PointerEvent::Kind::Release, screenPos}); }
  // Touch: the first finger down (while none is) is the pointer until it lifts; other fingers are ignored.
  void FingerDown(long long finger, Vec2 screenPos);
  void FingerMove(long long finger, Vec2 screenPos);
  void FingerUp(long long finger, Vec2 screenPos);
  void PushKey(KeyEvent e) { keys_.push_back(e); }
  void PushText(const std::string& utf8);

 private:
  void Feed(PointerEvent e);
  bool Fits(const PointerEvent& e) const;
  void Apply(const PointerEvent& e);

  Vec2 position_{};
  bool pressed_ = false, released_ = false, held_ = false;
  bool fingerDown_ = false;
  long long primaryFinger_ = 0;
  std::vector<PointerEvent> frame_;
  std::deque<PointerEvent> pending_;
  std::vector<KeyEvent> keys_;
  std::string text_;
};

}  // namespace eng
