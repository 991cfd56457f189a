#include "board/LevelNotification.h"

#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Scene.h"

namespace {

float ViewWidth(const eng::Component& c) { return c.GetScene().GetCamera().GetCameraSize().x; }

}  // namespace

eng::Bounds LevelNotification::GetBounds() const {
  eng::Object* rect = _rect.Get();
  auto* sprite = rect ? rect->GetComponent<eng::SpriteRenderer>() : nullptr;
  return sprite ? sprite->GetBounds() : eng::Bounds{};
}

float LevelNotification::RectOffX() const { return -ViewWidth(*this) - GetBounds().extents.x; }

float LevelNotification::TextOffX() const {
  eng::TextRenderer* text = _mesh.Get();
  return ViewWidth(*this) + (text ? text->GetBounds().extents.x : 0);
}

void LevelNotification::Start() { PlaceOffScreen(); }

void LevelNotification::PlaceOffScreen() {
  if (_placed) return;
  _placed = true;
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
  eng::TextRenderer* mesh = _mesh.Get();
  if (mesh) mesh->SetText(text);
  if (eng::Object* rect = _rect.Get())
    _rectMove = eng::tween::MoveX(rect->GetTransform(), 0, moveEffectDuration1).SetEase(eng::Ease::OutSine);
  if (!mesh) return;
  const float ds = scaleEffectDuration, f = scaleEffectFactor, d1 = moveEffectDuration1, d2 = moveEffectDuration2;
  eng::Ref<LevelNotification> self(this);
  _textMove = eng::tween::MoveX(mesh->GetTransform(), 0, moveEffectDuration2)
                  .SetEase(eng::Ease::OutSine)
                  .OnComplete([self, ds, f, d1, d2] {
                    if (LevelNotification* n = self.Get()) n->TweenScale(ds, f, d1, d2);
                  });
}

void LevelNotification::TweenScale(float scaleEffectDuration, float scaleEffectFactor, float moveEffectDuration1,
                                   float moveEffectDuration2) {
  _scale.Kill();
  eng::Ref<LevelNotification> self(this);
  const float d1 = moveEffectDuration1, d2 = moveEffectDuration2;
  _scale = eng::tween::Scale(GetTransform(), scaleEffectFactor, scaleEffectDuration).OnComplete([self, d1, d2] {
    if (LevelNotification* n = self.Get()) n->RemoveNotification(d1, d2);
  });
}

void LevelNotification::RemoveNotification(float moveEffectDuration1, float moveEffectDuration2) {
  _rectMove.Kill();
  _textMove.Kill();
  if (eng::Object* rect = _rect.Get())
    _rectMove = eng::tween::MoveX(rect->GetTransform(), RectOffX(), moveEffectDuration2).SetEase(eng::Ease::OutSine);
  if (eng::TextRenderer* mesh = _mesh.Get())
    _textMove = eng::tween::MoveX(mesh->GetTransform(), TextOffX(), moveEffectDuration1).SetEase(eng::Ease::OutSine);
}
