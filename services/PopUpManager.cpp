/*
 * Opens popups from the template that suits the camera, slides them in, and takes them out again.
 * CreatePopup adds the instance to _popups; ClosePopup also lists it in _closing while it slides;
 * RemovePopup, run when that slide ends or at once if there is nothing to slide, destroys it and
 * has the shadow checked. World popups move their root, canvas popups their MainContainer. The
 * lists hold refs that go null when a popup is destroyed elsewhere, so Prune drops the dead
 * entries.
 */
#include "services/PopUpManager.h"

#include <algorithm>

#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "services/Accessibility.h"
#include "services/Button.h"
#include "services/LargerText.h"
#include "services/Notification.h"
#include "services/SoundManager.h"

namespace {
PopUpInfo MakeInfo(std::string_view name) {
  return {std::string(name), PopUpManager::WideTemplate(name), PopUpManager::SquareTemplate(name)};
}

bool IsCanvasPopup(eng::Object& popup) { return popup.GetComponent<eng::Canvas>() != nullptr; }

}  // namespace

const std::string& PopUpInfo::GetForCameraPortraitType(const eng::Camera& camera) const {
  return camera.GetCameraOrientation() == eng::Camera::CameraPortraitType::Square ? square : wide;
}

float PopUpManager::CameraHeight() const { return GetScene().GetCamera().GetCameraSize().y; }

PopUpManager::PopUpManager()
    : _dailyBonus(MakeInfo(DAILY_BONUS)),
      _extraWords(MakeInfo(EXTRA_WORDS)),
      _freeCoins(MakeInfo(FREE_COINS)),
      _languageSelection(MakeInfo(LANGUAGE_SELECTION)),
      _levelCleared(MakeInfo(LEVEL_CLEARED)),
      _megaLetterPicker(MakeInfo(MEGA_HINT)),
      _notification(MakeInfo(NOTIFICATION)),
      _settings(MakeInfo(SETTINGS)),
      _store(MakeInfo(STORE)),
      _tutorial(MakeInfo(TUTORIAL)),
      _coinRain(MakeInfo(COIN_RAIN)),
      _gameOver(MakeInfo(GAME_OVER)),
      _gdpr(MakeInfo(GDPR)) {}

// Returns a pointer to the manager's own record, so template names written through it apply from
// the next CreatePopup on. A new popup kind needs an entry in this array as well as its member, or
// CreatePopup returns null for it.
PopUpInfo* PopUpManager::Info(std::string_view popup) {
  PopUpInfo* all[] = {&_dailyBonus,   &_extraWords,       &_freeCoins,    &_languageSelection,
                      &_levelCleared, &_megaLetterPicker, &_notification, &_settings,
                      &_store,        &_tutorial,         &_coinRain,     &_gameOver,
                      &_gdpr};
  for (PopUpInfo* info : all)
    if (info->name == popup) return info;
  return nullptr;
}

void PopUpManager::Start() {
  // CreatePopup calls Start itself when a popup opens before the shadow exists; without this test
  // the engine's own call would then make a second shadow.
  if (_shadow) return;
  eng::Object* shadow = GetScene().Instantiate(SHADOW_TEMPLATE, {0, 0, 0});
  if (!shadow) return;  // logged by the scene; popups then open without a shadow
  _shadow = shadow;
  auto* renderer = shadow->GetComponent<eng::SpriteRenderer>();
  auto* collider = shadow->GetComponent<eng::BoxCollider2D>();
  _shadowRenderer = renderer;
  _shadowCollider = collider;
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  if (renderer) {
    renderer->SetDrawMode(eng::SpriteDrawMode::Sliced);
    renderer->SetSize(view);
  }
  if (collider) collider->SetSize(view);
  shadow->GetTransform().SetPosition({0, 0, 0});
  shadow->SetActive(false);
  if (auto* button = shadow->GetComponent<Button>()) _shadowClick = button->OnClick.Add([this] { ShadowClicked(); });
}

void PopUpManager::OnScreenChanged() {
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  if (eng::SpriteRenderer* r = _shadowRenderer.Get()) r->SetSize(view);
  if (eng::BoxCollider2D* c = _shadowCollider.Get()) c->SetSize(view);
  Prune();
  for (Fit& fit : _fits) FitToView(fit);
}

void PopUpManager::FitToView(Fit& fit) {
  eng::Object* popup = fit.popup.Get();
  auto* canvas = popup ? popup->GetComponent<eng::Canvas>() : nullptr;
  eng::Transform* container = popup ? popup->GetTransform().Find("MainContainer") : nullptr;
  auto* rect = container ? container->GetObject().GetComponent<eng::RectTransform>() : nullptr;
  // Written as !(x > 0) so that zero, negative and NaN sizes are all turned away before the
  // divisions below.
  if (!canvas || !rect || !(fit.canvas.x > 0) || !(fit.canvas.y > 0)) return;
  const eng::Vec2 now = canvas->Size();
  const float k = std::min({1.0f, now.x / fit.canvas.x, now.y / fit.canvas.y});
  if (!(k > 0)) return;
  // Worked out from the recorded scale, not the current one, so repeated resizes do not add up and
  // a window back at its old size gives k = 1 and the made scale again.
  container->SetLocalScale({fit.scale.x * k, fit.scale.y * k, fit.scale.z});
  // Along stretched anchors the rect grows by 1/k, so after the scale it still spans the parent.
  const eng::Rect parent = rect->ParentRect();
  // Example: k = 0.8, parent 800 wide, anchors 0 to 1, made delta -40. The span is 800, the new
  // delta (800 - 40) / 0.8 - 800 = 150, so the rect is 950 wide and shows as 760, the same 40
  // short of the parent. With equal anchors the made delta stays and the part simply shrinks.
  auto along = [k](float parentSize, float anchorMin, float anchorMax, float madeDelta) {
    if (anchorMax == anchorMin) return madeDelta;
    const float span = parentSize * (anchorMax - anchorMin);
    return (span + madeDelta) / k - span;
  };
  rect->SetSizeDelta({along(parent.width, rect->AnchorMin().x, rect->AnchorMax().x, fit.sizeDelta.x),
                      along(parent.height, rect->AnchorMin().y, rect->AnchorMax().y, fit.sizeDelta.y)});
}

void PopUpManager::Awake() { GetScene().Provide<PopUpManager>(*this); }

namespace {
template <class T>
void AddLargerText(eng::Object& popup) {
  // Skips objects that already have the component, which lets LateUpdate repeat this every frame
  // without stacking copies.
  for (T* t : popup.GetComponentsInChildren<T>(true))
    if (!t->GetObject().template GetComponent<LargerText>()) t->GetObject().template AddComponent<LargerText>();
}
}  // namespace

void PopUpManager::FollowTextScale(eng::Object& popup) {
  AddLargerText<eng::Text>(popup);
  AddLargerText<eng::TextRenderer>(popup);
}

void PopUpManager::LateUpdate() {
  // At factor 1 the search through every popup's children is saved. Texts added meanwhile get
  // their component in the first LateUpdate after the factor changes.
  if (accessibility::TextScale(GetScene()) == 1.0f) return;
  for (auto& ref : _popups)
    if (eng::Object* p = ref.Get(); p && !p->IsDestroying()) FollowTextScale(*p);
}

void PopUpManager::OnDestroy() {
  _shadowClick.Disconnect();
  GetScene().Withdraw<PopUpManager>(*this);
}

void PopUpManager::PlayWoosh() {
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractWoosh);
}

eng::Object* PopUpManager::CreatePopup(std::string_view popup, bool showShadowBg) {
  const float h = CameraHeight();
  PopUpInfo* info = Info(popup);
  if (!info) return nullptr;
  if (!_shadow) Start();
  // Starts two camera heights below the centre: with a height of 10 a world popup begins at y =
  // -20 and slides up to 0. Canvas popups are hidden by their container instead.
  eng::Object* instance =
      GetScene().Instantiate(info->GetForCameraPortraitType(GetScene().GetCamera()), {0, -2 * h, 0});
  if (!instance) return nullptr;
  Prune();
  _popups.emplace_back(instance);
  FollowTextScale(*instance);

  if (!_popups.empty() && showShadowBg && _shadow) {
    _shadow->SetActive(true);
    if (auto* r = _shadowRenderer.Get()) {
      // A fade from an earlier popup may still be running; ending it leaves one tween writing this
      // renderer's colour.
      eng::tween::Kill(*r);
      eng::tween::FadeTo(
          *r, [r] { return r->GetColor(); }, [r](eng::Color c) { r->SetColor(c); }, SHADOW_ALPHA, SHADOW_FADE);
    }
  }

  if (IsCanvasPopup(*instance)) {
    if (popup != COIN_RAIN) PlayWoosh();
    if (eng::Transform* container = instance->GetTransform().Find("MainContainer")) {
      // Records the container as the template made it, before any fit has changed it; FitToView
      // measures every later canvas against these values.
      if (auto* rect = container->GetObject().GetComponent<eng::RectTransform>())
        _fits.push_back(
            {instance, instance->GetComponent<eng::Canvas>()->Size(), rect->SizeDelta(), container->LocalScale()});
      const eng::Vec3 p = container->LocalPosition();
      container->SetLocalPosition({0, CANVAS_HIDDEN_Y, p.z});
      eng::tween::LocalMoveY(*container, 0, SLIDE_DURATION).SetEase(eng::Ease::InOutElastic);
    }
  } else {
    PlayWoosh();
    eng::tween::MoveY(instance->GetTransform(), 0, SLIDE_DURATION).SetEase(eng::Ease::InOutElastic);
  }
  return instance;
}

Notification* PopUpManager::CreateNotification(const std::string& message, bool showCancelBtn) {
  eng::Object* popup = CreatePopup(NOTIFICATION, true);
  if (!popup) return nullptr;
  auto* note = popup->GetComponent<Notification>();
  QV_FAIL_IF(!note, nullptr, "The \"Notification\" template has no Notification component");
  note->SetMessage(message);
  note->ShowCancelButton(showCancelBtn);
  return note;
}

void PopUpManager::ClosePopup(eng::Object* popup) {
  if (!popup || popup->IsDestroying()) return;
  // The coin rain is told by its tag here and in TopPopup, but by its object name in
  // CheckShadowBg, so both must contain "CoinRain".
  if (popup->Tag().find("CoinRain") == std::string::npos) PlayWoosh();
  if (!IsClosing(popup)) _closing.emplace_back(popup);
  eng::Ref<eng::Object> ref(popup);
  // The slide can end after the manager or the popup has gone, so the callback holds refs and
  // looks them up again instead of keeping raw pointers.
  eng::Ref<PopUpManager> self(this);
  auto done = [self, ref] {
    if (PopUpManager* m = self.Get()) m->RemovePopup(ref);
  };
  if (IsCanvasPopup(*popup)) {
    eng::Transform* container = popup->GetTransform().Find("MainContainer");
    if (!container) {
      done();
      return;
    }
    // A popup closed while still sliding in would otherwise have two tweens pulling its container
    // opposite ways.
    eng::tween::Kill(*container);
    eng::tween::LocalMoveY(*container, CANVAS_HIDDEN_Y, SLIDE_DURATION)
        .SetEase(eng::Ease::InOutElastic)
        .OnComplete(done);
  } else {
    eng::tween::Kill(popup->GetTransform());
    eng::tween::MoveY(popup->GetTransform(), -2 * CameraHeight(), SLIDE_DURATION)
        .SetEase(eng::Ease::InOutElastic)
        .OnComplete(done);
  }
}

void PopUpManager::RemovePopup(eng::Ref<eng::Object> popup) {
  if (eng::Object* p = popup.Get()) GetScene().Destroy(p);
  // Taken off the list before CheckShadowBg counts what is left, or the leaving popup would keep
  // the shadow up. Its entries in _closing and _fits go through Prune.
  _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                               [&](const eng::Ref<eng::Object>& r) { return !r || r.Get() == popup.Get(); }),
                _popups.end());
  CheckShadowBg();
}

void PopUpManager::Prune() {
  // A popup destroyed by other means than ClosePopup is forgotten here.
  auto gone = [](const eng::Ref<eng::Object>& r) { return !r || r->IsDestroying(); };
  _popups.erase(std::remove_if(_popups.begin(), _popups.end(), gone), _popups.end());
  _closing.erase(std::remove_if(_closing.begin(), _closing.end(), gone), _closing.end());
  _fits.erase(std::remove_if(_fits.begin(), _fits.end(), [&](const Fit& f) { return gone(f.popup); }), _fits.end());
}

bool PopUpManager::IsClosing(const eng::Object* popup) const {
  return std::any_of(_closing.begin(), _closing.end(),
                     [popup](const eng::Ref<eng::Object>& r) { return r.Get() == popup; });
}

eng::Object* PopUpManager::TopPopup() const {
  for (auto it = _popups.rbegin(); it != _popups.rend(); ++it) {
    eng::Object* p = it->Get();
    // With a notification open over the settings, closing the notification makes the settings the
    // top popup at once, while the notification is still sliding out.
    if (!p || p->IsDestroying() || IsClosing(p) || p->Tag().find("CoinRain") != std::string::npos) continue;
    return p;
  }
  return nullptr;
}

void PopUpManager::CheckShadowBg() {
  Prune();
  // The shadow goes when no popup is left or a single coin rain is; any second popup keeps it.
  // front() needs no null check because Prune has just removed the empty refs.
  const bool onlyCoinRain = _popups.size() == 1 && _popups.front()->Name().find("CoinRain") != std::string::npos;
  if (!_popups.empty() && !onlyCoinRain) return;
  if (auto* r = _shadowRenderer.Get()) {
    eng::tween::Kill(*r);
    r->SetColor(r->GetColor().WithAlpha(0));
  }
  if (_shadow) _shadow->SetActive(false);
}

std::vector<eng::Object*> PopUpManager::Popups() const {
  std::vector<eng::Object*> out;
  for (auto& r : _popups)
    if (eng::Object* o = r.Get()) out.push_back(o);
  return out;
}

float PopUpManager::ShadowAlpha() const {
  auto* r = _shadowRenderer.Get();
  return (r && _shadow && _shadow->ActiveInHierarchy()) ? r->GetColor().a : 0.0f;
}
