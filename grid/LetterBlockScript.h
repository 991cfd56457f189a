#pragma once
// One letter block of the level-cleared title: its text, its place in the title and the height it
// comes to rest at when the title drops in.
#include <cstdint>
#include <string>

#include "engine/Object.h"

namespace eng {
class Text;
}

class LetterBlockScript : public eng::Component {
 public:
  // Write-only: the block's letter.
  void SetLetter(const std::string& value);

  std::int32_t Index() const { return _index; }
  void SetIndex(std::int32_t value) { _index = value; }

  float FinalYPos() const { return _finalYPos; }
  void SetFinalYPos(float value) { _finalYPos = value; }

  eng::Text* LetterText() const { return _letterText.Get(); }

 private:
  void Awake() override;
  void FindText();

  eng::Ref<eng::Text> _letterText;
  std::int32_t _index = 0;
  float _finalYPos = 0;
};
