#pragma once
// The popup for a player who has cleared every level: the owl's intro with the rays and a ring of
// stars bursting out, then the congratulation, the text and two ways to play on (from level 20 or
// from level 1000). It only animates, raises the chosen event and closes; the game manager does the rest.
#include <optional>
#include <vector>

#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "services/PopUp.h"

namespace eng {
class RectTransform;
class Text;
class UIButton;
class SkeletonAnimation;
class TrackEntry;
}  // namespace eng

class GameOver : public PopUp {
 public:
  static constexpr const char* INTRO_ANIMATION = "LevelClearedIntro";
  static constexpr const char* IDLE_ANIMATION = "LevelClearedIdle";

  // Resting places; the template may set others before the first frame.
  float congratsTextFinalY = 800;
  float startZeroBtnFinalY = -562;
  float thousandBtnFinalY = -793;

  // Raised before the screen starts closing, so a listener still finds it open.
  eng::Event<> OnPlayFromStart;
  eng::Event<> OnPlayFromThousand;

  void OnPlayFromStartHandler();
  void OnPlayFromThousandHandler();
  void CloseMe() { ClosePopUp(); }
  // Character notifications; both look only at the intro.
  void OnSkeletonAnimationStart(const eng::TrackEntry& trackEntry);
  void OnSkeletonAnimationComplete(const eng::TrackEntry& trackEntry);

  // What the screen holds (tests, the autoplay player).
  eng::Vec2 MainSize() const { return {_w, _h}; }
  eng::UIButton* PlayFromStartButton() const { return _playFromStartButton.Get(); }
  eng::UIButton* PlayFromThousandButton() const { return _playFromThousandButton.Get(); }
  std::vector<eng::Transform*> Stars() const;
  eng::Ease TweensEase() const { return _tweensEase; }

 private:
  void Awake() override;
  void Start() override;

  // Set-up on creation, in order: every part found, placed where its entrance starts and hidden.
  void MeasureMain();
  void PrepareCongrats();
  void PrepareMainText();
  void KeepClearOfNotch();
  void HideMainText();
  void PrepareRing();
  void WireWaysOn();
  // How far the ribbon at its resting place reaches into a notch at the top, in canvas units.
  float NotchOverlap() const;
  // The highest point the ring of stars reaches in the main container; none without stars.
  std::optional<float> RingTop() const;
  eng::Routine DelayedStart();
  void StripesFull();

  eng::Ref<eng::RectTransform> _mainRectTrans;
  eng::Ref<eng::Transform> _starsContainer;
  eng::Ref<eng::Text> _congratsText;
  eng::Ref<eng::Text> _mainText;
  // The nodes that move: the texts may sit on them or on a child (a label on a ribbon).
  eng::Ref<eng::Transform> _congratsTrans;
  eng::Ref<eng::Transform> _mainTextTrans;
  eng::Ref<eng::Transform> _stripesTrans;
  eng::Ref<eng::SkeletonAnimation> _character;
  std::vector<eng::Ref<eng::Transform>> _stars;
  // Where each star rests: it bursts out to here from the container's position.
  std::vector<eng::Vec3> _starHomes;
  eng::Ref<eng::UIButton> _playFromStartButton;
  eng::Ref<eng::UIButton> _playFromThousandButton;
  eng::Ease _tweensEase = eng::Ease::OutCubic;

  float _w = 0, _h = 0;
  eng::Connection _animComplete;
};
