#pragma once
// The backdrop behind every screen: mountains, two groups of trees and three clouds. Its opening
// is one of the start-up loading steps; afterwards the clouds drift back and forth for good.
#include <string_view>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

class Background : public eng::Component {
 public:
  // Id of the clouds' drift tweens: a screen that completes every tween leaves these running.
  static constexpr std::string_view DRIFT_TWEEN_ID = "BackdropDrift";

  // Raised when the trees have landed (1.55 s after Initialize with the defaults).
  eng::Event<> onBackgroundSequenceCompleteEvent;

  float mountainsAnimDuration = 1;
  float treesLeftFinalX = -4.93f;
  float treesRightFinalX = 6.17f;
  float treesAnimDuration = 0.6f;
  float cloud1FinalY = 6.84f;
  float cloud2FinalY = 4.76f;
  float cloud3FinalY = 8.8f;
  float cloudsIntroAnimDuration = 1;
  float cloud1XLimit = 7;
  float cloud2XLimit = 5.6f;
  float cloud3XLimit = 12;
  float cloudsIdleDuration = 100;
  float cloudsIdleDurationVar = 10;

  // Scales the whole backdrop and plays the opening; called once by the game manager.
  void Initialize(float scale);

  eng::Transform* Mountains() const { return Part(_mountainsTrans); }
  eng::Transform* TreesLeft() const { return Part(_treesLeftTrans); }
  eng::Transform* TreesRight() const { return Part(_treesRightTrans); }
  eng::Transform* Cloud(int i) const { return Part(i == 1 ? _cloud1Trans : i == 2 ? _cloud2Trans : _cloud3Trans); }
  // The opening sequence and, once it has ended, the three drift tweens.
  const eng::Sequence& Intro() const { return _intro; }
  const eng::Tween& Drift(int i) const { return _drift[i - 1]; }

 private:
  void Awake() override;
  // Keeps the clouds drifting should something stop a drift tween from outside.
  void Update() override;
  // The backdrop's scale and the sky's stretch for the new view.
  void OnScreenChanged() override;
  void StartCloudsIdle();
  void StretchSky();
  // A view wider than the reference gets the mountains stretched across it and the trees at its
  // edges; shift is how far each group moves out, in the backdrop's units.
  void FitToWidth();
  float TreesShift() const;
  float WideWidth() const;
  eng::Tween DriftCloud(eng::Transform* cloud, float limitX, float delay);
  eng::Ref<eng::Object> FindPart(const char* name);
  static eng::Transform* Part(const eng::Ref<eng::Object>& o) { return o ? &o->GetTransform() : nullptr; }

  eng::Ref<eng::Object> _mountainsTrans;
  eng::Ref<eng::Object> _treesLeftTrans;
  eng::Ref<eng::Object> _treesRightTrans;
  eng::Ref<eng::Object> _cloud1Trans;
  eng::Ref<eng::Object> _cloud2Trans;
  eng::Ref<eng::Object> _cloud3Trans;
  float _oneScaleForAll = 1;
  eng::Sequence _intro;
  eng::Tween _drift[3];
  bool _drifting = false;
  float _driftFrom[3] = {0, 0, 0};  // each cloud's x when its drift began
};
