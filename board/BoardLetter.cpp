/*
 * Passes a tile's press and hover to one registered callback, together with the tile, the event
 * and the lock state at that moment. The tile never locks itself here: SetLocked is called from
 * outside, switches the highlight and starts a short swell and tilt. Both sizes derive from the
 * resting scale taken in ButtonStart, which Rescale keeps up to date. SetParts has to come before
 * ButtonAwake for the highlight to start hidden.
 */
#include "board/BoardLetter.h"

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"

void BoardLetter::SetParts(eng::Object* selectionEffect, eng::Object* visual, eng::TextRenderer* text) {
  _boardLetterSelectionEffect = selectionEffect;
  _boardLetter = visual;
  _letterText = text;
}

void BoardLetter::ButtonAwake() {
  if (eng::Object* effect = _boardLetterSelectionEffect.Get()) effect->SetActive(false);
  _downConnection = OnCustomMouseDown.Add([this] { MouseDown(); });
  _overConnection = OnCustomMouseOver.Add([this] { MouseOver(); });
}

void BoardLetter::ButtonStart() { _startingLocalScale = GetTransform().LocalScale(); }

void BoardLetter::Rescale(float factor) {
  // The resting scale itself changes, so later calls of SetLocked aim at the new size.
  _startingLocalScale = _startingLocalScale * factor;
  // The swell is a fixed 0.1, not scaled: resting at 1 with factor 1.2, the tile rests at 1.2 and
  // is held at 1.3.
  const float s = _locked && _hasTweens ? _startingLocalScale.x + 0.1f : _startingLocalScale.x;
  GetTransform().SetLocalScale({s, s, _startingLocalScale.z});
}

void BoardLetter::ButtonDestroy() {
  _downConnection.Disconnect();
  _overConnection.Disconnect();
}

void BoardLetter::SetLetter(const std::string& value) {
  if (eng::TextRenderer* t = _letterText.Get()) t->SetText(value);
}

std::string BoardLetter::Value() const {
  eng::TextRenderer* t = _letterText.Get();
  return t ? t->Text() : std::string();
}

void BoardLetter::SetLocked(bool value) {
  if (eng::Object* effect = _boardLetterSelectionEffect.Get()) effect->SetActive(value);
  // Repeating the same value starts no tween, so a held tile isn't tilted again.
  if (value != _locked && _hasTweens) {
    eng::Transform& tr = GetTransform();
    const float target = value ? _startingLocalScale.x + 0.1f : _startingLocalScale.x;
    eng::tween::Scale(tr, target, 0.1f).SetEase(eng::Ease::OutSine);
    const float angle = GetScene().GetRandom().Range(-10.0f, 10.0f);
    eng::tween::Rotate(tr, {0, 0, angle}, 0.1f, eng::RotateMode::Fast).SetEase(eng::Ease::OutSine);
  }
  _locked = value;
}

eng::Vec2 BoardLetter::GetSize() const {
  eng::Object* effect = _boardLetterSelectionEffect.Get();
  eng::SpriteRenderer* r = effect ? effect->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!r) return {};
  // Extents are half sizes, hence the doubling.
  const eng::Vec3 size = r->GetBounds().extents * 2;
  return {size.x, size.y};
}

void BoardLetter::MouseDown() {
  // Calling an empty std::function would throw, so a tile without a callback stays silent.
  if (_func) _func(*this, ON_MOUSE_DOWN, _locked);
}

void BoardLetter::MouseOver() {
  if (_selectionMode) return;
  if (_func) _func(*this, ON_MOUSE_OVER, _locked);
}
