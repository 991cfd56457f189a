#pragma once
// The word label above the wheel: the live one shows the word being formed, the validation one shows a
// dispatched word once more with the colour of its verdict.
#include <string>

#include "grid/WordMarkUp.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class SelectionDisplay : public eng::Component {
 public:
  // The template's data: the text and the four backgrounds.
  void SetText(eng::TextRenderer* text);
  void SetSprites(eng::SpriteRef selection, eng::SpriteRef wrong, eng::SpriteRef extra, eng::SpriteRef correct);
  // The mark beside the word, one shape per verdict (a tick, a cross, a star, a loop for a word found
  // before), so the verdicts differ by more than colour; none while a word is being formed.
  void SetMarks(eng::SpriteRenderer* mark, eng::SpriteRef correct, eng::SpriteRef wrong, eng::SpriteRef extra,
                eng::SpriteRef repeated);
  // Height of the mark and the room between it and the word, in local units.
  static constexpr float MARK_SIZE = 0.62f;
  static constexpr float MARK_GAP = 0.14f;

  // word: none (null) shows the empty word " ".
  void DisplayWord(const std::string* word);
  void DisplayWord(const std::string& word) { DisplayWord(&word); }
  void MarkUp(WordMarkUp wordMarkUp) { _wordMarkUp = wordMarkUp; }

  const std::string& Word() const { return _word; }
  WordMarkUp GetMarkUp() const { return _wordMarkUp; }
  eng::TextRenderer* Text() const { return _tmPro.Get(); }
  eng::SpriteRenderer* Background() const { return _spriteRenderer.Get(); }
  eng::SpriteRenderer* Mark() const { return _mark.Get(); }
  // The mark's picture for a verdict; none for a word being formed.
  const eng::SpriteRef& MarkFor(WordMarkUp markUp) const;

 private:
  void Start() override;
  void Update() override;
  void OnDisable() override;

  eng::Ref<eng::TextRenderer> _tmPro;
  eng::SpriteRef _selectionSprite, _wrongSprite, _extraSprite, _correctSprite;
  eng::Ref<eng::SpriteRenderer> _spriteRenderer;
  eng::Ref<eng::SpriteRenderer> _mark;
  eng::SpriteRef _correctMark, _wrongMark, _extraMark, _repeatedMark, _noMark;
  float _textX = 0;  // where the template put the word, with no mark
  float _textSize = 0, _baseHeight = 0;  // the template's word size and pill height
  std::string _word = " ";
  WordMarkUp _wordMarkUp = WordMarkUp::Selection;
};
