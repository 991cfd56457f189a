#include "board/SelectionDisplay.h"

#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

void SelectionDisplay::SetText(eng::TextRenderer* text) { _tmPro = text; }

void SelectionDisplay::SetSprites(eng::SpriteRef selection, eng::SpriteRef wrong, eng::SpriteRef extra,
                                  eng::SpriteRef correct) {
  _selectionSprite = std::move(selection);
  _wrongSprite = std::move(wrong);
  _extraSprite = std::move(extra);
  _correctSprite = std::move(correct);
}

void SelectionDisplay::Start() {
  _spriteRenderer = GetComponent<eng::SpriteRenderer>();
  if (eng::SpriteRenderer* r = _spriteRenderer.Get()) {
    r->SetDrawMode(eng::SpriteDrawMode::Sliced);
    r->SetSprite(_selectionSprite);
  }
}

void SelectionDisplay::DisplayWord(const std::string* word) {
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
    default: r->SetSprite(_selectionSprite); break;
  }
  // The pill hugs the word with a quarter unit of room on each side.
  if (eng::TextRenderer* t = _tmPro.Get()) r->SetSize({2 * t->TextBounds().extents.x + 0.5f, r->Size().y});
  r->SetColor(r->GetColor().WithAlpha(_word == " " ? 0.0f : 1.0f));
}

void SelectionDisplay::OnDisable() {
  if (eng::TextRenderer* t = _tmPro.Get()) t->SetText("");
}
