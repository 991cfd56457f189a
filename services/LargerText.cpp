#include "services/LargerText.h"

#include <cmath>

#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "services/Accessibility.h"

namespace {

// Whether a canvas text at its current size lies inside its box (half a unit of slack).
bool Fits(const eng::Text& t) {
  const eng::RectTransform* rt = t.GetRectTransform();
  if (!rt) return true;
  const eng::Rect box = rt->GetRect(), drawn = t.TextBounds();
  return drawn.width <= box.width + 0.5f && drawn.height <= box.height + 0.5f;
}

}  // namespace

void LargerText::LateUpdate() {
  auto* canvas = GetComponent<eng::Text>();
  auto* world = canvas ? nullptr : GetComponent<eng::TextRenderer>();
  if (!canvas && !world) return;
  const float now = canvas ? canvas->FontSize() : world->FontSize();
  if (_base <= 0 || std::fabs(now - _applied) > 1e-4f) _base = now;  // the game set a size of its own
  const float factor = accessibility::TextScale(GetScene());
  const std::string& text = canvas ? canvas->GetText() : world->Text();
  float boxWidth = 0, boxHeight = 0;
  if (canvas)
    if (const eng::RectTransform* rt = canvas->GetRectTransform()) {
      boxWidth = rt->GetRect().width;
      boxHeight = rt->GetRect().height;
    }
  if (_applied > 0 && std::fabs(now - _applied) <= 1e-4f && factor == _factor && text == _text &&
      boxWidth == _boxWidth && boxHeight == _boxHeight)
    return;
  _factor = factor;
  _text = text;
  _boxWidth = boxWidth;
  _boxHeight = boxHeight;
  float size = _base * factor;
  if (world) {
    world->SetFontSize(size);
  } else {
    canvas->SetFontSize(_base);
    // A text that does not fit at the game's own size is left at it; otherwise as large as still fits.
    if (factor > 1 && Fits(*canvas)) {
      float low = _base, high = size;
      canvas->SetFontSize(high);
      if (!Fits(*canvas)) {
        for (int i = 0; i < 6; ++i) {
          const float mid = (low + high) / 2;
          canvas->SetFontSize(mid);
          (Fits(*canvas) ? low : high) = mid;
        }
        size = low;
      }
    } else {
      size = _base;
    }
    canvas->SetFontSize(size);
  }
  _applied = size;
}
