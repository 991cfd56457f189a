#pragma once
// Marks the button that Enter (or Space) presses on its screen or popup: Play on the home screen, Next
// on the level-cleared screen, OK on a message. It does nothing itself; the keyboard looks for it.
#include "engine/Object.h"

class DefaultButton : public eng::Component {
 public:
  // Presses a button as a tap on it would: a canvas button (if it takes clicks; its pressed colour
  // for a moment) or a world Button (press and release: its click, sound and punch). False when the
  // object carries neither or is not shown.
  static bool Press(eng::Object& button);
};
