#pragma once
// One word of the extra-words list: a chip with the word on it and, below the word, its first English
// gloss when the meanings file has one, one per stress form when the file spells the word two ways
// (the chip keeps the word alone otherwise). A row is its own small template, so what it shows beside
// the word can grow without touching the list that places the rows.
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

class ExtraWordsRow : public eng::Component {
 public:
  static constexpr const char* TEMPLATE = "ExtraWordsRow";

  // Shows the word on the row's "Label" and its first gloss on "Gloss" (once the meanings are in).
  void SetWord(const std::string& word);
  const std::string& Word() const { return _word; }
  const std::string& GlossText() const { return _gloss; }
  eng::Text* Label() const;
  eng::Text* Gloss() const;

 private:
  void ShowGloss();
  void OnDestroy() override { _loaded.Disconnect(); }

  std::string _word;
  std::string _gloss;
  float _wordSize = 0;   // the label's own size, as the template made it
  float _glossSize = 0;  // and the gloss's
  eng::Connection _loaded;
};
