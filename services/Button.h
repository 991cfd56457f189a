#pragma once
// The game's pressable sprite. The pointer dispatch (RayCast) hands it one state per frame; it turns
// them into events, plays the click, tints its sprites while the pointer rests on it and punches on release.
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace eng {
class SpriteRenderer;
}

// A sprite to tint, with the colour it had when the button recorded it.
class RendererColor {
 public:
  explicit RendererColor(eng::SpriteRenderer& renderer);

  eng::Color OriginalColor() const { return _originalColor; }
  // Null once the renderer is gone.
  eng::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }

 private:
  eng::Color _originalColor;
  eng::Ref<eng::SpriteRenderer> _spriteRenderer;
};

class Button : public eng::Component {
 public:
  static constexpr std::string_view ON_MOUSE_UP = "mouseup";
  static constexpr std::string_view ON_MOUSE_DOWN = "mousedown";
  static constexpr std::string_view ON_MOUSE_OVER = "mouseover";
  static constexpr std::string_view ON_MOUSE_OUT = "mouseout";

  eng::Event<> OnClick;
  eng::Event<> OnCustomMouseUp;
  eng::Event<> OnCustomMouseDown;
  eng::Event<> OnCustomMouseOver;
  eng::Event<> OnCustomMouseOut;

  // Tint on hover and punch on release.
  bool ApplyEffects() const { return _applyEffects; }
  void SetApplyEffects(bool on) { _applyEffects = on; }
  eng::Color HighlightColor() const { return _highlightColor; }
  void SetHighlightColor(eng::Color c) { _highlightColor = c; }

  // Entry point of the pointer dispatch: "mouseup", "mousedown", "mouseover" or "mouseout".
  void SetMouseState(std::string_view state);
  // Every recorded sprite gets the highlight colour, or its own recorded colour back.
  void UpdateColor(bool highlight);

  const std::vector<RendererColor>& Renderers() const { return _renderers; }

 protected:
  // Hooks for buttons that need their own start-up or clean-up; the button's own work runs first.
  virtual void ButtonAwake() {}
  virtual void ButtonStart() {}
  virtual void ButtonDestroy() {}

 private:
  void Awake() final { ButtonAwake(); }
  void Start() final;
  void OnDestroy() final { ButtonDestroy(); }

  bool _applyEffects = true;
  eng::Color _highlightColor{1.0f, 0.9f, 0.8f, 1.0f};
  std::vector<RendererColor> _renderers;
  eng::Tween _punch;
};
