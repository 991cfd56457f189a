#include "screens/Intro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/HomePaths.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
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
  if (auto* r = t.GetObject().GetComponent<eng::SpriteRenderer>()) return r->GetBounds().extents.xy();
  bool any = false;
  eng::Vec2 mn{}, mx{};
  for (auto* r : t.GetObject().GetComponentsInChildren<eng::Renderer>()) {
    const eng::Bounds b = r->GetBounds();
    if (!any) {
      mn = b.min().xy();
      mx = b.max().xy();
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
  if (d > 0.5 || (d == 0.5 && (r % 2 != 0))) ++r;
  return r;
}

std::string TwoDigits(long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%ld", v <= 9 ? "0" : "", v);
  return buf;
}

eng::TextRenderer* TextAt(eng::Transform& root, std::string_view path) {
  eng::Transform* t = eng::SearchTransform(&root, path);
  return t ? t->GetObject().GetComponentInChildren<eng::TextRenderer>(true) : nullptr;
}

}  // namespace

void Intro::Awake() { Layout(); }

void Intro::Layout() {
  if (!FindParts()) return;  // a damaged template: the missing parts are logged by SearchTransform
  const float scale = GetScene().GetCamera().GetReferenceScale().ScaleX();
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  PlaceLogo(scale, view.y);
  PlaceSettings(scale, view);
  PlaceStartPanelAndBonus(scale, view.y);
  PlaceBonusCaption();
  PlaceBonusStars();
  isHighlightOn = false;
  WireButtons();
}

bool Intro::FindParts() {
  eng::Transform& root = GetTransform();
  settingsButtonTrans = eng::SearchTransform(&root, homepaths::SETTINGS_BUTTON);
  startButtonTrans = eng::SearchTransform(&root, homepaths::START_BUTTON);
  textButtonLabel = TextAt(root, homepaths::START_LABEL_PATH);
  stripesTrans = eng::SearchTransform(&root, homepaths::STRIPES);
  logoTrans = eng::SearchTransform(&root, homepaths::LOGO);
  stageRectTrans = eng::SearchTransform(&root, homepaths::STAGE_RECT);
  textProgress = TextAt(root, homepaths::PROGRESS_PATH);
  bonusButtonTrans = eng::SearchTransform(&root, homepaths::BONUS_BUTTON);
  timerLabel = TextAt(root, homepaths::TIMER_LABEL_PATH);
  if (auto* t = eng::SearchTransform(&root, homepaths::TIMER_CONTAINER_PATH)) timerContainer = &t->GetObject();
  bonusLabel = TextAt(root, homepaths::BONUS_LABEL_PATH);
  _bonusButtonStar1 = eng::SearchTransform(&root, homepaths::BONUS_STAR_1_PATH);
  _bonusButtonStar2 = eng::SearchTransform(&root, homepaths::BONUS_STAR_2_PATH);
  if (auto* t = eng::SearchTransform(&root, homepaths::BONUS_STARS_PATH))
    bonusButtonPS = t->GetObject().GetComponent<eng::ParticleSystem>();
  return HasParts();
}

bool Intro::HasParts() const {
  return settingsButtonTrans && startButtonTrans && stripesTrans && logoTrans && stageRectTrans && bonusButtonTrans;
}

// Logo and stripes grow from nothing at the centre.
void Intro::PlaceLogo(float scale, float height) {
  eng::Transform& logo = *logoTrans;
  logoFinalScale = {scale, scale};
  const float logoEy = Extents(logo).y;
  logoFinalPos = {0, height / 2 - 2 * logoEy + 0.5f * logoEy};
  logo.SetPosition({0, 0, 0});
  logo.SetLocalScale({0, 0, 0});
  stripesFinalScale = {2 * scale, 2 * scale};
  stripesTrans->SetPosition(logo.Position());
  stripesTrans->SetLocalScale({0, 0, 0});
}

// Settings waits just outside the right edge, at the bottom.
void Intro::PlaceSettings(float scale, eng::Vec2 view) {
  eng::Transform& settings = *settingsButtonTrans;
  const float width = view.x, height = view.y;
  settings.SetLocalScale({scale, scale, 0});
  const eng::Vec2 se = Extents(settings);
  settings.SetLocalPosition({width / 2 + se.x, se.y - height / 2, 0});
  settingsBtnFinalPos = {width / 2 - se.x, se.y - height / 2};
}

// Start, panel and bonus wait below the view.
void Intro::PlaceStartPanelAndBonus(float scale, float height) {
  eng::Transform& start = *startButtonTrans;
  start.SetLocalScale({scale, scale, 0});
  const float startEy = Extents(start).y;
  start.SetLocalPosition({0, -height / 2 - startEy, 0});
  startBtnFinalPos = {0, -0.125f * height};
  if (eng::TextRenderer* label = textButtonLabel.Get()) label->SetText(Str(GetScene(), "startLabel"));

  stageRectTrans->SetLocalScale({scale, scale, 0});
  stageRectTrans->SetLocalPosition({0, start.LocalPosition().y, 0});
  const float d = eng::Vec2::Distance(logoFinalPos, startBtnFinalPos);
  stageRectFinalPos = {0, logoFinalPos.y - 0.5f * d};

  eng::Transform& bonus = *bonusButtonTrans;
  bonus.SetLocalScale({scale, scale, 0});
  bonus.SetLocalPosition({0, start.LocalPosition().y, 0});
  const float bonusEy = Extents(bonus).y;
  bonusBtnFinalPos = {startBtnFinalPos.x, startBtnFinalPos.y - 2 * startEy - 0.5f * bonusEy};
}

void Intro::PlaceBonusCaption() {
  eng::TextRenderer* label = bonusLabel.Get();
  if (!label) return;
  label->SetText(Str(GetScene(), "bonusCoins"));
  // Alone on the button, the caption takes the middle of where caption and countdown stand together.
  _bonusLabelWithTimer = _bonusLabelAlone = label->GetTransform().LocalPosition();
  // Both are children of the button.
  eng::Object* timer = timerContainer.Get();
  if (timer) _bonusLabelAlone.y = (_bonusLabelWithTimer.y + timer->GetTransform().LocalPosition().y) / 2;
  PlaceBonusLabel(timer && timer->ActiveSelf());
}

// Two glow stars run round the bonus button on a loop with cut corners, half a lap apart.
void Intro::PlaceBonusStars() {
  eng::Vec2 half{1, 0.5f};
  if (auto* r = bonusButtonTrans->GetObject().GetComponent<eng::SpriteRenderer>()) half = r->Size() / 2;
  const float o = bunusButtonParticlePathPointsYOffset, r = bonusButtonCornerRadius;
  const float a = 0.86f * half.x, top = 0.76f * half.y + o, bottom = o - 0.76f * half.y;
  bonusStarPath1 = {eng::Vec3{-a, top - r}, {r - a, top},    {a - r, top},     {a, top - r}, {a, bottom + r},
                    {a - r, bottom},        {r - a, bottom}, {-a, bottom + r}, {-a, top - r}};
  bonusStarPath2 = {eng::Vec3{a, bottom + r},
                    {a - r, bottom},
                    {r - a, bottom},
                    {-a, bottom + r},
                    {-a, top - r},
                    {r - a, top},
                    {a - r, top},
                    {a, top - r},
                    {a, bottom + r}};
  for (auto [star, path] :
       {std::pair{_bonusButtonStar1.Get(), &bonusStarPath1}, std::pair{_bonusButtonStar2.Get(), &bonusStarPath2}}) {
    if (!star) continue;
    star->GetObject().SetActive(false);
    star->SetLocalPosition((*path)[0]);
  }
}

void Intro::WireButtons() {
  if (auto* b = startButtonTrans->GetObject().GetComponent<Button>())
    _startConn = b->OnClick.Add([this] { OnStart(); });
  if (auto* b = settingsButtonTrans->GetObject().GetComponent<Button>())
    _settingsConn = b->OnClick.Add([this] { OnSettings(); });
  if (auto* b = bonusButtonTrans->GetObject().GetComponent<Button>())
    _bonusConn = b->OnClick.Add([this] { OnBonus(); });
}

void Intro::OnScreenChanged() {
  if (!HasParts()) return;
  PlaceFinal();
  if (!_started) return;  // the entrance, still to come, starts from the new places
  // What the entrance has left to do is done now (the sequence first: it starts the elements' moves,
  // which then end too), towards the new places.
  eng::tween::Kill(*this, true);
  for (eng::Transform* t : {logoTrans.Get(), stageRectTrans.Get(), startButtonTrans.Get(), bonusButtonTrans.Get(),
                            settingsButtonTrans.Get()})
    eng::tween::Kill(*t, true);
  logoTrans->SetLocalScale({logoFinalScale.x, logoFinalScale.y, 0});
  stripesTrans->SetLocalScale({stripesFinalScale.x, stripesFinalScale.y, 0});
  logoTrans->SetPosition({logoFinalPos.x, logoFinalPos.y, 0});
  stripesTrans->SetPosition(logoTrans->Position());
  stageRectTrans->SetLocalPosition({0, stageRectFinalPos.y, 0});
  startButtonTrans->SetLocalPosition({0, startBtnFinalPos.y, 0});
  bonusButtonTrans->SetLocalPosition({bonusBtnFinalPos.x, bonusBtnFinalPos.y, 0});
  settingsButtonTrans->SetLocalPosition({settingsBtnFinalPos.x, settingsBtnFinalPos.y, 0});
}

void Intro::PlaceFinal() {
  // The places and scales Layout gives at this size, without the waiting places of the entrance.
  const float scale = GetScene().GetCamera().GetReferenceScale().ScaleX();
  const float viewHeight = GetScene().GetCamera().GetCameraSize().y, viewWidth = GetScene().GetCamera().GetCameraSize().x;
  logoFinalScale = {scale, scale};
  stripesFinalScale = {2 * scale, 2 * scale};
  // As in Layout, measured at the template's own scale.
  const eng::Vec3 logoScale = logoTrans->LocalScale();
  logoTrans->SetLocalScale({1, 1, 1});
  const float logoEy = Extents(*logoTrans).y;
  logoTrans->SetLocalScale(logoScale);
  logoFinalPos = {0, viewHeight / 2 - 2 * logoEy + 0.5f * logoEy};
  settingsButtonTrans->SetLocalScale({scale, scale, 0});
  const eng::Vec2 se = Extents(*settingsButtonTrans);
  settingsBtnFinalPos = {viewWidth / 2 - se.x, se.y - viewHeight / 2};
  if (!_started) settingsButtonTrans->SetLocalPosition({viewWidth / 2 + se.x, se.y - viewHeight / 2, 0});
  else settingsButtonTrans->SetLocalPosition({settingsButtonTrans->LocalPosition().x, se.y - viewHeight / 2, 0});
  startButtonTrans->SetLocalScale({scale, scale, 0});
  const float startEy = Extents(*startButtonTrans).y;
  startBtnFinalPos = {0, -0.125f * viewHeight};
  stageRectTrans->SetLocalScale({scale, scale, 0});
  const float d = eng::Vec2::Distance(logoFinalPos, startBtnFinalPos);
  stageRectFinalPos = {0, logoFinalPos.y - 0.5f * d};
  bonusButtonTrans->SetLocalScale({scale, scale, 0});
  const float bonusEy = Extents(*bonusButtonTrans).y;
  bonusBtnFinalPos = {startBtnFinalPos.x, startBtnFinalPos.y - 2 * startEy - 0.5f * bonusEy};
  if (!_started) {
    const float below = -viewHeight / 2 - startEy;
    for (eng::Transform* t : {startButtonTrans.Get(), stageRectTrans.Get(), bonusButtonTrans.Get()})
      t->SetLocalPosition({0, below, 0});
  }
}

void Intro::OnDestroy() {
  _localeChanged.Disconnect();
  _startConn.Disconnect();
  _settingsConn.Disconnect();
  _bonusConn.Disconnect();
}

void Intro::Start() {
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { LocaleChanged(); });
  if (!logoTrans || !stripesTrans || !stageRectTrans) return;
  _started = true;
  Play(GetScene(), SoundManager::SoundEvents::AmbientMusic, true);
  const eng::Vec3 s0 = stageRectTrans->LocalScale();

  eng::Sequence seq = eng::tween::NewSequence(*this);
  seq.Insert(0, eng::tween::Scale(*logoTrans, {logoFinalScale.x, logoFinalScale.y, 0}, logoAnimDuration)
                    .SetEase(eng::Ease::OutElastic));
  seq.Insert(0, eng::tween::Scale(*stripesTrans, {stripesFinalScale.x, stripesFinalScale.y, 0}, logoAnimDuration)
                    .SetEase(eng::Ease::OutElastic));
  const float moveTime = 0.8f * logoAnimDuration;
  seq.Insert(logoAnimDuration,
             eng::tween::Move(*logoTrans, {logoFinalPos.x, logoFinalPos.y, 0}, moveTime).SetEase(eng::Ease::OutBack));
  seq.Insert(
      logoAnimDuration,
      eng::tween::Move(*stripesTrans, {logoFinalPos.x, logoFinalPos.y, 0}, moveTime).SetEase(eng::Ease::OutBack));
  seq.OnComplete([this, s0] {
    StartStripes();
    auto elastic = [](eng::Tween t) { return t.SetEase(eng::Ease::OutElastic, 0.75f, 1.0f); };
    elastic(eng::tween::LocalMoveY(*stageRectTrans, stageRectFinalPos.y, elementsAnimDuration)).OnComplete([this, s0] {
      RefreshProgress(s0);
    });
    elastic(eng::tween::LocalMoveY(*startButtonTrans, startBtnFinalPos.y, elementsAnimDuration))
        .SetDelay(elementsAnimDuration);
    elastic(eng::tween::LocalMoveY(*bonusButtonTrans, bonusBtnFinalPos.y, elementsAnimDuration))
        .SetDelay(2 * elementsAnimDuration);
    elastic(eng::tween::LocalMoveX(*settingsButtonTrans, settingsBtnFinalPos.x, elementsAnimDuration / 2))
        .SetDelay(2.5f * elementsAnimDuration);
  });
}

void Intro::StartStripes() {
  if (!stripesTrans) return;
  eng::tween::LocalRotate(*stripesTrans, {0, 0, 360}, 12, eng::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, eng::LoopType::Incremental)
      .SetAmbient();
}

void Intro::RefreshProgress(eng::Vec3 s0) {
  const int level = CurrentLevel(GetScene());
  if (level > 10) ProgressAnimation(s0);
  else UpdateProgress(static_cast<float>(level + 1));
}

void Intro::ProgressAnimation(eng::Vec3 s0) {
  if (!stageRectTrans) return;
  const float target = static_cast<float>(std::min(CurrentLevel(GetScene()) + 1, MAX_LEVELS));
  _progressTarget = target;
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
  _progressRestScale = s0;
  _progressSwell.Kill();
  _progressSwell = eng::tween::Scale(*stageRectTrans, {s0.x + 0.2f, s0.y + 0.2f, s0.z}, 1.0f)
                       .SetEase(eng::Ease::OutSine)
                       .OnComplete([this, s0] { ShakeRect(s0); });
}

void Intro::ShakeRect(eng::Vec3 scale) {
  Play(GetScene(), SoundManager::SoundEvents::ValueReached);
  if (stageRectTrans) eng::tween::Scale(*stageRectTrans, scale, 0.5f).SetEase(eng::Ease::InElastic);
}

void Intro::UpdateProgress(float value) {
  if (value > 10) Play(GetScene(), SoundManager::SoundEvents::IncrementValue);
  ShowProgress(value);
}

void Intro::ShowProgress(float value) {
  _progressShown = value;
  if (!textProgress) return;
  // After the last level the level to play would be one past the count: the progress is complete.
  value = std::min(value, static_cast<float>(MAX_LEVELS));
  const std::string number = "<color=\"green\"/>" + std::to_string(RoundHalfEven(value)) + "</color>";
  textProgress->SetText(Str(GetScene(), "progress", {number, MAX_LEVELS}));
}

void Intro::LocaleChanged() {
  // The player chose another language: the texts this screen wrote are written again in it.
  if (textButtonLabel) textButtonLabel->SetText(Str(GetScene(), "startLabel"));
  if (bonusLabel) bonusLabel->SetText(Str(GetScene(), "bonusCoins"));
  if (_progressShown) ShowProgress(*_progressShown);
}

void Intro::Update() {
  if (!_enabled) return;
  const long s = GetScene().Service<Persistency>().SecondsToBonusCollection();
  if (s < 0) {
    if (timerContainer) timerContainer->SetActive(false);
    if (timerLabel) timerLabel->SetEnabled(false);
    PlaceBonusLabel(false);
    if (!isHighlightOn) activateBonusHighlight();
    return;
  }
  if (isHighlightOn) deActivateBonusHighlight();
  if (timerContainer && !timerContainer->ActiveSelf()) timerContainer->SetActive(true);
  PlaceBonusLabel(true);
  if (timerLabel) {
    if (!timerLabel->Enabled()) timerLabel->SetEnabled(true);
    const long hours = (s / 3600) % 24, minutes = (s / 60) % 60, seconds = s % 60;
    timerLabel->SetText(TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds));
  }
}

void Intro::PlaceBonusLabel(bool withTimer) {
  if (bonusLabel) bonusLabel->GetTransform().SetLocalPosition(withTimer ? _bonusLabelWithTimer : _bonusLabelAlone);
}

void Intro::activateBonusHighlight() {
  isHighlightOn = true;
  if (bonusButtonPS) {
    bonusButtonPS->GetObject().SetActive(true);
    bonusButtonPS->Play();
  }
  for (auto [star, path] :
       {std::pair{_bonusButtonStar1, &bonusStarPath1}, std::pair{_bonusButtonStar2, &bonusStarPath2}}) {
    if (!star) continue;
    star->SetLocalPosition((*path)[0]);
    star->GetObject().SetActive(true);
    eng::tween::LocalRotate(*star, {0, 0, 360}, 5, eng::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental)
        .SetAmbient();
    eng::tween::LocalPath(*star, std::vector<eng::Vec3>(path->begin() + 1, path->end()),
                          bonusButtonParticlePathDuration)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetAmbient();
  }
}

void Intro::deActivateBonusHighlight() {
  isHighlightOn = false;
  if (bonusButtonPS) bonusButtonPS->GetObject().SetActive(false);
  for (eng::Transform* star : {_bonusButtonStar1.Get(), _bonusButtonStar2.Get()}) {
    if (!star) continue;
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
  StartStripes();
  if (stageRectTrans) RefreshProgress(stageRectTrans->LocalScale());
}

void Intro::OnDisable() {
  _enabled = false;
  if (stripesTrans) eng::tween::Kill(*stripesTrans, false);
  if (_progressCount.IsActive() || _progressSwell.IsActive()) {
    // Play pressed during the count: its ticks and its ding are not carried into the level. The
    // panel is left at rest with the number the count was heading for.
    _progressCount.Kill();
    _progressSwell.Kill();
    if (stageRectTrans) stageRectTrans->SetLocalScale(_progressRestScale);
    ShowProgress(_progressTarget);
  }
  if (isHighlightOn) deActivateBonusHighlight();
}

void Intro::OnStart() {
  eng::Scene& scene = GetScene();
  const int level = CurrentLevel(scene);
  if (level >= MAX_LEVELS) {
    // Every level is done: the manager's next level opens the game-over screen.
    if (GameFlow* flow = scene.FindService<GameFlow>()) flow->NextLevel();
    else if (PopUpManager* p = Popups(scene)) p->CreateNotification(Str(scene, "no_more_levels"), false);
    return;
  }
  // At home the files of the current level have been read: a level not held is one they could not give.
  LevelLoader* loader = scene.FindService<LevelLoader>();
  if (!loader || !loader->GetLevel(level)) {
    eng::log::Error("Intro: level " + std::to_string(level + 1) + " is not loaded; staying home");
    // One message at a time, however often Play is pressed while it is up.
    if (_damagedMessage) return;
    if (PopUpManager* p = Popups(scene))
      if (Notification* note = p->CreateNotification(Str(scene, StringIds::LevelDataDamaged), false))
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
