#include "services/Button.h"

#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "services/SoundManager.h"

RendererColor::RendererColor(eng::SpriteRenderer& renderer)
    : _originalColor(renderer.GetColor()), _spriteRenderer(&renderer) {}

void Button::Start() {
  // Only sprites live at the first frame: a tile's hidden selection effect keeps its own colour.
  for (eng::SpriteRenderer* r : GetObject().GetComponentsInChildren<eng::SpriteRenderer>()) _renderers.emplace_back(*r);
  ButtonStart();
}

void Button::UpdateColor(bool highlight) {
  for (const RendererColor& rc : _renderers)
    if (eng::SpriteRenderer* r = rc.SpriteRenderer()) r->SetColor(highlight ? _highlightColor : rc.OriginalColor());
}

void Button::SetMouseState(std::string_view state) {
  if (state == ON_MOUSE_UP) {
    if (OnClick.HasSubscribers()) {
      if (SoundManager* sounds = GetScene().FindService<SoundManager>())
        sounds->PlaySound(SoundManager::SoundEvents::AbstractClick, false, 0, 1, 1);
      OnClick.Invoke();
      if (OnCustomMouseUp.HasSubscribers()) OnCustomMouseUp.Invoke();
    } else if (OnCustomMouseUp.HasSubscribers()) {
      OnCustomMouseUp.Invoke();
    } else {
      return;  // nobody listens to releases (the wheel tiles): no punch either
    }
    if (_applyEffects && !GetObject().IsDestroying()) {
      // A punch settles on the scale it started from: finish the last one first, or quick clicks
      // would leave the button at a punched size.
      _punch.Kill(true);
      _punch = eng::tween::PunchScale(GetTransform(), {0.1f, 0.1f, 0}, 0.4f, 10, 1);
    }
  } else if (state == ON_MOUSE_DOWN) {
    if (OnCustomMouseDown.HasSubscribers()) OnCustomMouseDown.Invoke();
  } else if (state == ON_MOUSE_OVER) {
    if (OnCustomMouseOver.HasSubscribers()) OnCustomMouseOver.Invoke();
    if (_applyEffects) UpdateColor(true);
  } else if (state == ON_MOUSE_OUT) {
    if (OnCustomMouseOut.HasSubscribers()) OnCustomMouseOut.Invoke();
    if (_applyEffects) UpdateColor(false);
  }
}
