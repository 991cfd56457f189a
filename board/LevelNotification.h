#pragma once
// The word-length strip along the top of the grid's band: its background slides in from the left and
// its text from the right, the strip grows a little while it is read, then both slide out again.
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Tween.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class LevelNotification : public eng::Component {
 public:
  // Template data: the background (with a sprite renderer) and the text.
  eng::Ref<eng::Object> _rect;
  eng::Ref<eng::TextRenderer> _mesh;

  void PlayText(const std::string& text, float moveEffectDuration1, float moveEffectDuration2,
                float scaleEffectDuration, float scaleEffectFactor);
  // New words for the strip where it is, as a change of language asks: its slides and growth go on.
  void SetText(const std::string& text);
  void TweenScale(float scaleEffectDuration, float scaleEffectFactor, float moveEffectDuration1,
                  float moveEffectDuration2);
  void RemoveNotification(float moveEffectDuration1, float moveEffectDuration2);
  // Bounds of the background's sprite.
  eng::Bounds GetBounds() const;

  // World x of the background and of the text while they wait off-screen.
  float RectOffX() const;
  float TextOffX() const;
  // The strip's own scale, from which every growth starts.
  eng::Vec3 RestScale() const { return _restScale; }

 private:
  // Before the first slide-in (the strip's first frame, or the first PlayText if that comes sooner):
  // both parts wait off-screen, on opposite sides.
  void Start() override;
  void PlaceOffScreen();
  // The text drawn as wide as it is tall, and narrow enough to stay on the strip once it has grown by f.
  void FitText(float f);

  bool _placed = false;
  float _growth = 1;  // the factor of the last PlayText, which the text is fitted for
  eng::Vec3 _restScale{1, 1, 1};
  eng::Tween _rectMove, _textMove, _scale;
};
