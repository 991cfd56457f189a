/*
 * Drives the home screen: its layout for portrait and landscape, the animated entrance, the
 * progress count, the daily bonus countdown and the three buttons. Layout gives each moving
 * element a waiting place and a final place; Start then runs tweens from one to the other. A
 * change of screen size recomputes the final places and, once the entrance has begun, finishes it
 * at once. Update switches the bonus button between countdown and highlight, while OnDisable and
 * OnEnable stop and restart the running animations around a level. The _started flag decides
 * whether elements belong at their waiting or their final places.
 */
#include "screens/Intro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/HomePaths.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "level/LevelLoader.h"
#include "services/Button.h"
#include "services/GameFlow.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/SceneLookups.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"

namespace {

// Half-size of what an element draws, in world units (its own sprite, else everything below it).
eng::Vec2 Extents(eng::Transform& t) {
  // An element's own sprite wins over its children, so decorations below it don't enlarge the
  // measured size.
  if (auto* r = t.GetObject().GetComponent<eng::SpriteRenderer>()) return r->GetBounds().extents.XY();
  bool any = false;
  eng::Vec2 mn{}, mx{};
  for (auto* r : t.GetObject().GetComponentsInChildren<eng::Renderer>()) {
    const eng::Bounds b = r->GetBounds();
    // The first renderer seeds the box. Starting from the zero vectors instead would pull the
    // world's origin into it. Boxes spanning -1 to 1 and 2 to 4 in x merge to -1 to 4, a
    // half-width of 2.5; with no renderer the result is zero.
    if (!any) {
      mn = b.min().XY();
      mx = b.max().XY();
      any = true;
    } else {
      mn = {std::min(mn.x, b.min().x), std::min(mn.y, b.min().y)};
      mx = {std::max(mx.x, b.max().x), std::max(mx.y, b.max().y)};
    }
  }
  return any ? (mx - mn) / 2 : eng::Vec2{};
}

using lookup::Str;

void Play(eng::Scene& scene, SoundManager::SoundEvents e, bool loop = false) {
  if (SoundManager* sound = scene.FindService<SoundManager>()) sound->PlaySound(e, loop);
}

PopUpManager* Popups(eng::Scene& scene) { return scene.FindService<PopUpManager>(); }

int CurrentLevel(eng::Scene& scene) { return scene.Service<Persistency>().CurrentLevel(); }

// Halves go to the even neighbour, as the progress count shows them.
long RoundHalfEven(double v) {
  const double f = std::floor(v);
  const double d = v - f;
  long r = static_cast<long>(f);
  // At exactly one half the floor is raised only if it is odd: 2.5 stays at 2, while 3.5 goes to
  // 4. Testing for a non-zero remainder also catches negative odd numbers, whose remainder is -1.
  if (d > 0.5 || (d == 0.5 && (r % 2 != 0))) ++r;
  return r;
}

std::string TwoDigits(long v) {
  char buf[24];
  // 7 becomes "07" and 12 stays "12". The buffer holds the longest long with its sign, the extra
  // zero and the terminator.
  std::snprintf(buf, sizeof buf, "%s%ld", v <= 9 ? "0" : "", v);
  return buf;
}

eng::TextRenderer* TextAt(eng::Transform& root, std::string_view path) {
  eng::Transform* t = eng::SearchTransform(&root, path);
  // Gives null both for a missing node and for a node without a text, so callers test the label
  // once.
  return t ? t->GetObject().GetComponentInChildren<eng::TextRenderer>(true) : nullptr;
}

}  // namespace

void Intro::Awake() { Layout(); }

void Intro::Layout() {
  // The steps after this one dereference the required parts without further checks, so nothing may
  // run before this test. PlaceLogo comes before the start panel, whose place depends on the
  // logo's, and ArrangeForLandscape follows both because it replaces the portrait places.
  if (!FindParts()) return;  // a damaged template: the missing parts are logged by SearchTransform
  const float scale = eng::ScreenLayout(GetScene().GetCamera()).ItemScale();
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  PlaceLogo(scale, view.y);
  PlaceSettings(scale, view);
  PlaceStartPanelAndBonus(scale, view.y);
  ArrangeForLandscape();
  PlaceBonusCaption();
  PlaceBonusStars();
  _isHighlightOn = false;
  WireButtons();
}

bool Intro::FindParts() {
  eng::Transform& root = GetTransform();
  _settingsButtonTrans = eng::SearchTransform(&root, homepaths::SETTINGS_BUTTON);
  _startButtonTrans = eng::SearchTransform(&root, homepaths::START_BUTTON);
  _textButtonLabel = TextAt(root, homepaths::START_LABEL_PATH);
  _stripesTrans = eng::SearchTransform(&root, homepaths::STRIPES);
  _logoTrans = eng::SearchTransform(&root, homepaths::LOGO);
  _stageRectTrans = eng::SearchTransform(&root, homepaths::STAGE_RECT);
  _textProgress = TextAt(root, homepaths::PROGRESS_PATH);
  _bonusButtonTrans = eng::SearchTransform(&root, homepaths::BONUS_BUTTON);
  _timerLabel = TextAt(root, homepaths::TIMER_LABEL_PATH);
  if (auto* t = eng::SearchTransform(&root, homepaths::TIMER_CONTAINER_PATH)) _timerContainer = &t->GetObject();
  _bonusLabel = TextAt(root, homepaths::BONUS_LABEL_PATH);
  _bonusButtonStar1 = eng::SearchTransform(&root, homepaths::BONUS_STAR_1_PATH);
  _bonusButtonStar2 = eng::SearchTransform(&root, homepaths::BONUS_STAR_2_PATH);
  if (auto* t = eng::SearchTransform(&root, homepaths::BONUS_STARS_PATH))
    _bonusButtonPs = t->GetObject().GetComponent<eng::ParticleSystem>();
  // Labels, timer, stars and particles may be missing; their users check for them one by one. The
  // parts tested in HasParts are the ones the layout can't do without.
  return HasParts();
}

bool Intro::HasParts() const {
  return _settingsButtonTrans && _startButtonTrans && _stripesTrans && _logoTrans && _stageRectTrans &&
         _bonusButtonTrans;
}

// Logo and stripes grow from nothing at the centre.
void Intro::PlaceLogo(float scale, float height) {
  eng::Transform& logo = *_logoTrans;
  _logoFinalScale = {scale, scale};
  // Measured before the scale drops to zero below, at which point the bounds would be empty.
  const float logoEy = Extents(logo).y;
  // The centre sits one and a half half-heights under the top edge: in a view 10 high with a
  // half-height of 1 it rests at 5 - 2 + 0.5 = 3.5.
  _logoFinalPos = {0, height / 2 - 2 * logoEy + 0.5f * logoEy};
  logo.SetPosition({0, 0, 0});
  logo.SetLocalScale({0, 0, 0});
  _stripesFinalScale = {2 * scale, 2 * scale};
  _stripesTrans->SetPosition(logo.Position());
  _stripesTrans->SetLocalScale({0, 0, 0});
}

// Settings waits just outside the right edge, at the bottom.
void Intro::PlaceSettings(float scale, eng::Vec2 view) {
  eng::Transform& settings = *_settingsButtonTrans;
  const float width = view.x, height = view.y;
  // Scaled first, so that the extents below are those of the final size.
  settings.SetLocalScale({scale, scale, 0});
  const eng::Vec2 se = Extents(settings);
  // In a view 6 by 10 with half-sizes of 0.5, the button waits at x = 3.5 and rests at 2.5, with y
  // = -4.5 in both places. The entrance therefore needs to move x alone.
  settings.SetLocalPosition({width / 2 + se.x, se.y - height / 2, 0});
  _settingsBtnFinalPos = {width / 2 - se.x, se.y - height / 2};
}

// Start, panel and bonus wait below the view.
void Intro::PlaceStartPanelAndBonus(float scale, float height) {
  eng::Transform& start = *_startButtonTrans;
  start.SetLocalScale({scale, scale, 0});
  const float startEy = Extents(start).y;
  // The waiting height puts the button's top edge exactly on the view's lower edge. Panel and
  // bonus reuse this height further down, so it has to be set first.
  start.SetLocalPosition({0, -height / 2 - startEy, 0});
  _startBtnFinalPos = {0, -0.125f * height};
  if (eng::TextRenderer* label = _textButtonLabel.Get()) label->SetText(Str(GetScene(), "startLabel"));

  _stageRectTrans->SetLocalScale({scale, scale, 0});
  _stageRectTrans->SetLocalPosition({0, start.LocalPosition().y, 0});
  // Both points lie at x = 0, so the panel ends up halfway between logo and start button: with the
  // logo at 3.5 and the button at -1.25, d is 4.75 and the panel rests at 1.125.
  const float d = eng::Vec2::Distance(_logoFinalPos, _startBtnFinalPos);
  _stageRectFinalPos = {0, _logoFinalPos.y - 0.5f * d};

  eng::Transform& bonus = *_bonusButtonTrans;
  bonus.SetLocalScale({scale, scale, 0});
  bonus.SetLocalPosition({0, start.LocalPosition().y, 0});
  const float bonusEy = Extents(bonus).y;
  // Leaves a gap of one start half-height less half a bonus half-height. With half-heights 0.5 and
  // 0.4 and the start button at -1.25, the bonus rests at -2.45: its top is at -2.05, 0.3 below
  // the start button's bottom edge.
  _bonusBtnFinalPos = {_startBtnFinalPos.x, _startBtnFinalPos.y - 2 * startEy - 0.5f * bonusEy};
}

void Intro::PlaceBonusCaption() {
  eng::TextRenderer* label = _bonusLabel.Get();
  if (!label) return;
  label->SetText(Str(GetScene(), "bonusCoins"));
  // Alone on the button, the caption takes the middle of where caption and countdown stand together.
  _bonusLabelWithTimer = _bonusLabelAlone = label->GetTransform().LocalPosition();
  // Both are children of the button.
  eng::Object* timer = _timerContainer.Get();
  // A caption at 0.2 over a countdown at -0.2 moves to 0 when it stands alone.
  if (timer) _bonusLabelAlone.y = (_bonusLabelWithTimer.y + timer->GetTransform().LocalPosition().y) / 2;
  PlaceBonusLabel(timer && timer->ActiveSelf());
}

// Two glow stars run round the bonus button on a loop with cut corners, half a lap apart.
void Intro::PlaceBonusStars() {
  // Used when the button has no sprite of its own to give a size.
  eng::Vec2 half{1, 0.5f};
  if (auto* r = _bonusButtonTrans->GetObject().GetComponent<eng::SpriteRenderer>()) half = r->Size() / 2;
  const float o = bunusButtonParticlePathPointsYOffset, r = bonusButtonCornerRadius;
  // The loop runs a little inside the sprite's edge and o shifts it up or down as a whole. With
  // half-sizes 2 and 1, r = 0.2 and o = 0, it starts at (-1.72, 0.56) and cuts the corner to
  // (-1.52, 0.76).
  const float a = 0.86f * half.x, top = 0.76f * half.y + o, bottom = o - 0.76f * half.y;
  _bonusStarPath1 = {eng::Vec3{-a, top - r}, {r - a, top},    {a - r, top},     {a, top - r}, {a, bottom + r},
                     {a - r, bottom},        {r - a, bottom}, {-a, bottom + r}, {-a, top - r}};
  // The same corners in the same direction, begun at the fifth point of the first path, diagonally
  // opposite its start. In both paths the ninth point repeats the first, which closes the loop.
  _bonusStarPath2 = {eng::Vec3{a, bottom + r},
                     {a - r, bottom},
                     {r - a, bottom},
                     {-a, bottom + r},
                     {-a, top - r},
                     {r - a, top},
                     {a - r, top},
                     {a, top - r},
                     {a, bottom + r}};
  for (auto [star, path] :
       {std::pair{_bonusButtonStar1.Get(), &_bonusStarPath1}, std::pair{_bonusButtonStar2.Get(), &_bonusStarPath2}}) {
    if (!star) continue;
    star->GetObject().SetActive(false);
    star->SetLocalPosition((*path)[0]);
  }
}

void Intro::WireButtons() {
  // The connections are kept because the callbacks hold this screen's pointer; OnDestroy cuts
  // them.
  if (auto* b = _startButtonTrans->GetObject().GetComponent<Button>())
    _startConn = b->OnClick.Add([this] { OnStart(); });
  if (auto* b = _settingsButtonTrans->GetObject().GetComponent<Button>())
    _settingsConn = b->OnClick.Add([this] { OnSettings(); });
  if (auto* b = _bonusButtonTrans->GetObject().GetComponent<Button>())
    _bonusConn = b->OnClick.Add([this] { OnBonus(); });
}

void Intro::OnScreenChanged() {
  if (!HasParts()) return;
  // Comes before the kills below: ending the sequence starts the elements' moves, and those read
  // the final places at that moment.
  PlaceFinal();
  if (!_started) return;  // the entrance, still to come, starts from the new places
  // What the entrance has left to do is done now (the sequence first: it starts the elements' moves,
  // which then end too), towards the new places.
  eng::tween::Kill(*this, true);
  // The stripes are not in this list, so their endless spin goes on; their growth and move
  // belonged to the sequence, which has ended by now.
  for (eng::Transform* t : {_logoTrans.Get(), _stageRectTrans.Get(), _startButtonTrans.Get(), _bonusButtonTrans.Get(),
                            _settingsButtonTrans.Get()})
    eng::tween::Kill(*t, true);
  // Set outright, because a tween created before the change ends at the place or scale it was
  // given then.
  _logoTrans->SetLocalScale({_logoFinalScale.x, _logoFinalScale.y, 0});
  _stripesTrans->SetLocalScale({_stripesFinalScale.x, _stripesFinalScale.y, 0});
  _logoTrans->SetPosition({_logoFinalPos.x, _logoFinalPos.y, 0});
  _stripesTrans->SetPosition(_logoTrans->Position());
  _stageRectTrans->SetLocalPosition({_stageRectFinalPos.x, _stageRectFinalPos.y, 0});
  _startButtonTrans->SetLocalPosition({_startBtnFinalPos.x, _startBtnFinalPos.y, 0});
  _bonusButtonTrans->SetLocalPosition({_bonusBtnFinalPos.x, _bonusBtnFinalPos.y, 0});
  _settingsButtonTrans->SetLocalPosition({_settingsBtnFinalPos.x, _settingsBtnFinalPos.y, 0});
}

void Intro::PlaceFinal() {
  // The places and scales Layout gives at this size, without the waiting places of the entrance.
  const float scale = eng::ScreenLayout(GetScene().GetCamera()).ItemScale();
  const float viewHeight = GetScene().GetCamera().GetCameraSize().y, viewWidth = GetScene().GetCamera().GetCameraSize().x;
  _logoFinalScale = {scale, scale};
  _stripesFinalScale = {2 * scale, 2 * scale};
  // As in Layout, measured at the template's own scale.
  const eng::Vec3 logoScale = _logoTrans->LocalScale();
  // Before the entrance the logo has scale 0 and would measure as nothing, and afterwards it has
  // its final scale. Measuring at 1 gives the same answer at either time, and the current scale is
  // put back right after.
  _logoTrans->SetLocalScale({1, 1, 1});
  const float logoEy = Extents(*_logoTrans).y;
  _logoTrans->SetLocalScale(logoScale);
  _logoFinalPos = {0, viewHeight / 2 - 2 * logoEy + 0.5f * logoEy};
  _settingsButtonTrans->SetLocalScale({scale, scale, 0});
  const eng::Vec2 se = Extents(*_settingsButtonTrans);
  _settingsBtnFinalPos = {viewWidth / 2 - se.x, se.y - viewHeight / 2};
  // Before the entrance the button goes to its new waiting place outside the right edge. Later its
  // x is left to OnScreenChanged, which sets it once the running move has been ended.
  if (!_started) _settingsButtonTrans->SetLocalPosition({viewWidth / 2 + se.x, se.y - viewHeight / 2, 0});
  else _settingsButtonTrans->SetLocalPosition({_settingsButtonTrans->LocalPosition().x, se.y - viewHeight / 2, 0});
  _startButtonTrans->SetLocalScale({scale, scale, 0});
  const float startEy = Extents(*_startButtonTrans).y;
  _startBtnFinalPos = {0, -0.125f * viewHeight};
  _stageRectTrans->SetLocalScale({scale, scale, 0});
  const float d = eng::Vec2::Distance(_logoFinalPos, _startBtnFinalPos);
  _stageRectFinalPos = {0, _logoFinalPos.y - 0.5f * d};
  _bonusButtonTrans->SetLocalScale({scale, scale, 0});
  const float bonusEy = Extents(*_bonusButtonTrans).y;
  _bonusBtnFinalPos = {_startBtnFinalPos.x, _startBtnFinalPos.y - 2 * startEy - 0.5f * bonusEy};
  if (!_started) {
    // The new waiting height for all three, with the start button's top edge on the view's lower
    // edge as in the first layout.
    const float below = -viewHeight / 2 - startEy;
    for (eng::Transform* t : {_startButtonTrans.Get(), _stageRectTrans.Get(), _bonusButtonTrans.Get()})
      t->SetLocalPosition({0, below, 0});
  }
  // Comes last, since in landscape it overwrites the portrait places computed above.
  ArrangeForLandscape();
}

void Intro::ArrangeForLandscape() {
  const eng::ScreenLayout layout(GetScene().GetCamera());
  if (!layout.Landscape()) return;
  // Two columns, each centred on the height: the logo over the progress panel on the left, the play
  // button over the bonus button on the right. The settings keep the bottom-right corner.
  const float w = layout.View().x, scale = layout.ItemScale();
  // The left column is centred in what the inset leaves of the left half: for a width of 16 and an
  // inset of 1 that half runs from -7 to 0, so its centre is -3.5. The right column stands at 4.
  const float leftX = -w / 4 + layout.LeftInset() / 2, rightX = w / 4;
  // Measured at the template's own scale, as the portrait places are, then at the final scale.
  const eng::Vec3 logoScale = _logoTrans->LocalScale();
  _logoTrans->SetLocalScale({1, 1, 1});
  const float logoEy = Extents(*_logoTrans).y * scale;
  _logoTrans->SetLocalScale(logoScale);
  const float stageEy = Extents(*_stageRectTrans).y;
  // The distance between the two centres: both half-heights plus a gap that grows with the scale.
  // With half-heights and scale of 1 it is 3.2, putting the logo at 1.6 and the panel at -1.6.
  const float logoToStage = logoEy + stageEy + 1.2f * scale;
  _logoFinalPos = {leftX, logoToStage / 2};
  _stageRectFinalPos = {leftX, _logoFinalPos.y - logoToStage};
  const float startEy = Extents(*_startButtonTrans).y, bonusEy = Extents(*_bonusButtonTrans).y;
  // The same spacing as in portrait, here split evenly above and below the middle.
  const float startToBonus = 2 * startEy + 0.5f * bonusEy;
  _startBtnFinalPos = {rightX, startToBonus / 2};
  _bonusBtnFinalPos = {rightX, _startBtnFinalPos.y - startToBonus};
  // The entrance moves these three along y alone, so they have to wait in their own column
  // already.
  if (!_started)
    for (auto [t, x] : {std::pair{_startButtonTrans.Get(), rightX}, std::pair{_stageRectTrans.Get(), leftX},
                        std::pair{_bonusButtonTrans.Get(), rightX}})
      t->SetLocalPosition({x, t->LocalPosition().y, 0});
}

void Intro::OnDestroy() {
  _localeChanged.Disconnect();
  _startConn.Disconnect();
  _settingsConn.Disconnect();
  _bonusConn.Disconnect();
}

void Intro::Start() {
  // Subscribed before the test for parts, so a change of language reaches the labels even if the
  // entrance can't run.
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { LocaleChanged(); });
  if (!_logoTrans || !_stripesTrans || !_stageRectTrans) return;
  _started = true;
  Play(GetScene(), SoundManager::SoundEvents::AmbientMusic, true);
  // The panel's resting scale, carried through the callbacks so that the swell of the progress
  // count can return to it.
  const eng::Vec3 s0 = _stageRectTrans->LocalScale();

  eng::Sequence seq = eng::tween::NewSequence(*this);
  seq.Insert(0, eng::tween::Scale(*_logoTrans, {_logoFinalScale.x, _logoFinalScale.y, 0}, logoAnimDuration)
                    .SetEase(eng::Ease::OutElastic));
  seq.Insert(0, eng::tween::Scale(*_stripesTrans, {_stripesFinalScale.x, _stripesFinalScale.y, 0}, logoAnimDuration)
                    .SetEase(eng::Ease::OutElastic));
  const float moveTime = 0.8f * logoAnimDuration;
  // The second stage begins when the growth ends. The stripes get an identical move of their own,
  // which keeps them behind the logo all the way.
  seq.Insert(
      logoAnimDuration,
      eng::tween::Move(*_logoTrans, {_logoFinalPos.x, _logoFinalPos.y, 0}, moveTime).SetEase(eng::Ease::OutBack));
  seq.Insert(
      logoAnimDuration,
      eng::tween::Move(*_stripesTrans, {_logoFinalPos.x, _logoFinalPos.y, 0}, moveTime).SetEase(eng::Ease::OutBack));
  // The delays are counted from the sequence's end. With E for elementsAnimDuration, the panel
  // moves from 0 to E, the start button from E to 2E and the bonus from 2E to 3E; the settings run
  // from 2.5E at half the duration, so they finish together with the bonus.
  seq.OnComplete([this, s0] {
    StartStripes();
    auto elastic = [](eng::Tween t) { return t.SetEase(eng::Ease::OutElastic, 0.75f, 1.0f); };
    elastic(eng::tween::LocalMoveY(*_stageRectTrans, _stageRectFinalPos.y, elementsAnimDuration))
        .OnComplete([this, s0] { RefreshProgress(s0); });
    elastic(eng::tween::LocalMoveY(*_startButtonTrans, _startBtnFinalPos.y, elementsAnimDuration))
        .SetDelay(elementsAnimDuration);
    elastic(eng::tween::LocalMoveY(*_bonusButtonTrans, _bonusBtnFinalPos.y, elementsAnimDuration))
        .SetDelay(2 * elementsAnimDuration);
    elastic(eng::tween::LocalMoveX(*_settingsButtonTrans, _settingsBtnFinalPos.x, elementsAnimDuration / 2))
        .SetDelay(2.5f * elementsAnimDuration);
  });
}

void Intro::StartStripes() {
  if (!_stripesTrans) return;
  eng::tween::LocalRotate(*_stripesTrans, {0, 0, 360}, 12, eng::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, eng::LoopType::Incremental)
      .SetAmbient();
}

void Intro::RefreshProgress(eng::Vec3 s0) {
  const int level = CurrentLevel(GetScene());
  // The stored level counts from zero, so level 4 shows 5 at once. Level 10 also appears at once,
  // as 11, and from level 11 on the number counts up.
  if (level > 10) ProgressAnimation(s0);
  else UpdateProgress(static_cast<float>(level + 1));
}

void Intro::ProgressAnimation(eng::Vec3 s0) {
  if (!_stageRectTrans) return;
  const float target = static_cast<float>(std::min(CurrentLevel(GetScene()) + 1, MAX_LEVELS));
  _progressTarget = target;
  // Shared by the tween's getter and setter, which both go on using it after this method has
  // returned.
  auto value = std::make_shared<float>(0.0f);
  _progressCount.Kill();
  _progressCount = eng::tween::To<float>(
                       *this, [value] { return *value; },
                       [this, value](float v) {
                         *value = v;
                         UpdateProgress(v);
                       },
                       target, 1.0f)
                       .SetEase(eng::Ease::OutSine);
  // Target and resting scale are kept in members so that OnDisable can finish the count if the
  // screen is hidden midway.
  _progressRestScale = s0;
  _progressSwell.Kill();
  // Lasts one second like the count, so ShakeRect and its sound come as the number reaches its
  // target.
  _progressSwell = eng::tween::Scale(*_stageRectTrans, {s0.x + 0.2f, s0.y + 0.2f, s0.z}, 1.0f)
                       .SetEase(eng::Ease::OutSine)
                       .OnComplete([this, s0] { ShakeRect(s0); });
}

void Intro::ShakeRect(eng::Vec3 scale) {
  Play(GetScene(), SoundManager::SoundEvents::ValueReached);
  if (_stageRectTrans) eng::tween::Scale(*_stageRectTrans, scale, 0.5f).SetEase(eng::Ease::InElastic);
}

void Intro::UpdateProgress(float value) {
  // The low numbers at the beginning of a count pass in silence. The sound sits here and not in
  // ShowProgress, so rewriting the number for a new language or on hiding makes no noise.
  if (value > 10) Play(GetScene(), SoundManager::SoundEvents::IncrementValue);
  ShowProgress(value);
}

void Intro::ShowProgress(float value) {
  // Remembered before the test for the label and before the cap, so LocaleChanged can repeat the
  // call with the same value.
  _progressShown = value;
  if (!_textProgress) return;
  // After the last level the level to play would be one past the count: the progress is complete.
  value = std::min(value, static_cast<float>(MAX_LEVELS));
  // A dark green: 4.5:1 on the white panel.
  const std::string number = "<color=#1E8436>" + std::to_string(RoundHalfEven(value)) + "</color>";
  _textProgress->SetText(Str(GetScene(), "progress", {number, MAX_LEVELS}));
}

void Intro::LocaleChanged() {
  // The player chose another language: the texts this screen wrote are written again in it.
  if (_textButtonLabel) _textButtonLabel->SetText(Str(GetScene(), "startLabel"));
  if (_bonusLabel) _bonusLabel->SetText(Str(GetScene(), "bonusCoins"));
  // Holds nothing until a number has first been shown; until then there is no text to translate.
  if (_progressShown) ShowProgress(*_progressShown);
}

void Intro::Update() {
  if (!_enabled) return;
  const long s = GetScene().Service<Persistency>().SecondsToBonusCollection();
  // A negative time means the bonus can be collected. At exactly 0 the countdown still stands,
  // reading 00:00:00.
  if (s < 0) {
    if (_timerContainer) _timerContainer->SetActive(false);
    if (_timerLabel) _timerLabel->SetEnabled(false);
    PlaceBonusLabel(false);
    // The flag makes the switch happen once on each change of state. Without it every frame would
    // start another set of endless tweens on the stars.
    if (!_isHighlightOn) ActivateBonusHighlight();
    return;
  }
  if (_isHighlightOn) DeActivateBonusHighlight();
  if (_timerContainer && !_timerContainer->ActiveSelf()) _timerContainer->SetActive(true);
  PlaceBonusLabel(true);
  if (_timerLabel) {
    if (!_timerLabel->Enabled()) _timerLabel->SetEnabled(true);
    // 3725 seconds read 01:02:05. The hours wrap at 24, so a full day shows as 00:00:00.
    const long hours = (s / 3600) % 24, minutes = (s / 60) % 60, seconds = s % 60;
    _timerLabel->SetText(TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds));
  }
}

void Intro::PlaceBonusLabel(bool withTimer) {
  if (_bonusLabel) _bonusLabel->GetTransform().SetLocalPosition(withTimer ? _bonusLabelWithTimer : _bonusLabelAlone);
}

void Intro::ActivateBonusHighlight() {
  _isHighlightOn = true;
  if (_bonusButtonPs) {
    _bonusButtonPs->GetObject().SetActive(true);
    _bonusButtonPs->Play();
  }
  for (auto [star, path] :
       {std::pair{_bonusButtonStar1, &_bonusStarPath1}, std::pair{_bonusButtonStar2, &_bonusStarPath2}}) {
    if (!star) continue;
    star->SetLocalPosition((*path)[0]);
    star->GetObject().SetActive(true);
    eng::tween::LocalRotate(*star, {0, 0, 360}, 5, eng::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental)
        .SetAmbient();
    // The star already stands on the first point, so the tween gets the remaining eight. The last
    // of them equals the first, so each restart continues without a jump, and equal durations at
    // linear speed keep the two stars half a lap apart.
    eng::tween::LocalPath(*star, std::vector<eng::Vec3>(path->begin() + 1, path->end()),
                          bonusButtonParticlePathDuration)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetAmbient();
  }
}

void Intro::DeActivateBonusHighlight() {
  _isHighlightOn = false;
  if (_bonusButtonPs) _bonusButtonPs->GetObject().SetActive(false);
  for (eng::Transform* star : {_bonusButtonStar1.Get(), _bonusButtonStar2.Get()}) {
    if (!star) continue;
    // Ends both the spin and the lap where they are, without completing them. The next activation
    // puts the star back on its first point.
    eng::tween::Kill(*star, false);
    star->GetObject().SetActive(false);
  }
}

void Intro::OnEnable() {
  _enabled = true;
  if (!_shownOnce) {
    _shownOnce = true;  // the first showing comes before the entrance, which does the rest
    return;
  }
  // OnDisable stopped the earlier spin, so this one doesn't stack on top of it.
  StartStripes();
  // The current scale is taken as the resting one. That holds after an interrupted count because
  // OnDisable has put the panel back; a half-swollen panel would otherwise become the new normal
  // size.
  if (_stageRectTrans) RefreshProgress(_stageRectTrans->LocalScale());
}

void Intro::OnDisable() {
  _enabled = false;
  if (_stripesTrans) eng::tween::Kill(*_stripesTrans, false);
  if (_progressCount.IsActive() || _progressSwell.IsActive()) {
    // Play pressed during the count: its ticks and its ding are not carried into the level. The
    // panel is left at rest with the number the count was heading for.
    _progressCount.Kill();
    _progressSwell.Kill();
    if (_stageRectTrans) _stageRectTrans->SetLocalScale(_progressRestScale);
    // Goes through ShowProgress so that the final number appears without the tick.
    ShowProgress(_progressTarget);
  }
  // Clears the flag too, so the first Update after the screen returns starts the highlight again
  // if the bonus is still waiting.
  if (_isHighlightOn) DeActivateBonusHighlight();
}

void Intro::OnStart() {
  eng::Scene& scene = GetScene();
  const int level = CurrentLevel(scene);
  // Levels count from zero, so a value equal to MAX_LEVELS already means that the last one has
  // been cleared.
  if (level >= MAX_LEVELS) {
    // Every level is done: the manager's next level opens the game-over screen.
    if (GameFlow* flow = scene.FindService<GameFlow>()) flow->NextLevel();
    else if (PopUpManager* p = Popups(scene)) p->CreateNotification(Str(scene, "no_more_levels"), false);
    return;
  }
  // At home the files of the current level have been read, or are still on their way (the manager
  // then waits for them): a level not held otherwise is one they could not give.
  LevelLoader* loader = scene.FindService<LevelLoader>();
  // A level that is missing while files are still being read passes this test and goes on to the
  // game state. The message adds 1 to give the number as the player sees it.
  if (!loader || (!loader->GetLevel(level) && loader->FilesLeft() == 0)) {
    eng::log::Error("Intro: level " + std::to_string(level + 1) + " is not loaded; staying home");
    // One message at a time, however often Play is pressed while it is up.
    if (_damagedMessage) return;
    if (PopUpManager* p = Popups(scene))
      if (Notification* note = p->CreateNotification(Str(scene, StringIds::kLevelDataDamaged), false))
        _damagedMessage = &note->GetObject();
    return;
  }
  if (GameFlow* flow = scene.FindService<GameFlow>()) flow->DisplayState(GameFlow::STATE_GAME);
}

void Intro::OnBonus() {
  if (PopUpManager* p = Popups(GetScene())) p->CreatePopup(PopUpManager::DAILY_BONUS, true);
}

void Intro::OnSettings() {
  if (PopUpManager* p = Popups(GetScene())) p->CreatePopup(PopUpManager::SETTINGS, true);
}
