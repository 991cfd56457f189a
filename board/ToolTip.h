#pragma once
// The bubble that introduces a power-up on the level where it unlocks. A view-sized shadow in front of
// the level catches every tap while it is up, so a tap meant to close it never reaches the wheel; the
// bubble closes at such a tap or by itself after a few seconds.
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
class BoxCollider2D;
}  // namespace eng

class ToolTip : public eng::Component {
 public:
  static constexpr std::string_view TOOLTIP_POS_TOPRIGHT = "topRight";
  static constexpr std::string_view TOOLTIP_POS_TOPLEFT = "topLeft";
  static constexpr std::string_view TOOLTIP_POS_BOTTOMRIGHT = "bottomRight";
  static constexpr std::string_view TOOLTIP_POS_BOTTOMLEFT = "bottomLeft";
  static constexpr float CLOSE_AFTER = 5;

  // Template data: the explanation, the bubble's pointer and the bubble.
  eng::Ref<eng::TextRenderer> toolTipText;
  eng::Ref<eng::Object> arrow;
  eng::Ref<eng::Object> bubble;

  // Points at the power-up button _target, from the side pos names, and explains powerup.
  void Init(const std::string& powerup, eng::Object* target, std::string_view pos);
  // Takes the shadow and the bubble away.
  void Close();
  void ShadowClicked();

  eng::Object* Target() const { return _target.Get(); }
  eng::Object* Shadow() const { return _shadow.Get(); }
  float CloseTimer() const { return _closeTimer; }

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void TakeRenderers();
  // The explanation in the language in use (again whenever the player changes it).
  void ShowText();

  eng::Ref<eng::SpriteRenderer> _shadowRenderer;
  eng::Ref<eng::BoxCollider2D> _shadowCollider;
  eng::Ref<eng::Object> _shadow;
  eng::Ref<eng::SpriteRenderer> _arrowRend;
  eng::Ref<eng::SpriteRenderer> _bubbleRend;
  eng::Ref<eng::Object> _target;
  float _closeTimer = CLOSE_AFTER;
  std::string _textId;
  eng::Connection _shadowClick, _localeChanged;
};
