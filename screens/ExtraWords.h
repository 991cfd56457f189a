#pragma once
// The extra-words popup: how many stored extra words there are against the ten that make a bonus, the
// prize counted up beside the coin sack, the words themselves, and the exchange for coins once it is due.
// It decides once, before its first frame, whether the bonus is due; nothing it shows changes later.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "services/PopUp.h"

namespace eng {
class Image;
class SkeletonAnimation;
class Text;
class UIButton;
}  // namespace eng
class ExtraWordsList;

class ExtraWords : public PopUp {
 public:
  static constexpr const char* WAIT_ANIMATION = "ExtraWordsWait";
  static constexpr const char* READY_ANIMATION = "ExtraWordsReady";
  // Seconds of one full turn of the stripes, of the prize count and of the bar's fill.
  static constexpr float STRIPES_TURN = 15;
  static constexpr float COUNT_DURATION = 1;
  static constexpr float FILL_DURATION = 1;

  // The fill tween's setter: the bar's fill amount.
  void UpdateProgress(float value);
  // The collect button's handler; the close button's is ClosePopUp.
  void CollectBonus();

  // What the popup decided and shows (tests, the autoplay player).
  int WordCount() const { return _wordCount; }
  bool BonusDue() const { return _bonusDue; }
  int PrizeShown() const { return _prizeShown; }
  eng::UIButton* CollectButton() const { return _collectButton.Get(); }
  eng::UIButton* CloseButton() const { return _closeButton.Get(); }
  eng::Image* Fill() const { return _fill.Get(); }
  // Recorded tweens still running.
  int RunningTweens() const;

 private:
  void Start() override;
  void OnClosing() override { _shakes.clear(); }

  void StartStripes();
  void CountPrize();
  void PrizeReached();
  void FillBar();

  eng::Ref<eng::UIButton> _closeButton;
  eng::Ref<eng::UIButton> _collectButton;
  eng::Ref<eng::Text> _infoText;
  eng::Ref<eng::Text> _bonusAmountText;
  eng::Ref<eng::Image> _fill;
  eng::Ref<eng::Transform> _coinsSackTrans;
  eng::Ref<eng::Transform> _stripesTrans;
  eng::Ref<eng::SkeletonAnimation> _character;
  // The shakes of the count, stopped when it lands so the pulses start from the resting places.
  std::vector<eng::Tween> _shakes;

  int _wordCount = 0;
  bool _bonusDue = false;
  int _prizeShown = 0;
};
