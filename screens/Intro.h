#pragma once
// The home screen: logo over turning rays, the progress panel, start, bonus and settings buttons.
// Laid out in world units from the camera; enters once, and is hidden and shown between levels.
#include <array>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace eng {
class TextRenderer;
class ParticleSystem;
}  // namespace eng

class Intro : public eng::Component {
 public:
  static constexpr int MAX_LEVELS = 2924;

  void OnStart();
  void OnBonus();
  void OnSettings();
  // Writes the progress text for a real-valued level number (the setter of the count).
  void UpdateProgress(float value);
  // Ends the panel's swell.
  void ShakeRect(eng::Vec3 scale);
  void ActivateBonusHighlight();
  void DeActivateBonusHighlight();

  bool IsHighlightOn() const { return _isHighlightOn; }
  bool Started() const { return _started; }
  const std::array<eng::Vec3, 9>& BonusStarPath1() const { return _bonusStarPath1; }
  const std::array<eng::Vec3, 9>& BonusStarPath2() const { return _bonusStarPath2; }
  eng::Vec2 LogoFinalPos() const { return _logoFinalPos; }
  eng::Vec2 StartBtnFinalPos() const { return _startBtnFinalPos; }
  eng::Vec2 StageRectFinalPos() const { return _stageRectFinalPos; }
  eng::Vec2 BonusBtnFinalPos() const { return _bonusBtnFinalPos; }
  eng::Vec2 SettingsBtnFinalPos() const { return _settingsBtnFinalPos; }

  float logoAnimDuration = 0.4f;
  float elementsAnimDuration = 0.25f;
  float bonusButtonParticlePathDuration = 5;
  float bunusButtonParticlePathPointsYOffset = 0.14f;
  float bonusButtonCornerRadius = 0.25f;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The entrance ends at once and every element goes where a start at the new size puts it.
  void OnScreenChanged() override;
  // In landscape the final places move into two columns (nothing to do in portrait).
  void ArrangeForLandscape();
  void PlaceFinal();

  // Finds the parts and puts each where its entrance starts, noting where it comes to rest.
  void Layout();
  bool FindParts();
  // The parts the layout cannot go without.
  bool HasParts() const;
  void PlaceLogo(float scale, float height);
  void PlaceSettings(float scale, eng::Vec2 view);
  void PlaceStartPanelAndBonus(float scale, float height);
  void PlaceBonusCaption();
  void PlaceBonusStars();
  void WireButtons();
  void ProgressAnimation(eng::Vec3 s0);
  void StartStripes();
  void RefreshProgress(eng::Vec3 s0);
  void ShowProgress(float value);
  void LocaleChanged();
  // The bonus caption shares the button with the countdown, or has it to itself when the bonus is due.
  void PlaceBonusLabel(bool withTimer);

  eng::Ref<eng::Transform> _settingsButtonTrans;
  eng::Ref<eng::Transform> _startButtonTrans;
  eng::Ref<eng::TextRenderer> _textButtonLabel;
  eng::Ref<eng::Transform> _stripesTrans;
  eng::Ref<eng::Transform> _logoTrans;
  eng::Ref<eng::Transform> _stageRectTrans;
  eng::Ref<eng::TextRenderer> _textProgress;
  eng::Ref<eng::Transform> _bonusButtonTrans;
  eng::Ref<eng::TextRenderer> _timerLabel;
  eng::Ref<eng::Object> _timerContainer;
  eng::Ref<eng::TextRenderer> _bonusLabel;
  eng::Vec3 _bonusLabelWithTimer{}, _bonusLabelAlone{};  // the caption's local positions
  bool _enabled = false;
  bool _started = false;
  bool _shownOnce = false;
  eng::Vec2 _logoFinalScale{};
  eng::Vec2 _logoFinalPos{};
  eng::Vec2 _stripesFinalScale{};
  eng::Vec2 _stageRectFinalPos{};
  eng::Vec2 _startBtnFinalPos{};
  eng::Vec2 _bonusBtnFinalPos{};
  eng::Vec2 _settingsBtnFinalPos{};
  std::array<eng::Vec3, 9> _bonusStarPath1{};
  std::array<eng::Vec3, 9> _bonusStarPath2{};
  eng::Ref<eng::Transform> _bonusButtonStar1;
  eng::Ref<eng::Transform> _bonusButtonStar2;
  eng::Ref<eng::ParticleSystem> _bonusButtonPs;
  bool _isHighlightOn = false;

  eng::Connection _startConn, _settingsConn, _bonusConn, _localeChanged;
  std::optional<float> _progressShown;  // the level number the progress text shows
  eng::Tween _progressCount;
  eng::Tween _progressSwell;              // the panel's swell under the count; its end rings the count out
  eng::Vec3 _progressRestScale;           // the panel's scale before the swell
  float _progressTarget = 0;              // the number the count heads for
  eng::Ref<eng::Object> _damagedMessage;  // the "level data damaged" message Play opened, while it is up
};
