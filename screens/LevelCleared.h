#pragma once
// The popup that celebrates a cleared level: pays the level's coins at once, then plays its show — the
// owl's intro, the title dropping in as letter blocks, the level number counting up, the caption, the
// sack and the reward count — and offers the next level (or the game-over screen after the last one).
#include <string>
#include <vector>

#include "engine/Event.h"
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

class LevelCleared : public PopUp {
 public:
  // Template of one title block (a LetterBlockScript with a rectangle).
  std::string titleBlockPrefab = "LevelClearedTitleBlock";
  // Neighbouring title blocks overlap by this share of a block's width.
  static constexpr float titleBlocksOverlap = 0.45f;
  static constexpr const char* INTRO_ANIMATION = "LevelClearedIntro";
  static constexpr const char* IDLE_ANIMATION = "LevelClearedIdle";

  // Resting places; the template may set others before the first frame.
  float _levelNumberFinalPosY = -150;
  float _sackFinalPosX = -120;
  float _levelAwardFinalPosX = 189.6f;

  // The next-level button: the next level below the last one, the game-over screen after it.
  void NextLevel();
  // Character notifications; both look only at the intro.
  void OnSkeletonAnimationStart(const eng::TrackEntry& trackEntry);
  void OnSkeletonAnimationComplete(const eng::TrackEntry& trackEntry);

  // What the screen shows and holds (tests, the autoplay player).
  int CurrentLevel() const { return _currentLevel; }
  int AwardAmount() const { return _awardAmount; }
  eng::Vec2 MainSize() const { return {_w, _h}; }
  std::vector<eng::Object*> LetterBlocks() const;
  eng::UIButton* NextLevelButton() const { return _nextLevel.Get(); }
  bool Paid() const { return _paid; }
  // Pays the level's reward, once; the manager calls it as the screen opens, so the reward is saved
  // in the same write as the level it was paid for. Start pays it if nobody did.
  void PayReward();

 private:
  void Awake() override;
  void Start() override;
  void OnScreenChanged() override;
  // The manager moves on (the next level, or the game-over screen after the last one).
  void OnClosing() override;

  void BuildTitle();
  eng::Routine DelayedStart();
  void DropTitle();
  void CountLevel();
  void LevelCounted();
  void ShowAward();

  eng::Ref<eng::UIButton> _nextLevel;
  eng::Ref<eng::Text> _levelNumber;
  eng::Ref<eng::Text> _completedText;
  eng::Ref<eng::Text> _nextLevelText;
  eng::Ref<eng::Text> _levelAward;
  eng::Ref<eng::Transform> _sack;
  eng::Ref<eng::RectTransform> _mainRectTrans;
  eng::Ref<eng::Transform> _stripesTrans;
  eng::Ref<eng::Transform> _levelTitleContainer;
  eng::Ref<eng::Transform> _background;
  eng::Ref<eng::SkeletonAnimation> _character;
  std::vector<eng::Ref<eng::Object>> _letterBlocksList;
  int _currentLevel = 0;
  int _awardAmount = 0;

  float _w = 0, _h = 0;
  bool _paid = false;
  eng::Connection _completeConn;
};
