/*
 * Fits a small back around a title and a body, then removes itself when its time runs out. Show
 * sets the texts, measures them and restarts the countdown, so a bubble already up can be shown
 * again; Update counts down and calls Close.
 */
#include "board/WordBubble.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "services/Accessibility.h"

eng::Vec2 WordBubble::Show(const std::string& titleText, const std::string& bodyText) {
  _title = titleText;
  _body = bodyText;
  _closeTimer = CLOSE_AFTER;
  eng::TextRenderer* t = title.Get();
  eng::TextRenderer* b = body.Get();
  if (t) t->SetText(titleText);
  if (b) b->SetText(bodyText);
  // Larger letters: the template's sizes times the text factor, read as it opens.
  const float factor = accessibility::TextScale(GetScene());
  // Kept from the first Show, so a later one scales the template's size and not an already
  // enlarged one.
  if (_titleSize <= 0 && t) _titleSize = t->FontSize();
  if (_bodySize <= 0 && b) _bodySize = b->FontSize();
  if (t) t->SetFontSize(_titleSize * factor);
  if (b) b->SetFontSize(_bodySize * factor);
  const eng::Vec3 te = t ? t->TextBounds().extents : eng::Vec3{};
  const eng::Vec3 be = b && !bodyText.empty() ? b->TextBounds().extents : eng::Vec3{};
  const float width = 2 * std::max(te.x, be.x) + 2 * PADDING;
  const float gap = bodyText.empty() ? 0 : 0.08f;
  // Half heights of 0.3 and 0.2 give 0.6 + 0.4 + 0.08 + 0.5 = 1.58; the title then sits at 0.24
  // and the body at -0.34, 0.08 apart.
  const float height = 2 * te.y + 2 * be.y + gap + 2 * PADDING;
  _size = {std::max(width, 1.2f), height};
  // The title's top and the body's bottom sit one padding inside the back.
  if (t) t->GetTransform().SetLocalPosition({0, _size.y / 2 - PADDING - te.y, 0});
  if (b) b->GetTransform().SetLocalPosition({0, -_size.y / 2 + PADDING + be.y, 0});
  if (eng::SpriteRenderer* s = back.Get()) s->SetSize(_size);
  return _size;
}

void WordBubble::Update() {
  _closeTimer -= GetTime().deltaTime;
  if (_closeTimer <= 0) Close();
}

void WordBubble::Close() {
  // Update and outside callers can both get here, so an object already being destroyed is left
  // alone.
  if (!GetObject().IsDestroying()) GetScene().Destroy(&GetObject());
}
