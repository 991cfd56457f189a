/*
 * Shows progress towards the extra-words bonus and exchanges the words for coins. Start does
 * nearly all the work: it finds the children, takes the word count and whether the bonus is due,
 * and sets texts, button and animation from those two values. It also starts three independent
 * animations: the turning stripes, the filling bar and the prize count, which hands over to
 * PrizeReached when it lands. Endless loops go through Record, while short pulses are linked to
 * the popup and test Closing before they start anything further.
 */
#include "screens/ExtraWords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "board/ExtraWordsPaths.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/UI.h"
#include "screens/ExtraWordsList.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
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

// Shortest form of a real number: 0.9, 1.3, 1.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

template <class T>
T* On(eng::Transform* t) {
  return t ? t->GetObject().GetComponent<T>() : nullptr;
}

void SetText(eng::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

}  // namespace

// ---- set-up, before the first frame ----

void ExtraWords::Start() {
  eng::Scene& scene = GetScene();
  eng::Transform& root = GetTransform();
  _closeButton = On<eng::UIButton>(Path(root, extrawordspaths::CLOSE_BUTTON_PATH));
  _collectButton = On<eng::UIButton>(Path(root, extrawordspaths::COLLECT_BUTTON_PATH));
  _infoText = TextAt(root, extrawordspaths::INFO_TEXT_PATH);
  _bonusAmountText = TextAt(root, extrawordspaths::PRIZE_LABEL_PATH);
  _fill = On<eng::Image>(Path(root, extrawordspaths::FILL_PATH));
  _coinsSackTrans = Path(root, extrawordspaths::COIN_SACK_PATH);
  _stripesTrans = Path(root, extrawordspaths::STRIPES_PATH);
  _character = On<eng::SkeletonAnimation>(Path(root, extrawordspaths::CHARACTER_PATH));
  if (_character) _character->Initialize(true);

  const Configuration& config = GetScene().Service<Configuration>();
  const int forBonus = config.XtraWordsForBonus();
  const std::vector<std::string>& words = scene.Service<Persistency>().GetExtraWords();
  _wordCount = static_cast<int>(words.size());
  // Reaching the number is enough: with 10 needed, 10 words are due and 9 are not.
  _bonusDue = _wordCount >= forBonus;

  SetText(TextAt(root, extrawordspaths::TITLE_LABEL_PATH), Str(scene, StringIds::kExtraWordsTitle));
  SetText(TextAt(root, extrawordspaths::COLLECT_LABEL_PATH), Str(scene, StringIds::kExtraWordsCollect));
  // The shown count stops at the goal: 13 words with 10 needed read "10/10".
  SetText(TextAt(root, extrawordspaths::PROGRESS_LABEL_PATH),
          std::to_string(std::min(_wordCount, forBonus)) + "/" + std::to_string(forBonus));

  StartStripes();
  CountPrize();

  OnClick(_closeButton.Get(), [this] { ClosePopUp(); });
  if (eng::UIButton* b = _collectButton.Get()) {
    OnClick(b, [this] { CollectBonus(); });
    b->SetInteractable(_bonusDue);
    // Until the bonus is due the button is hidden as well as disabled. CollectBonus does not test
    // _bonusDue itself, so this is where the click is held back.
    b->GetObject().SetActive(_bonusDue);
  }

  if (!_bonusDue) {
    // At least 1 here, since a bonus not due means fewer words than needed. Exactly 1 takes the
    // singular text.
    const int missing = forBonus - _wordCount;
    SetText(_infoText.Get(),
            Str(scene, missing == 1 ? StringIds::kExtraWordsMissing : StringIds::kExtraWordsMissingPlural, {missing}));
    if (_character) _character->GetAnimationState().SetAnimation(0, WAIT_ANIMATION, true);
  } else {
    SetText(_infoText.Get(), Str(scene, StringIds::kExtraWordsFound));
    if (_character) _character->GetAnimationState().SetAnimation(0, READY_ANIMATION, true);
  }

  FillBar();

  // Beside the bar, the words themselves: those that count, and how many more.
  if (auto* list = On<ExtraWordsList>(Path(root, extrawordspaths::WORD_LIST_PATH))) list->Show(words, forBonus);
}

void ExtraWords::StartStripes() {
  if (!_stripesTrans) return;
  // A full turn ends on the picture it began with, so restarting the loop shows no jump.
  Record(tw::LocalRotate(*_stripesTrans, {0, 0, 360}, STRIPES_TURN, eng::RotateMode::FastBeyond360)
             .SetRelative()
             .SetEase(eng::Ease::Linear)
             .SetLoops(-1, eng::LoopType::Restart));
}

void ExtraWords::CountPrize() {
  // Shared by the tween's callbacks, which outlive this method.
  auto value = std::make_shared<int>(0);
  const int prize = GetScene().Service<Configuration>().XtraWordsBonus();
  Record(tw::To<int>(
             *this, [value] { return *value; }, [value](int v) { *value = v; }, prize, COUNT_DURATION)
             .OnUpdate([this, value] {
               Play(GetScene(), SE::IncrementValue);
               // Kept even when there is no label, so PrizeShown follows the count regardless of
               // what is on screen.
               _prizeShown = *value;
               if (eng::Text* text = _bonusAmountText.Get()) {
                 text->SetText(std::to_string(*value));
                 eng::Tween shake = tw::ShakePosition(text->GetTransform(), 1, 10, 5, 90, false, true);
                 // Each shake goes into two lists: _shakes lets PrizeReached end the shakes alone,
                 // and Record puts them with the popup's other tweens.
                 _shakes.push_back(shake);
                 Record(shake);
               }
               if (_coinsSackTrans) {
                 eng::Tween shake = tw::ShakePosition(*_coinsSackTrans, 1, 10, 5, 90, false, true);
                 _shakes.push_back(shake);
                 Record(shake);
               }
             })
             .OnComplete([this] { PrizeReached(); }));
}

void ExtraWords::PrizeReached() {
  Play(GetScene(), SE::ValueReached);
  // The shakes are offsets over whatever else moves the prize: ended here, the jump and the bobs
  // below start from, and land on, the resting places.
  for (eng::Tween& t : _shakes) t.Kill(true);
  _shakes.clear();

  if (eng::Transform* sack = _coinsSackTrans.Get()) {
    tw::Scale(*sack, 1.5f, 0.15f).SetLink(*this).OnComplete([this, sack] {
      // The pulse is linked but not recorded, so it may finish while the popup is closing; an
      // endless loop must not start then.
      if (Closing()) return;
      // Read after the shakes have ended, so this is the resting height: from 50 the sack bobs
      // between 50 and 70.
      const float y = sack->LocalPosition().y;
      Record(tw::LocalMoveY(*sack, y + 20, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
      // The stretch swings from the sack's own size, so it begins once the pulse is back at 1.
      tw::Scale(*sack, 1, 0.1f).SetLink(*this).OnComplete([this, sack] {
        if (Closing()) return;
        Record(tw::ScaleX(*sack, 1.2f, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
      });
    });
  }

  if (eng::Text* text = _bonusAmountText.Get()) {
    eng::Transform* t = &text->GetTransform();
    tw::Scale(*t, 1.5f, 0.1f).SetLink(*this).OnComplete([this, t] {
      if (!Closing()) tw::Scale(*t, 1, 0.15f).SetLink(*this);
    });
    // Taken before the jump starts, as both its landing point and the base of the bob. The jump
    // ends where it began, 40 up and back, and the label then swings between rest.y and rest.y +
    // 30.
    const eng::Vec3 rest = t->LocalPosition();
    tw::LocalJump(*t, rest, 40, 1, 0.2f).SetLink(*this).OnComplete([this, t, rest] {
      if (Closing()) return;
      Record(tw::LocalMoveY(*t, rest.y + 30, 0.4f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
    });
  }
}

void ExtraWords::FillBar() {
  const int forBonus = GetScene().Service<Configuration>().XtraWordsForBonus();
  // With no words the bar stays empty and no tween is started.
  if (_wordCount == 0) {
    UpdateProgress(0);
    return;
  }
  // Not capped yet, so the log can show more than a full bar: 13 words of 10 log 1.3, while the
  // tween below stops at 1.
  const float f = static_cast<float>(_wordCount) / static_cast<float>(forBonus);
  eng::log::Info("Extra words fillamount = " + Number(f));
  // Empties the bar at once, so the template's own fill does not show before the tween's first
  // step.
  UpdateProgress(0);
  auto value = std::make_shared<float>(0);
  // The setter stores the value for the getter as well as drawing it. This tween is not handed to
  // Record, so RunningTweens does not count it.
  tw::To<float>(
      *this, [value] { return *value; },
      [this, value](float v) {
        *value = v;
        UpdateProgress(v);
      },
      std::min(f, 1.0f), FILL_DURATION)
      .SetEase(eng::Ease::OutSine);
}

void ExtraWords::UpdateProgress(float value) {
  if (eng::Image* fill = _fill.Get()) fill->SetFillAmount(value);
}

// ---- the buttons ----

void ExtraWords::CollectBonus() {
  // Words are exchanged once per popup: a further click during closing stops here.
  if (Closing()) return;
  GetScene().Service<Persistency>().CollectExtraWordsBonus();
  Play(GetScene(), SE::AbstractClick);
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->CreatePopup(PopUpManager::COIN_RAIN, true);
  ClosePopUp();
}

int ExtraWords::RunningTweens() const {
  // Finished tweens can still be in the recorded list, so only the active ones are counted.
  return static_cast<int>(
      std::count_if(Recorded().begin(), Recorded().end(), [](const eng::Tween& t) { return t.IsActive(); }));
}
