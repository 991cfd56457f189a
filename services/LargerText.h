#pragma once
// Larger letters on one text: its font size is the size the game gave it times the text factor
// (accessibility::TextScale), brought back towards the game's size where the text would no longer fit
// its box. Follows the switch, the text and the box from frame to frame; a size the game sets later is
// taken as the new size to scale.
#include <string>

#include "engine/Object.h"

class LargerText : public eng::Component {
 public:
  // The font size the game gave the text (what a factor of 1 shows).
  float BaseSize() const { return _base; }

 private:
  void LateUpdate() override;

  float _base = 0;     // the game's own size
  float _applied = 0;  // the size this last set
  float _factor = 1;
  std::string _text;   // the text it was fitted for
  float _boxWidth = -1, _boxHeight = -1;
};
