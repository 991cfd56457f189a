/*
 * Runs the strip's show as a chain of tweens. PlayText starts both slides, the end of the text's
 * slide calls TweenScale, and the end of the growth calls RemoveNotification. The tween handles
 * are kept so that a new show can stop the old one at any stage. The resting scale, recorded once
 * before anything moves, is the base for both the growth and the fitting of the text.
 */
#include "board/LevelNotification.h"

#include <algorithm>

#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Scene.h"

namespace {

float ViewWidth(const eng::Component& c) { return c.GetScene().GetCamera().GetCameraSize().x; }

}  // namespace

// Gives empty bounds when the background or its sprite renderer is missing, so callers need no
// check of their own.
eng::Bounds LevelNotification::GetBounds() const {
  eng::Object* rect = _rect.Get();
  auto* sprite = rect ? rect->GetComponent<eng::SpriteRenderer>() : nullptr;
  return sprite ? sprite->GetBounds() : eng::Bounds{};
}

// With a view width of 10 and an x extent of 4 the background waits at -14.
float LevelNotification::RectOffX() const { return -ViewWidth(*this) - GetBounds().extents.x; }

float LevelNotification::TextOffX() const {
  eng::TextRenderer* text = _mesh.Get();
  return ViewWidth(*this) + (text ? text->GetBounds().extents.x : 0);
}

void LevelNotification::Start() { PlaceOffScreen(); }

void LevelNotification::PlaceOffScreen() {
  // Start and PlayText both come here, and only the first call may act: recording the scale again
  // after a growth would make each show larger than the last.
  if (_placed) return;
  _placed = true;
  _restScale = GetTransform().LocalScale();
  if (eng::Object* rect = _rect.Get()) {
    eng::Transform& t = rect->GetTransform();
    const eng::Vec3 p = t.Position();
    t.SetPosition({RectOffX(), p.y, p.z});
  }
  if (eng::TextRenderer* text = _mesh.Get()) text->GetTransform().SetLocalPosition({TextOffX(), 0, 0});
}

void LevelNotification::PlayText(const std::string& text, float moveEffectDuration1, float moveEffectDuration2,
                                 float scaleEffectDuration, float scaleEffectFactor) {
  PlaceOffScreen();
  // A strip shown again while it is still moving starts over from where it is.
  _rectMove.Kill();
  _textMove.Kill();
  _scale.Kill();
  // Back to rest before the text is fitted below, since FitText measures the strip at its current
  // size.
  GetTransform().SetLocalScale(_restScale);
  eng::TextRenderer* mesh = _mesh.Get();
  _growth = scaleEffectFactor;
  if (mesh) {
    mesh->SetText(text);
    FitText(scaleEffectFactor);
  }
  if (eng::Object* rect = _rect.Get())
    _rectMove = eng::tween::MoveX(rect->GetTransform(), 0, moveEffectDuration1).SetEase(eng::Ease::OutSine);
  if (!mesh) return;
  const float ds = scaleEffectDuration, f = scaleEffectFactor, d1 = moveEffectDuration1, d2 = moveEffectDuration2;
  eng::Ref<LevelNotification> self(this);
  // Only the text's slide carries a completion, so moveEffectDuration2 decides when the growth
  // begins.
  _textMove = eng::tween::MoveX(mesh->GetTransform(), 0, moveEffectDuration2)
                  .SetEase(eng::Ease::OutSine)
                  .OnComplete([self, ds, f, d1, d2] {
                    if (LevelNotification* n = self.Get()) n->TweenScale(ds, f, d1, d2);
                  });
}

void LevelNotification::SetText(const std::string& text) {
  eng::TextRenderer* mesh = _mesh.Get();
  if (!mesh) return;
  mesh->SetText(text);
  FitText(_growth);
}

void LevelNotification::TweenScale(float scaleEffectDuration, float scaleEffectFactor, float moveEffectDuration1,
                                   float moveEffectDuration2) {
  _scale.Kill();
  eng::Ref<LevelNotification> self(this);
  const float d1 = moveEffectDuration1, d2 = moveEffectDuration2;
  // Grows relative to its own scale: on a screen narrower or wider than the reference an absolute
  // scale would stretch the strip past the view or shrink it.
  _scale = eng::tween::Scale(GetTransform(), _restScale * scaleEffectFactor, scaleEffectDuration).OnComplete([self, d1, d2] {
    if (LevelNotification* n = self.Get()) n->RemoveNotification(d1, d2);
  });
}

void LevelNotification::FitText(float f) {
  eng::TextRenderer* mesh = _mesh.Get();
  if (!mesh) return;
  // The strip's scale follows the view's width and height apart; the text keeps the height's and
  // shrinks only if it would not fit the strip with a margin at either end.
  const float width = mesh->TextBounds().size().x;
  // Room is divided by the growth to come: a strip 10 wide with f = 1.25 leaves 10 * 0.92 / 1.25 =
  // 7.36. A factor below 1 gives no extra room.
  const float room = GetBounds().size().x * 0.92f / std::max(1.0f, f);
  float u = _restScale.y;
  if (width > 0 && width * u > room) u = room / width;
  // Dividing by the strip's own scale cancels its uneven stretch: with a rest scale of (2, 1.2)
  // and u = 0.92 the text gets about (0.46, 0.77), which comes out as 0.92 both ways.
  mesh->GetTransform().SetLocalScale({_restScale.x != 0 ? u / _restScale.x : 1, _restScale.y != 0 ? u / _restScale.y : 1, 1});
}

// The durations swap parts on the way out: the background leaves in moveEffectDuration2 and the
// text in moveEffectDuration1, the reverse of PlayText.
void LevelNotification::RemoveNotification(float moveEffectDuration1, float moveEffectDuration2) {
  _rectMove.Kill();
  _textMove.Kill();
  if (eng::Object* rect = _rect.Get())
    _rectMove = eng::tween::MoveX(rect->GetTransform(), RectOffX(), moveEffectDuration2).SetEase(eng::Ease::OutSine);
  if (eng::TextRenderer* mesh = _mesh.Get())
    _textMove = eng::tween::MoveX(mesh->GetTransform(), TextOffX(), moveEffectDuration1).SetEase(eng::Ease::OutSine);
}
