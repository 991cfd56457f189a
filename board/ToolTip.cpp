#include "board/ToolTip.h"

#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "services/Button.h"
#include "services/LocaleManager.h"

void ToolTip::Awake() {
  eng::Transform* shadow = GetTransform().Find("Shadow");
  if (!shadow) {
    eng::log::Warning("ToolTip: no child \"Shadow\"; taps are not caught while the tip is up");
    return;
  }
  // Kept because the shadow stops being a child below, so destroying the tip would no longer take
  // it along.
  _shadow = &shadow->GetObject();
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  if (auto* r = shadow->GetObject().GetComponent<eng::SpriteRenderer>()) {
    _shadowRenderer = r;
    r->SetDrawMode(eng::SpriteDrawMode::Sliced);
    r->SetSize(view);
  }
  if (auto* c = shadow->GetObject().GetComponent<eng::BoxCollider2D>()) {
    _shadowCollider = c;
    c->SetSize(view);
  }
  // In front of the whole view, whatever the board's place and scale: at the root, where the camera is.
  shadow->SetParent(nullptr, true);
  shadow->SetPosition({0, 0, 0});
  // With scale 1 the renderer and collider sizes set above match the view.
  shadow->SetLocalScale({1, 1, 1});
  if (auto* b = shadow->GetObject().GetComponent<Button>()) _shadowClick = b->OnClick.Add([this] { ShadowClicked(); });
}

void ToolTip::Start() { TakeRenderers(); }

void ToolTip::TakeRenderers() {
  _arrowRend = arrow ? arrow->GetComponent<eng::SpriteRenderer>() : nullptr;
  _bubbleRend = bubble ? bubble->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void ToolTip::Init(const std::string& powerup, eng::Object* target, std::string_view pos) {
  eng::log::Info("NewPowerup got :" + powerup);
  _target = target;
  _textId = powerup + "_Desc";
  ShowText();
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>(); locale && !_localeChanged.Connected())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { ShowText(); });
  TakeRenderers();
  eng::Object* a = arrow.Get();
  eng::Object* b = bubble.Get();
  if (!a || !b || !_arrowRend || !_bubbleRend) return;

  const float ay = _arrowRend->GetBounds().extents.y;
  const eng::Vec3 be = _bubbleRend->GetBounds().extents;
  const float bx = be.x, by = be.y;
  float ts = target ? target->GetTransform().LocalScale().x : 1;
  // Offsets are in the tip's own units. In landscape the tip grows with the disc it sits on, so the
  // world sizes above are taken back by its own scale, for the arrow as for the bubble.
  float as = 1;
  if (eng::ScreenLayout(GetScene().GetCamera()).Landscape()) ts = as = GetTransform().LossyScale().x;
  if (ts == 0) ts = 1;
  if (as == 0) as = 1;
  eng::Transform& at = a->GetTransform();
  eng::Transform& bt = b->GetTransform();
  // Bottom buttons get the bubble above them, top buttons below (the arrow flipped), each leaning
  // towards the middle of the screen.
  if (pos == TOOLTIP_POS_BOTTOMLEFT || pos == TOOLTIP_POS_BOTTOMRIGHT) {
    const float side = pos == TOOLTIP_POS_BOTTOMLEFT ? 1.0f : -1.0f;
    at.SetLocalPosition({0, 3 * ay / as, 0});
    bt.SetLocalPosition({side * 0.75f * bx / ts, 0.95f * (3.5f * ay + by) / ts, 0});
  } else if (pos == TOOLTIP_POS_TOPLEFT || pos == TOOLTIP_POS_TOPRIGHT) {
    const float side = pos == TOOLTIP_POS_TOPLEFT ? 1.0f : -1.0f;
    at.SetLocalPosition({0, -3.5f * ay / as, 0});
    at.SetLocalScale({1, -1, 1});
    bt.SetLocalPosition({side * 0.75f * bx / ts, -0.95f * (4 * ay + by) / ts, 0});
  }
}

void ToolTip::ShowText() {
  eng::TextRenderer* t = toolTipText.Get();
  if (!t || _textId.empty()) return;
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  t->SetText(locale ? locale->GetString(_textId) : _textId);
}

void ToolTip::Update() {
  _closeTimer -= GetTime().deltaTime;
  if (_closeTimer <= 0) Close();
}

void ToolTip::Close() {
  if (eng::Object* s = _shadow.Get()) GetScene().Destroy(s);
  GetScene().Destroy(&GetObject());
}

void ToolTip::ShadowClicked() { Close(); }

void ToolTip::OnDestroy() {
  _shadowClick.Disconnect();
  _localeChanged.Disconnect();
  // The shadow lives at the root: it must not outlive the tip when the level screen goes first.
  if (eng::Object* s = _shadow.Get()) GetScene().Destroy(s);
}
