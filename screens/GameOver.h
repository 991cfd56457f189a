#pragma once
// The popup for a player who has cleared every level: the owl's intro with the rays and a ring of
// stars bursting out, then the congratulation, the text and two ways to play on (from level 20 or
// from level 1000). It only animates, raises the chosen event and closes; the game manager does the rest.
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

  void onPlayFromStartHandler();
  void onPlayFromThousandHandler();
  void CloseMe() { ClosePopUp(); }
  // Character notifications; both look only at the intro.
  void onSkeletonAnimationStart(const eng::TrackEntry& trackEntry);
  void onSkeletonAnimationComplete(const eng::TrackEntry& trackEntry);

  // What the screen holds (tests, the autoplay player).
  eng::Vec2 MainSize() const { return {W, H}; }
  eng::UIButton* PlayFromStartButton() const { return playFromStartButton.Get(); }
  eng::UIButton* PlayFromThousandButton() const { return playFromThousandButton.Get(); }
  const std::vector<eng::Transform*>& Stars() const { return stars; }
  eng::Ease TweensEase() const { return tweensEase; }

 private:
  void Awake() override;
  void Start() override;

  // How far the ribbon at its resting place reaches into a notch at the top, in canvas units.
  float NotchOverlap() const;
  eng::Routine DelayedStart();
  void StripesFull();

  eng::RectTransform* _mainRectTrans = nullptr;
  eng::Transform* starsContainer = nullptr;
  eng::Text* congratsText = nullptr;
  eng::Text* mainText = nullptr;
  // The nodes that move: the texts may sit on them or on a child (a label on a ribbon).
  eng::Transform* congratsTrans = nullptr;
  eng::Transform* mainTextTrans = nullptr;
  eng::Transform* _stripesTrans = nullptr;
  eng::SkeletonAnimation* character = nullptr;
  std::vector<eng::Transform*> stars;
  // Where each star rests: it bursts out to here from the container's position.
  std::vector<eng::Vec3> starHomes;
  eng::Ref<eng::UIButton> playFromStartButton;
  eng::Ref<eng::UIButton> playFromThousandButton;
  eng::Ease tweensEase = eng::Ease::OutCubic;

  float W = 0, H = 0;
  eng::Connection _animComplete;
};
