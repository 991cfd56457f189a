#pragma once
// One word of the extra-words list: a chip with the word on it. A row is its own small template, so
// what it shows beside the word can grow without touching the list that places the rows.
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

class ExtraWordsRow : public eng::Component {
 public:
  static constexpr const char* TEMPLATE = "ExtraWordsRow";

  // Shows the word on the row's "Label".
  void SetWord(const std::string& word);
  const std::string& Word() const { return _word; }
  eng::Text* Label() const;

 private:
  std::string _word;
};
