#pragma once
// What the grid asks of the mega power-up's letter picker, a popup whose component lives on the
// wheel's side of the game: the letters still to reveal, and the one the player confirms.
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "services/PopUp.h"

class LevelInfo;

class LetterPicker : public PopUp {
 public:
  using Action = eng::Event<std::string>;

  // Raised with the chosen letter when the player confirms it; never when the picker is closed.
  Action OnAction;

  // Builds the offer from the level; called right after the popup is created.
  virtual void SetLetters(const LevelInfo& lvlInfo) = 0;

 protected:
  explicit LetterPicker(CloseSound sound) : PopUp(sound) {}
};
