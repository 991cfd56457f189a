#pragma once
// The keyboard, on every screen: the keys go to whatever is on top. On the level screen a typed word
// takes the wheel's tiles as a drag would (Backspace takes a letter back, Enter hands the word over,
// Escape drops it), Space shuffles and Ctrl+H asks for a hint through their buttons, and Escape with
// nothing typed goes home; while the pointer drags, the keys there do nothing. On a popup Escape
// presses its close button (a popup without one stays) and Enter or Space its default button; on the
// home screen Enter or Space presses Play. Tab and Shift+Tab move the focus ring (KeyboardFocus); while
// it is shown Enter and Space press the button under it instead of the default one (on the level
// screen only with no word typed). F11 switches fullscreen anywhere.
#include <string>

#include "engine/Input.h"
#include "engine/Object.h"

class KeyboardFocus;
class Level;

class KeyboardInput : public eng::Component {
 public:
  // The wheel letter a typed character stands for: a Greek letter in either case, with or without its
  // accent or diaeresis, final sigma as sigma; a Latin letter by its place on a Greek keyboard. ""
  // for any other character.
  static std::string WheelLetter(char32_t c);

  // One key, as Update hands each of the frame's keys in turn.
  void OnKey(const eng::KeyEvent& e);

 private:
  void Update() override;
  // The level screen, when it is what the player sees (no popup over it).
  Level* LevelOnTop() const;
  bool PopupOnTop() const;
  void LevelKey(Level& level, const eng::KeyEvent& e);
  void PopupKey(eng::Object& popup, const eng::KeyEvent& e);
  // Presses the default button under root that is on the screen; false when there is none.
  bool PressDefault(eng::Object& root);
  bool OnScreen(eng::Object& o) const;
  KeyboardFocus* Focus() const;
  // Presses the button under the focus ring, while it is shown; false when there is none.
  bool PressFocused();
};
