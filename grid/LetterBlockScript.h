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
  void Set_Letter(const std::string& value);

  std::int32_t _Index() const { return index; }
  void Set_Index(std::int32_t value) { index = value; }

  float FinalYPos() const { return finalYPos; }
  void SetFinalYPos(float value) { finalYPos = value; }

  eng::Text* LetterText() const { return _letterText.Get(); }

 private:
  void Awake() override;
  void FindText();

  eng::Ref<eng::Text> _letterText;
  std::int32_t index = 0;
  float finalYPos = 0;
};
