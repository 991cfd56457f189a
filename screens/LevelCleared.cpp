/*
 * Plays the celebration for a cleared level as a chain in which most steps start the next from a
 * completion callback. Awake finds the parts by path, fills in their texts and moves them to their
 * starting places. Start pays the coins and subscribes to the character's animation events before
 * DelayedStart plays the intro. The end of the intro drops the title and counts the level up, and
 * the end of that count brings in the caption, the sack and the award. The button slides in on its
 * own timer, so the player can leave mid-show; NextLevel then stops the effects and OnClosing
 * hands over to GameFlow.
 */
#include "screens/LevelCleared.h"

#include <cmath>
#include <cstdio>

#include "board/LevelClearedPaths.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "services/Accessibility.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "grid/LetterBlockScript.h"
#include "screens/Background.h"
#include "services/GameFlow.h"
#include "services/LocaleManager.h"
#include "services/SceneLookups.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

using lookup::Path;
using lookup::Play;
using lookup::Str;
using lookup::TextAt;

namespace tw = eng::tween;
using SE = SoundManager::SoundEvents;

// Whole numbers without a fraction, others in their shortest form.
std::string Number(float v) {
  char buf[32];
  // The 1e9 bound keeps the cast to long long in range and sends infinity to %g. 1080 prints as
  // "1080" and 0.5 as "0.5".
  if (v == std::floor(v) && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Each bob and pulse below goes back and forth (or restarts) for as long as the screen lives.
eng::Tween Bob(eng::Transform& t, float y, float seconds) {
  return tw::LocalMoveY(t, y, seconds).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

// A punch ends at the scale it began with, so restarting it shows no jump; Bob ends away from its
// start and needs the yoyo to come back.
eng::Tween Pulse(eng::Transform& t, eng::Vec3 punch) {
  return tw::PunchScale(t, punch, 0.5f, 1, 0.1f).SetLoops(-1, eng::LoopType::Restart).SetEase(eng::Ease::InOutSine);
}

}  // namespace

// ---- set-up, on creation ----

void LevelCleared::Awake() {
  eng::Transform& root = GetTransform();
  if (eng::Transform* main = Path(root, levelclearedpaths::MAIN_CONTAINER))
    _mainRectTrans = main->GetObject().GetComponent<eng::RectTransform>();
  // The starting offsets below are multiples of this size: with a width of 1000 the button waits
  // at x 3000. Without the rectangle both stay 0, and those parts begin at x 0 instead of off to
  // the side.
  if (_mainRectTrans) {
    const eng::Vec2 size = _mainRectTrans->Size();
    _w = size.x;
    _h = size.y;
  }
  eng::log::Info("Level cleared width =" + Number(_w) + " Main height:" + Number(_h));

  _background = Path(root, levelclearedpaths::BACKGROUND_PATH);
  if (_background) {
    const float s = GetScene().GetCamera().GetReferenceScale().ScaleY();
    _background->SetLocalScale({s, s, 0});
  }

  _levelTitleContainer = Path(root, levelclearedpaths::LEVEL_TITLE_PATH);
  BuildTitle();

  if (eng::Transform* b = Path(root, levelclearedpaths::NEXT_LEVEL_BUTTON_PATH)) {
    _nextLevel = b->GetObject().GetComponent<eng::UIButton>();
    // Only x changes, so the template still decides the height. DelayedStart brings the button
    // back to x 0.
    const eng::Vec3 p = b->LocalPosition();
    b->SetLocalPosition({3 * _w, p.y, p.z});
  }
  _levelNumber = TextAt(root, levelclearedpaths::LEVEL_NUMBER_PATH);
  _completedText = TextAt(root, levelclearedpaths::COMPLETED_TEXT_PATH);
  _nextLevelText = TextAt(root, levelclearedpaths::NEXT_LEVEL_LABEL_PATH);
  _levelAward = TextAt(root, levelclearedpaths::AWARD_LABEL_PATH);
  _sack = Path(root, levelclearedpaths::SACK_PATH);
  if (_levelNumber) _levelNumber->GetObject().SetActive(false);

  _stripesTrans = Path(root, levelclearedpaths::STRIPES_PATH);
  // Scaled to nothing until the intro animation starts, which grows the stripes to full size.
  if (_stripesTrans) _stripesTrans->SetLocalScale({0, 0, 0});

  _currentLevel = GetScene().Service<Persistency>().CurrentLevel();
  if (_levelNumber) {
    _levelNumber->SetText(std::to_string(_currentLevel));
    _levelNumber->GetTransform().SetLocalPosition({0, _h, 0});
  }
  if (_completedText) {
    _completedText->SetText(Str(GetScene(), StringIds::kLevelClearedBanner));
    // The caption's node moves, whether the text sits on it or below it.
    if (eng::Transform* t = Path(root, levelclearedpaths::COMPLETED_TEXT_PATH)) {
      const eng::Vec3 p = t->LocalPosition();
      t->SetLocalPosition({3 * _w, p.y, p.z});
    }
  }
  if (_nextLevelText) _nextLevelText->SetText(Str(GetScene(), StringIds::kLevelClearedNext));

  // This copy is only the figure ShowAward counts up to; the payment does not use it.
  _awardAmount = GetScene().Service<Configuration>().LevelClearedBonus();
  if (_levelAward) {
    _levelAward->SetText("+");
    const eng::Vec3 p = _levelAward->GetTransform().LocalPosition();
    _levelAward->GetTransform().SetLocalPosition({5 * _w, p.y, p.z});
  }
  if (_sack) {
    const eng::Vec3 p = _sack->LocalPosition();
    _sack->SetLocalPosition({5 * _w, p.y, p.z});
  }

  if (eng::Transform* c = Path(root, levelclearedpaths::CHARACTER_PATH)) {
    _character = c->GetObject().GetComponent<eng::SkeletonAnimation>();
    // Initialised here so that Start finds an animation state to subscribe to; the object then
    // stays hidden until DelayedStart shows it.
    if (_character) _character->Initialize(true);
    c->GetObject().SetActive(false);
  }
}

// Builds the title from one block per letter and centres the row by moving the container left by
// half its width. With blocks 100 wide and an overlap of 0.45, the centres fall at 50, 105 and
// 160, the total grows 100, 155, 210, and the container goes to x -105. An empty title gives a
// total of 0.
void LevelCleared::BuildTitle() {
  if (!_levelTitleContainer) return;
  float total = 0;
  float previousX = 0;
  int i = 0;
  for (const std::string& letter : utf8::Letters(Str(GetScene(), StringIds::kLevelClearedLevel))) {
    eng::Object* block = GetScene().Instantiate(titleBlockPrefab, {}, {}, _levelTitleContainer.Get(), false);
    if (!block) break;  // logged by the scene
    auto* script = block->GetComponent<LetterBlockScript>();
    if (script) {
      script->SetLetter(letter);
      script->SetIndex(i);
    }
    auto* rect = block->GetComponent<eng::RectTransform>();
    const float w = rect ? rect->Size().x : 0;
    eng::Transform& t = block->GetTransform();
    t.SetLocalScale({1, 1, 1});
    float x = 0;
    if (i == 0) {
      x = 0.5f * w;
      total = w;
    } else {
      x = previousX + (1 - titleBlocksOverlap) * w;
      total += (1 - titleBlocksOverlap) * w;
      // Odd blocks sit lower and behind their neighbours.
      if (i % 2 == 1) t.SetSiblingIndex(0);
    }
    // The resting height is stored on the block and read back by DropTitle; until then the block
    // waits at y _h.
    if (script) script->SetFinalYPos(i % 2 == 1 ? -20.0f : 0.0f);
    t.SetLocalPosition({x, _h, 0});
    previousX = x;
    // Moving odd blocks to sibling index 0 breaks the container's child order, so this list is
    // what keeps the blocks in reading order for the drop.
    _letterBlocksList.emplace_back(block);
    ++i;
  }
  _levelTitleContainer->SetLocalPosition({-0.5f * total, 0, 0});
  _levelTitleContainer->GetObject().SetActive(false);
}

// ---- before the first frame ----

void LevelCleared::Start() {
  OnClick(_nextLevel.Get(), [this] { NextLevel(); });
  // Paid once, before any of the show: the counts only display it.
  PayReward();
  if (_character) {
    // Both subscriptions must be in place before DelayedStart plays the intro, as the stripes, the
    // sound and the rest of the show hang on its events.
    Subscribe(_character->GetAnimationState().OnStart().Add(
        [this](const eng::TrackEntry& e) { OnSkeletonAnimationStart(e); }));
    _completeConn = Subscribe(_character->GetAnimationState().OnComplete().Add(
        [this](const eng::TrackEntry& e) { OnSkeletonAnimationComplete(e); }));
  }
  StartRoutine(DelayedStart());
}

// The flag makes repeated calls harmless, whether the first came from outside or from Start. The
// amount is read from Configuration here, so payment does not depend on Awake having run.
void LevelCleared::PayReward() {
  if (_paid) return;
  GetScene().Service<Persistency>().AddCoins(GetScene().Service<Configuration>().LevelClearedBonus());
  _paid = true;
}

void LevelCleared::OnScreenChanged() {
  // DelayedStart applies the reduced-motion setting only once, so it is read again here.
  if (_character) _character->SetStill(accessibility::ReduceMotion(GetScene()));
}

eng::Routine LevelCleared::DelayedStart() {
  co_await eng::WaitForSeconds(0.5);
  if (_character) {
    _character->GetObject().SetActive(true);
    // With reduced motion the mascot stands still while its animations keep the choreography's time.
    _character->SetStill(accessibility::ReduceMotion(GetScene()));
    _character->GetAnimationState().SetAnimation(0, INTRO_ANIMATION, false);
  }
  // Does not wait for the intro: the slide begins 0.65 seconds after the routine starts and takes
  // half a second.
  if (eng::UIButton* b = _nextLevel.Get())
    tw::LocalMoveX(b->GetTransform(), 0, 0.5f).SetDelay(0.15f).SetEase(eng::Ease::OutElastic);
}

// ---- the intro ----

void LevelCleared::OnSkeletonAnimationStart(const eng::TrackEntry& trackEntry) {
  // The idle animation raises this event too when it takes over; without the check the stripes and
  // the sound would start again.
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  if (_stripesTrans) {
    eng::Transform* stripes = _stripesTrans.Get();
    tw::Scale(*stripes, {1, 1, 1}, 1).SetEase(eng::Ease::InCirc).SetLink(*this).OnComplete([this, stripes] {
      // A whole turn at constant speed ends where it began, so the endless restart shows no seam.
      // At 360 degrees in 15 seconds the rays turn 24 degrees a second.
      Record(tw::LocalRotate(*stripes, {0, 0, -360}, 15, eng::RotateMode::FastBeyond360)
                 .SetRelative()
                 .SetEase(eng::Ease::Linear)
                 .SetLoops(-1, eng::LoopType::Restart));
    });
  }
  Play(GetScene(), SE::LevelCleared);
}

void LevelCleared::OnSkeletonAnimationComplete(const eng::TrackEntry& trackEntry) {
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  // The show runs once.
  _completeConn.Disconnect();
  if (_character) _character->GetAnimationState().SetAnimation(0, IDLE_ANIMATION, true);
  if (_levelTitleContainer) _levelTitleContainer->GetObject().SetActive(true);
  if (_levelNumber) _levelNumber->GetObject().SetActive(true);
  DropTitle();
  CountLevel();
}

// Drops the letters one after another, 0.07 seconds apart: in a five-letter title the last starts
// at 0.28 and lands at 0.43. Each block begins to bob as it lands, so neighbours bob slightly out
// of step. A block that no longer exists is skipped and takes up no delay.
void LevelCleared::DropTitle() {
  float delay = 0;
  for (auto& ref : _letterBlocksList) {
    eng::Object* block = ref.Get();
    if (!block) continue;
    auto* script = block->GetComponent<LetterBlockScript>();
    const float y = script ? script->FinalYPos() : 0;
    eng::Transform* t = &block->GetTransform();
    tw::LocalMoveY(*t, y, 0.15f).SetDelay(delay).SetEase(eng::Ease::OutCubic).SetLink(*this).OnComplete([this, t, y] {
      Record(Bob(*t, y + 10, 0.5f));
    });
    delay += 0.07f;
  }
}

void LevelCleared::CountLevel() {
  if (!_levelNumber) return;
  // Counting starts halfway, rounded up: level 12 runs from 6 to 12 in one second, level 7 from 4
  // to 7 in a tenth, and level 1 starts at its target.
  const int start = static_cast<int>(std::ceil(0.5 * _currentLevel));
  _levelNumber->SetText(std::to_string(start));
  eng::Transform* t = &_levelNumber->GetTransform();
  tw::LocalMoveY(*t, _levelNumberFinalPosY, 0.5f)
      .SetEase(eng::Ease::OutElastic)
      .SetLink(*this)
      .OnComplete([this, start] {
        // The count outlives this callback, so its value lives on the heap, shared by the getter,
        // the setter and the update.
        auto value = std::make_shared<int>(start);
        const float seconds = _currentLevel > 10 ? 1.0f : 0.1f;
        tw::To<int>(
            *this, [value] { return *value; }, [value](int v) { *value = v; }, _currentLevel, seconds)
            .OnUpdate([this, value] {
              if (_currentLevel >= 2) Play(GetScene(), SE::IncrementValue);
              // Fetched anew on each update because the text may be gone before the count ends.
              eng::Text* number = _levelNumber.Get();
              if (!number) return;
              number->SetText(std::to_string(*value));
              if (_currentLevel >= 2) tw::ShakePosition(number->GetTransform(), 0.8f, 2, 5, 90, false, true);
            })
            .OnComplete([this] { LevelCounted(); });
      });
}

// The number's punch and the caption start at once; the sack and the award wait 0.8 seconds and
// slide for 0.5, so the award count begins about 1.3 seconds after this call. Level 1 had nothing
// to count, so its number gets neither punch nor bob.
void LevelCleared::LevelCounted() {
  Play(GetScene(), SE::ValueReached);
  if (_levelNumber && _currentLevel > 1) {
    eng::Transform* t = &_levelNumber->GetTransform();
    // Taken from the resting place and not from the node, whose position the shakes of the count
    // disturb.
    const float y = _levelNumberFinalPosY;
    tw::PunchScale(*t, {0.4f, 0.4f, 0}, 0.5f, 6, 0.4f).SetLink(*this).OnComplete([this, t, y] {
      Record(Bob(*t, y + 15, 0.8f));
    });
  }
  if (_completedText) {
    eng::Transform* t = Path(GetTransform(), levelclearedpaths::COMPLETED_TEXT_PATH);
    if (t) {
      tw::LocalMoveX(*t, 0, 0.75f).SetEase(eng::Ease::OutElastic).SetLink(*this).OnComplete([this, t] {
        // Only x was animated, so the current y is still the caption's own height and serves as
        // the base of the bob.
        Record(Bob(*t, t->LocalPosition().y + 12, 0.5f));
      });
    }
  }
  if (_sack) {
    eng::Transform* sack = _sack.Get();
    tw::LocalMoveX(*sack, _sackFinalPosX, 0.5f)
        .SetDelay(0.8f)
        .SetEase(eng::Ease::OutElastic)
        .SetLink(*this)
        .OnComplete([this, sack] {
          Record(Pulse(*sack, {0.15f, 0.15f, 1}));
        });
  }
  if (_levelAward) {
    eng::Transform* t = &_levelAward->GetTransform();
    tw::LocalMoveX(*t, _levelAwardFinalPosX, 0.5f)
        .SetDelay(0.8f)
        .SetEase(eng::Ease::OutElastic)
        .SetLink(*this)
        .OnComplete([this] { ShowAward(); });
  }
}

// Counts from 0 to the award in one second. The coins were paid in Start at the latest, so leaving
// during this count costs the player nothing.
void LevelCleared::ShowAward() {
  if (!_levelAward) return;
  auto value = std::make_shared<int>(0);
  tw::To<int>(
      *this, [value] { return *value; }, [value](int v) { *value = v; }, _awardAmount, 1)
      .OnUpdate([this, value] {
        Play(GetScene(), SE::IncrementValue);
        eng::Text* award = _levelAward.Get();
        if (!award) return;
        // Appended rather than "+" + string: GCC 12 at -O3 sees a false overlap in that operator.
        std::string text = "+";
        text += std::to_string(*value);
        award->SetText(text);
        tw::ShakePosition(award->GetTransform(), 1, 10, 5, 90, false, true);
      })
      .OnComplete([this] {
        Play(GetScene(), SE::ValueReached);
        eng::Text* award = _levelAward.Get();
        if (!award) return;
        eng::Transform* t = &award->GetTransform();
        tw::PunchScale(*t, {0.15f, 0.15f, 0}, 1, 10, 0.1f).SetLink(*this).OnComplete([this, t] {
          Record(Pulse(*t, {0.15f, 0.15f, 0}));
        });
      });
}

// ---- the button ----

void LevelCleared::NextLevel() {
  // A second press while the screen is already closing must not run the teardown again.
  if (Closing()) return;
  if (_levelTitleContainer) {
    for (int i = 0; i < _levelTitleContainer->ChildCount(); ++i) {
      eng::Transform& block = *_levelTitleContainer->GetChild(i);
      block.GetObject().SetActive(false);
      tw::Kill(block, false);
    }
    _levelTitleContainer->GetObject().SetActive(false);
  }
  // The screen's own effects end here; the backdrop's clouds drift on behind every screen.
  tw::RunnerOf(GetScene()).KillAllExceptId(Background::DRIFT_TWEEN_ID, true);
  ClosePopUp();
}

void LevelCleared::OnClosing() {
  // Without a GameFlow in the scene the screen simply closes.
  if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->NextLevel();
}

// Gives the blocks in reading order, leaving out those already destroyed.
std::vector<eng::Object*> LevelCleared::LetterBlocks() const {
  std::vector<eng::Object*> out;
  for (auto& r : _letterBlocksList)
    if (eng::Object* o = r.Get()) out.push_back(o);
  return out;
}
