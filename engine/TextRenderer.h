#pragma once
// A text drawn in the world, laid out about the object's origin (see TextBlock for the tags and units).
#include "engine/Renderer.h"
#include "engine/Text.h"

namespace eng {

class TextRenderer : public Renderer {
 public:
  // World units per text unit: a font size of 10 makes an em one world unit high.
  static constexpr float kWorldPerTextUnit = 0.1f;

  TextRenderer() = default;
  explicit TextRenderer(std::string text, float fontSize = 10) {
    block_.SetText(std::move(text));
    block_.SetFontSize(fontSize);
  }

  const std::string& Text() const { return block_.Text(); }
  void SetText(std::string t) { block_.SetText(std::move(t)); }
  float FontSize() const { return block_.FontSize(); }
  void SetFontSize(float s) { block_.SetFontSize(s); }
  TextAlign Alignment() const { return block_.Alignment(); }
  void SetAlignment(TextAlign a) { block_.SetAlignment(a); }
  bool EnableWordWrapping() const { return block_.WordWrapping(); }
  void SetEnableWordWrapping(bool w) { block_.SetWordWrapping(w); }
  // The layout box in local world units (0: none on that axis); wrapping uses its width.
  Vec2 RectSize() const { return block_.RectSize() * kWorldPerTextUnit; }
  void SetRectSize(Vec2 s) { block_.SetRectSize(s / kWorldPerTextUnit); }
  bool Bold() const { return block_.Bold(); }
  void SetBold(bool b) { block_.SetBold(b); }

  // Extent of the text in local units (before the object's scale).
  Bounds TextBounds() const;
  Bounds GetBounds() const override;

  // Links and per-character colours (for highlighting a link under the pointer).
  int FindIntersectingLink(Vec2 worldPoint) const;
  const std::vector<richtext::Link>& Links() const { return block_.Links(); }
  int CharacterCount() const { return block_.CharacterCount(); }
  void SetCharacterColor(int i, Color c) { block_.SetCharacterColor(i, c); }
  Color CharacterColor(int i) const { return block_.CharacterColor(i, color_); }
  void ClearCharacterColors() { block_.ClearCharacterColors(); }

  TextBlock& Block() { return block_; }
  const TextBlock& Block() const { return block_; }

 private:
  TextBlock block_;
};

}  // namespace eng
