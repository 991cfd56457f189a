#pragma once
// The daily bonus popup: the prize counted up in its sack, two stars running round the gold frame,
// the owl, and a countdown to the next bonus or, once it is due, the button that collects it.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "services/PopUp.h"

namespace eng {
class RectTransform;
class Text;
class UIButton;
class SkeletonAnimation;
}  // namespace eng

class DailyBonus : public PopUp {
 public:
  static constexpr const char* WAIT_ANIMATION = "BonusScreenWait";
  static constexpr const char* READY_ANIMATION = "BonusScreenReady";

  // The collect button's click: pays when due, schedules the reminder whatever, rains coins, closes.
  void CollectBonus();
  // The ready texts and an enabled button.
  void ShowBonusReadyData();

  // "HH:MM:SS" of the hours, minutes and seconds parts of a span; days are not shown.
  static std::string Countdown(long seconds);

  bool BonusReady() const { return _bonusReady; }
  eng::UIButton* CollectButton() const { return _collectButton.Get(); }
  eng::UIButton* CloseButton() const { return _close.Get(); }

 private:
  void Awake() override;
  void Start() override;
  void Update() override;

  void CountPrize();
  void PrizeCounted();
  void RunStars();
  void Loop(const char* animation);

  eng::Ref<eng::UIButton> _close;
  eng::Ref<eng::Text> _title;
  eng::Ref<eng::Text> _sackText;
  eng::Ref<eng::Transform> _sackTrans;
  eng::Ref<eng::Text> _timerText;
  eng::Ref<eng::UIButton> _collectButton;
  eng::Ref<eng::Text> _collectButtonLabel;
  eng::Ref<eng::RectTransform> _goldBorder;
  eng::Ref<eng::Transform> _star1;
  eng::Ref<eng::Transform> _star2;
  eng::Ref<eng::SkeletonAnimation> _character;
  bool _bonusReady = false;
  std::vector<eng::Tween> _shakes;

  eng::Vec3 _sackRest{};
};
