/*
 * Shows a word on a sliced pill whose picture, size and mark follow the word's verdict.
 * DisplayWord and MarkUp only record the word and its verdict (the text itself is set at once);
 * Update rebuilds the pill, the mark and their places from that state on each run. Start reads the
 * word's place and font size from the text renderer, and Update scales from those values, so
 * SetText has to come before Start.
 */
#include "board/SelectionDisplay.h"

#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "services/Accessibility.h"

void SelectionDisplay::SetText(eng::TextRenderer* text) { _tmPro = text; }

void SelectionDisplay::SetSprites(eng::SpriteRef selection, eng::SpriteRef wrong, eng::SpriteRef extra,
                                  eng::SpriteRef correct) {
  _selectionSprite = std::move(selection);
  _wrongSprite = std::move(wrong);
  _extraSprite = std::move(extra);
  _correctSprite = std::move(correct);
}

void SelectionDisplay::SetMarks(eng::SpriteRenderer* mark, eng::SpriteRef correct, eng::SpriteRef wrong,
                                eng::SpriteRef extra, eng::SpriteRef repeated) {
  _mark = mark;
  _correctMark = std::move(correct);
  _wrongMark = std::move(wrong);
  _extraMark = std::move(extra);
  _repeatedMark = std::move(repeated);
  if (mark) {
    mark->SetDrawMode(eng::SpriteDrawMode::Sliced);
    mark->SetSize({MARK_SIZE, MARK_SIZE});
    // Hidden until Update finds a verdict that has a mark and a word to put it beside.
    mark->SetEnabled(false);
  }
}

// Returns a reference to a member, so it stays valid as long as this component. Verdicts without a
// shape get _noMark, which nothing here assigns; Update tests the result and hides the mark for
// it.
const eng::SpriteRef& SelectionDisplay::MarkFor(WordMarkUp markUp) const {
  switch (markUp) {
    case WordMarkUp::Correct: return _correctMark;
    case WordMarkUp::Wrong: return _wrongMark;
    case WordMarkUp::Extra:
    case WordMarkUp::DISPLAY_EXTRA_POP: return _extraMark;
    case WordMarkUp::ALREADY_FOUND:
    case WordMarkUp::ALREADY_EXTRA_FOUND: return _repeatedMark;
    default: return _noMark;
  }
}

void SelectionDisplay::Start() {
  if (eng::TextRenderer* t = _tmPro.Get()) {
    _textX = t->GetTransform().LocalPosition().x;
    _textSize = t->FontSize();
  }
  _spriteRenderer = GetComponent<eng::SpriteRenderer>();
  if (eng::SpriteRenderer* r = _spriteRenderer.Get()) {
    r->SetDrawMode(eng::SpriteDrawMode::Sliced);
    r->SetSprite(_selectionSprite);
  }
}

void SelectionDisplay::DisplayWord(const std::string* word) {
  // The single space stands for no word: Update compares with exactly this value to hide both pill
  // and mark.
  _word = word ? *word : std::string(" ");
  if (eng::TextRenderer* t = _tmPro.Get()) t->SetText(_word);
}

void SelectionDisplay::Update() {
  eng::SpriteRenderer* r = _spriteRenderer.Get();
  if (!r) return;
  switch (_wordMarkUp) {
    case WordMarkUp::Correct: r->SetSprite(_correctSprite); break;
    case WordMarkUp::Wrong: r->SetSprite(_wrongSprite); break;
    case WordMarkUp::Extra: r->SetSprite(_extraSprite); break;
    // Words found before and DISPLAY_EXTRA_POP keep the selection background, though MarkFor gives
    // them a mark.
    default: r->SetSprite(_selectionSprite); break;
  }
  // Read once, before SetSize below changes the height. Reading it on every run would compound the
  // factor: at 1.5, a height of 1 would become 1.5, then 2.25.
  if (_baseHeight <= 0) _baseHeight = r->Size().y;
  // Larger letters: the word, its mark and the pill grow by the text factor.
  const float factor = accessibility::TextScale(GetScene());
  const float markSize = MARK_SIZE * factor;
  // The pill hugs the word (and its mark) with a quarter unit of room on each side.
  eng::TextRenderer* t = _tmPro.Get();
  // Set before the bounds are read, so the width below belongs to the new font size.
  if (t && _textSize > 0 && t->FontSize() != _textSize * factor) t->SetFontSize(_textSize * factor);
  const float textWidth = t ? 2 * t->TextBounds().extents.x : 0;
  const eng::SpriteRef& markSprite = MarkFor(_wordMarkUp);
  eng::SpriteRenderer* mark = _mark.Get();
  const bool marked = mark && markSprite && _word != " ";
  // With factor 1 and a word 2 wide, the width is 2 + 0.62 + 0.14 = 2.76. The mark's centre goes
  // to -1.38 + 0.31 = -1.07 and the word's to 1.38 - 1 = 0.38, which leaves the 0.14 gap between
  // them.
  const float width = textWidth + (marked ? markSize + MARK_GAP : 0);
  if (mark) {
    mark->SetEnabled(marked);
    if (marked) {
      mark->SetSprite(markSprite);
      mark->SetSize({markSize, markSize});
      const eng::Vec3 at = mark->GetTransform().LocalPosition();
      mark->GetTransform().SetLocalPosition({-width / 2 + markSize / 2, at.y, at.z});
    }
  }
  if (t) {
    const eng::Vec3 at = t->GetTransform().LocalPosition();
    // Without a mark the word returns to the template's x, undoing the shift of an earlier marked
    // word.
    t->GetTransform().SetLocalPosition({marked ? width / 2 - textWidth / 2 : _textX, at.y, at.z});
  }
  r->SetSize({width + 0.5f, _baseHeight * factor});
  r->SetColor(r->GetColor().WithAlpha(_word == " " ? 0.0f : 1.0f));
}

void SelectionDisplay::OnDisable() {
  if (eng::TextRenderer* t = _tmPro.Get()) t->SetText("");
}
