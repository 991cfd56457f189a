/*
 * Runs the daily bonus popup from lookup to collection. Awake finds the children and hooks up the
 * buttons; Start relies on those references to begin the prize count, the stars and the
 * character's loop. _bonusReady splits what follows: while it is false, Update rewrites the
 * countdown each frame, and when the time is up it switches to the ready look once. CollectBonus
 * asks Persistency for the payout, schedules the next reminder, brings up the coin rain and closes
 * the popup.
 */
#include "screens/DailyBonus.h"

#include <cstdio>

#include "board/DailyBonusPaths.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/NotificationsManager.h"
#include "services/PopUpManager.h"
#include "services/SceneLookups.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

using lookup::ButtonAt;
using lookup::Path;
using lookup::Play;
using lookup::Str;
using lookup::TextAt;

namespace tw = eng::tween;
using SE = SoundManager::SoundEvents;

// Pads a single digit with a zero: 5 gives "05", 12 stays "12". Meant for values from 0 up.
std::string TwoDigits(long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%ld", v <= 9 ? "0" : "", v);
  return buf;
}

}  // namespace

std::string DailyBonus::Countdown(long seconds) {
  // 90061 seconds are 25 hours, 1 minute and 1 second; the hours wrap at 24, so the result is
  // "01:01:01".
  const long hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60, secs = seconds % 60;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

// ---- on creation ----

void DailyBonus::Awake() {
  eng::Transform& root = GetTransform();
  _close = ButtonAt(root, dailybonuspaths::CLOSE_BUTTON_PATH);
  _title = TextAt(root, dailybonuspaths::TITLE_LABEL_PATH);
  _sackText = TextAt(root, dailybonuspaths::COIN_SACK_LABEL_PATH);
  _sackTrans = Path(root, dailybonuspaths::COIN_SACK_PATH);
  _timerText = TextAt(root, dailybonuspaths::TIMER_LABEL_PATH);
  _collectButton = ButtonAt(root, dailybonuspaths::OK_BUTTON_PATH);
  _collectButtonLabel = TextAt(root, dailybonuspaths::OK_LABEL_PATH);
  if (eng::Transform* t = Path(root, dailybonuspaths::GOLD_BORDER_PATH))
    _goldBorder = t->GetObject().GetComponent<eng::RectTransform>();
  _star1 = Path(root, dailybonuspaths::STAR_1_PATH);
  _star2 = Path(root, dailybonuspaths::STAR_2_PATH);
  OnClick(_close.Get(), [this] { ClosePopUp(); });
  OnClick(_collectButton.Get(), [this] { CollectBonus(); });
  if (eng::Transform* c = Path(root, dailybonuspaths::CHARACTER_PATH)) {
    _character = c->GetObject().GetComponent<eng::SkeletonAnimation>();
    if (_character) _character->Initialize(true);
  }
  _bonusReady = false;
}

// ---- before the first frame ----

void DailyBonus::Start() {
  if (_title) _title->SetText(Str(GetScene(), StringIds::kDailyBonusTitle));
  CountPrize();
  RunStars();
  // Zero or less means the bonus is due. From here on the flag only goes from false to true, in
  // Update.
  _bonusReady = GetScene().Service<Persistency>().SecondsToBonusCollection() <= 0;
  Loop(_bonusReady ? READY_ANIMATION : WAIT_ANIMATION);
  if (_bonusReady) ShowBonusReadyData();
  else Update();  // the countdown and the disabled button from the first frame on
}

void DailyBonus::CountPrize() {
  if (!_sackTrans) return;
  // The resting place is taken before the first shake moves the sack, so that PrizeCounted can put
  // it back exactly.
  _sackRest = _sackTrans->LocalPosition();
  // The callbacks run long after this method has returned, so they share the running value on the
  // heap instead of referring to a local.
  auto value = std::make_shared<int>(0);
  Record(tw::To<int>(
             *this, [value] { return *value; }, [value](int v) { *value = v; },
             GetScene().Service<Configuration>().TimeBonusCoins(), 1)
             .OnUpdate([this, value] {
               Play(GetScene(), SE::IncrementValue);
               if (_sackText) _sackText->SetText(std::to_string(*value));
               eng::Transform* sack = _sackTrans.Get();
               if (!sack) return;
               eng::Tween shake = tw::ShakePosition(*sack, 1, 10, 5, 90, false, true);
               Record(shake);
               // Every update of the count adds another shake, and each lasts up to a second, so
               // several overlap and some are still running when the count ends. They are listed
               // apart from the other tweens so that PrizeCounted can stop just these.
               _shakes.push_back(shake);
             })
             .OnComplete([this] { PrizeCounted(); }));
}

void DailyBonus::PrizeCounted() {
  Play(GetScene(), SE::ValueReached);
  eng::Transform* sack = _sackTrans.Get();
  if (!sack) return;
  // The shakes end here, so the sack's loops start from where it rests.
  eng::tween::KillAndClear(_shakes);
  // The count recorded one shake per update. With those killed, the inactive entries are thrown
  // out so the shared list does not keep them.
  std::erase_if(Recorded(), [](const eng::Tween& t) { return !t.IsActive(); });
  // A shake killed midway can leave the sack off its place, and the bob below would then swing
  // around the wrong height.
  sack->SetLocalPosition(_sackRest);
  // A pulse in two steps, up to 1.2 and back to 1. The endless loops wait for its end, because the
  // stretch has to start from a scale of 1 and the bob reads its base height then: a rest at 100
  // swings between 100 and 120.
  Record(tw::Scale(*sack, 1.2f, 0.15f).OnComplete([this, sack] {
    Record(tw::Scale(*sack, 1.0f, 0.1f).OnComplete([this, sack] {
      const float y = sack->LocalPosition().y;
      Record(tw::LocalMoveY(*sack, y + 20, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
      Record(tw::ScaleX(*sack, 1.1f, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
    }));
  }));
}

void DailyBonus::RunStars() {
  if (!_goldBorder) return;
  const eng::Vec2 size = _goldBorder->Size();
  // Half sizes give corners around the origin of the star's parent: a border of 600 by 400 has its
  // first corner at (300, 200).
  const float w = size.x / 2, h = size.y / 2;
  const std::vector<eng::Vec3> path1{{w, h, 0}, {w, -h, 0}, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}};
  // The same clockwise round as path1, begun at the opposite corner, so the stars start half a lap
  // apart.
  const std::vector<eng::Vec3> path2{{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {-w, -h, 0}};
  for (auto [star, path] : {std::pair{_star1.Get(), &path1}, std::pair{_star2.Get(), &path2}}) {
    if (!star) continue;
    star->SetLocalPosition(path->front());
    // The star already stands on the first corner, so only the other points are passed. The last
    // one equals the first, which lets the loop restart without a jump.
    Record(tw::LocalPath(*star, std::vector<eng::Vec3>(path->begin() + 1, path->end()), 8)
               .SetEase(eng::Ease::Linear)
               .SetLoops(-1, eng::LoopType::Restart));
    Record(tw::LocalRotate(*star, {0, 0, 360}, 5, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::Linear)
               .SetLoops(-1, eng::LoopType::Incremental));
  }
}

void DailyBonus::Loop(const char* animation) {
  if (_character) _character->GetAnimationState().SetAnimation(0, animation, true);
}

// ---- every frame ----

void DailyBonus::Update() {
  if (_bonusReady || Closing()) return;
  const long left = GetScene().Service<Persistency>().SecondsToBonusCollection();
  // The flag set below makes the first test of this method return from the next frame on, so the
  // ready texts and the animation are set once and not restarted every frame.
  if (left <= 0) {
    ShowBonusReadyData();
    Loop(READY_ANIMATION);
    _bonusReady = true;
    return;
  }
  if (_timerText) _timerText->SetText(Str(GetScene(), StringIds::kDailyBonusWait, {Countdown(left)}));
  if (eng::UIButton* b = _collectButton.Get()) b->SetInteractable(false);
  if (_collectButtonLabel) _collectButtonLabel->SetText(Str(GetScene(), StringIds::kDailyBonusCollectButtonDisabled));
}

void DailyBonus::ShowBonusReadyData() {
  if (_timerText) _timerText->SetText(Str(GetScene(), StringIds::kDailyBonusCollect));
  if (eng::UIButton* b = _collectButton.Get()) b->SetInteractable(true);
  if (_collectButtonLabel) _collectButtonLabel->SetText(Str(GetScene(), StringIds::kDailyBonusCollectButton));
}

// ---- the buttons ----

void DailyBonus::CollectBonus() {
  // A second click while the popup is closing must not collect, schedule or start a rain again.
  if (Closing()) return;
  Play(GetScene(), SE::AbstractClick);
  // The result is only logged; the reminder, the rain and the closing follow either way.
  const bool r = GetScene().Service<Persistency>().CollectBonus();
  if (NotificationsManager* push = GetScene().FindService<NotificationsManager>())
    push->ScheduleNotificationForBonus(
        static_cast<std::int64_t>(GetScene().Service<Configuration>().BonusIntervalMins()) * 60);
  eng::log::Info(std::string("Res: ") + (r ? "True" : "False"));
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>())
    popups->CreatePopup(PopUpManager::COIN_RAIN, false);
  ClosePopUp();
}
