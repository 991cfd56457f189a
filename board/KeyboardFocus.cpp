#include "board/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLetter.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"
#include "platform/ConsentBanner.h"
#include "platform/HouseAdsNetwork.h"
#include "services/Button.h"
#include "services/DefaultButton.h"
#include "services/GameFlow.h"
#include "services/PopUpManager.h"

namespace {

// Above every other canvas: the ring is never hidden by what it points at.
constexpr int kRingOrder = 1000;
// Outer dark, light, inner dark: four sides each.
constexpr int kBands = 3;

eng::Object* Up(eng::Object* o) { return o && o->ActiveInHierarchy() && !o->IsDestroying() ? o : nullptr; }

eng::Rect Grow(eng::Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

void KeyboardFocus::Awake() {
  eng::Scene& scene = GetScene();
  eng::Object& ring = scene.CreateObject("FocusRing", &GetTransform());
  ring.AddComponent<eng::Canvas>().SetSortingOrder(kRingOrder);
  for (int i = 0; i < 4 * kBands; ++i) {
    eng::Object& band = scene.CreateObject("Band", &ring.GetTransform());
    band.AddComponent<eng::RectTransform>().SetPivot({0, 0});
    auto& image = band.AddComponent<eng::Image>();
    image.SetRaycastTarget(false);  // the pointer goes through to the button
    _bands.emplace_back(&image);
  }
  _ring = &ring;
  SetColors(_dark, _light);
  ring.SetActive(false);
}

void KeyboardFocus::SetColors(eng::Color dark, eng::Color light) {
  _dark = dark;
  _light = light;
  for (std::size_t i = 0; i < _bands.size(); ++i)
    if (eng::Image* image = _bands[i].Get()) image->SetColor(i / 4 == 1 ? _light : _dark);
}

eng::Object* KeyboardFocus::Scope() const {
  // The same stack the keys are routed by: the advert card over everything, then the banner that
  // waits for an answer, then the popups, then the screen.
  eng::Scene& scene = GetScene();
  if (eng::Object* card = Up(scene.Find(platform::HouseAdsNetwork::CARD_TEMPLATE))) return card;
  if (eng::Object* banner = Up(scene.Find(platform::DesktopConsentService::BANNER_TEMPLATE))) return banner;
  if (PopUpManager* popups = scene.FindService<PopUpManager>()) {
    if (eng::Object* top = popups->TopPopup()) return top;
    if (!popups->Popups().empty()) return nullptr;
  }
  GameFlow* flow = scene.FindService<GameFlow>();
  if (!flow || !flow->CurrentState()) return nullptr;
  return Up(*flow->CurrentState() == GameFlow::STATE_GAME ? flow->LevelObject() : flow->IntroObject());
}

eng::Rect KeyboardFocus::ScreenRect(const eng::Object& button) const {
  std::vector<eng::Vec2> corners;
  const eng::Camera& camera = GetScene().GetCamera();
  const eng::Transform& t = button.GetTransform();
  auto world = [&](eng::Vec2 local) {
    const eng::Vec2 w = t.TransformPoint(local);
    corners.push_back(camera.WorldToScreenPoint({w.x, w.y, 0}));
  };
  if (auto* rt = button.GetComponent<eng::RectTransform>(); rt && rt->GetCanvas()) {
    const eng::Rect r = rt->GetRect();
    for (eng::Vec2 p : {eng::Vec2{r.XMin(), r.YMin()}, eng::Vec2{r.XMax(), r.YMin()}, eng::Vec2{r.XMin(), r.YMax()},
                        eng::Vec2{r.XMax(), r.YMax()}})
      corners.push_back(rt->LocalToScreen(p));
  } else if (auto* box = button.GetComponent<eng::BoxCollider2D>()) {
    // What the pointer can press is the collider.
    const eng::Vec2 o = box->Offset(), h = box->Size() * 0.5f;
    for (eng::Vec2 p : {eng::Vec2{-h.x, -h.y}, eng::Vec2{h.x, -h.y}, eng::Vec2{-h.x, h.y}, eng::Vec2{h.x, h.y}})
      world(o + p);
  } else if (auto* circle = button.GetComponent<eng::CircleCollider2D>()) {
    const eng::Vec3 s = t.LossyScale();
    const float r = circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    const eng::Vec2 c = t.TransformPoint(circle->Offset());
    for (eng::Vec2 p : {eng::Vec2{-r, -r}, eng::Vec2{r, r}})
      corners.push_back(camera.WorldToScreenPoint({c.x + p.x, c.y + p.y, 0}));
  } else if (auto* sprite = button.GetComponent<eng::SpriteRenderer>()) {
    const eng::Bounds b = sprite->GetBounds();
    corners.push_back(camera.WorldToScreenPoint(b.min()));
    corners.push_back(camera.WorldToScreenPoint(b.max()));
  }
  if (corners.empty()) return {};
  eng::Vec2 lo = corners.front(), hi = corners.front();
  for (eng::Vec2 p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool KeyboardFocus::Pressable(const eng::Object& o, bool inView) const {
  if (!o.ActiveInHierarchy() || o.IsDestroying()) return false;
  if (auto* ui = o.GetComponent<eng::UIButton>()) {
    if (!ui->IsActiveAndEnabled() || !ui->Interactable()) return false;
  } else if (auto* button = o.GetComponent<Button>()) {
    // Only what a tap would reach and what does something with it: the wheel's tiles take drags,
    // not taps; a picker's tiles take the press.
    auto* collider = o.GetComponent<eng::Collider2D>();
    if (!button->IsActiveAndEnabled() || !collider || !collider->IsActiveAndEnabled()) return false;
    auto* letter = dynamic_cast<BoardLetter*>(button);
    if (!button->OnClick.HasSubscribers() && !button->OnCustomMouseUp.HasSubscribers() &&
        !(letter && letter->SelectionMode()))
      return false;
  } else {
    return false;
  }
  if (!inView) return true;
  // One still waiting off the screen for its entrance is not there yet.
  const eng::Rect r = ScreenRect(o);
  const eng::Screen& screen = GetScene().GetCamera().GetScreen();
  const eng::Vec2 c = r.Center();
  return r.width > 0 && r.height > 0 && c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(screen.width) &&
         c.y < static_cast<float>(screen.height);
}

std::vector<eng::Object*> KeyboardFocus::Order() const {
  eng::Object* scope = Scope();
  if (!scope) return {};
  struct Item {
    eng::Object* object;
    eng::Rect rect;
  };
  std::vector<Item> items;
  auto add = [&](eng::Object& o) {
    if (std::none_of(items.begin(), items.end(), [&](const Item& i) { return i.object == &o; }) && Pressable(o, true))
      items.push_back({&o, ScreenRect(o)});
  };
  for (eng::UIButton* b : scope->GetComponentsInChildren<eng::UIButton>()) add(b->GetObject());
  for (Button* b : scope->GetComponentsInChildren<Button>()) add(b->GetObject());

  // Rows from the top: a button whose middle lies within the height of the row's first one is on
  // its row; each row then left to right.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.rect.Center().y > b.rect.Center().y; });
  std::vector<eng::Object*> order;
  for (std::size_t first = 0; first < items.size();) {
    const eng::Rect head = items[first].rect;
    std::size_t end = first + 1;
    while (end < items.size() && items[end].rect.Center().y >= head.YMin()) ++end;
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Item& a, const Item& b) { return a.rect.Center().x < b.rect.Center().x; });
    for (std::size_t i = first; i < end; ++i) order.push_back(items[i].object);
    first = end;
  }
  return order;
}

void KeyboardFocus::Follow() {
  eng::Object* scope = Scope();
  if (!scope || (!_stack.empty() && _stack.back().scope.Is(scope))) return;
  const PopUpManager* popups = GetScene().FindService<PopUpManager>();
  std::erase_if(_stack, [&](const Entry& e) {
    const eng::Object* s = e.scope.Get();
    return !s || s->IsDestroying() || (popups && popups->IsClosing(s));
  });
  for (std::size_t i = 0; i < _stack.size(); ++i)
    if (_stack[i].scope.Is(scope)) {
      _stack.resize(i + 1);  // back from what lay over it
      return;
    }
  _stack.push_back({scope, nullptr});
}

eng::Object* KeyboardFocus::Initial(eng::Object& scope, const std::vector<eng::Object*>& order) const {
  // What Enter presses anyway, if the scope has it and it takes a press, even while it is still on
  // its way in.
  for (DefaultButton* d : scope.GetComponentsInChildren<DefaultButton>())
    if (Pressable(d->GetObject(), false)) return &d->GetObject();
  return order.empty() ? nullptr : order.front();
}

eng::Object* KeyboardFocus::Focused() {
  Follow();
  if (_stack.empty()) return nullptr;
  eng::Object* focus = _stack.back().focus.Get();
  if (!focus) return nullptr;
  const std::vector<eng::Object*> order = Order();
  return std::find(order.begin(), order.end(), focus) != order.end() ? focus : nullptr;
}

void KeyboardFocus::Move(int step) {
  Follow();
  const bool wasShown = _shown;
  _shown = true;
  if (_stack.empty()) return;
  Entry& top = _stack.back();
  eng::Object* scope = top.scope.Get();
  const std::vector<eng::Object*> order = Order();
  if (!scope || order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), top.focus.Get());
  if (!wasShown) {
    // The first Tab shows the ring where the focus is, or where a new scope's goes.
    if (at == order.end()) {
      top.focus = Initial(*scope, order);
      top.chosen = true;
    }
  } else {
    top.chosen = false;
    if (at == order.end()) {
      top.focus = step > 0 ? order.front() : order.back();
    } else {
      const auto n = static_cast<std::ptrdiff_t>(order.size());
      top.focus = order[static_cast<std::size_t>((((at - order.begin()) + step) % n + n) % n)];
    }
  }
  PlaceRing();
}

bool KeyboardFocus::PressFocused() {
  if (!_shown) return false;
  eng::Object* focus = Focused();
  return focus && DefaultButton::Press(*focus);
}

void KeyboardFocus::Update() {
  // The pointer in use: the ring steps aside until the next Tab.
  for (const eng::PointerEvent& e : GetScene().GetInput().PointerEvents())
    if (e.kind == eng::PointerEvent::Kind::Press) _shown = false;
}

void KeyboardFocus::LateUpdate() {
  Follow();
  if (_shown && !_stack.empty() && (!_stack.back().focus || _stack.back().chosen)) {
    // A scope newly on top (a popup that opened) takes the focus as its buttons come into view.
    Entry& top = _stack.back();
    if (eng::Object* scope = top.scope.Get(); scope && scope == Scope()) {
      top.focus = Initial(*scope, Order());
      top.chosen = true;
    }
  }
  PlaceRing();
}

void KeyboardFocus::HideRing() {
  _ringRect = {};
  if (eng::Object* ring = _ring.Get(); ring && ring->ActiveSelf()) ring->SetActive(false);
}

void KeyboardFocus::PlaceRing() {
  eng::Object* ring = _ring.Get();
  eng::Object* focus = _shown ? Focused() : nullptr;
  if (!ring || !focus) {
    HideRing();
    return;
  }
  if (!ring->ActiveSelf()) ring->SetActive(true);
  const eng::Rect r = ScreenRect(*focus);
  // Its bands grow with the button, whole pixels so its edges stay sharp.
  const float light = std::max(2.0f, std::round(std::min(r.width, r.height) * 0.07f));
  const float dark = std::max(1.0f, std::round(light * 0.5f));
  const float gap = std::max(1.0f, std::round(light * 0.5f));
  // Kept inside the screen, so a button at its edge keeps the whole ring.
  const eng::Screen& screen = GetScene().GetCamera().GetScreen();
  const float pad = gap + 2 * dark + light;
  const float x0 = std::max(pad, std::round(r.XMin())), y0 = std::max(pad, std::round(r.YMin()));
  const float x1 = std::min(static_cast<float>(screen.width) - pad, std::round(r.XMax()));
  const float y1 = std::min(static_cast<float>(screen.height) - pad, std::round(r.YMax()));
  const eng::Rect snapped{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  const eng::Rect edges[kBands + 1] = {Grow(snapped, gap), Grow(snapped, gap + dark), Grow(snapped, gap + dark + light),
                                       Grow(snapped, gap + 2 * dark + light)};
  _ringRect = edges[kBands];

  auto* canvas = ring->GetComponent<eng::Canvas>();
  const float f = canvas ? canvas->ScaleFactor() : 1;
  if (!(f > 0)) return;
  const eng::Vec2 centre{static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
  auto place = [&](std::size_t i, eng::Rect px) {
    eng::Image* image = i < _bands.size() ? _bands[i].Get() : nullptr;
    if (!image) return;
    image->GetTransform().SetLocalPosition({(px.x - centre.x) / f, (px.y - centre.y) / f, 0});
    if (auto* rt = image->GetRectTransform()) rt->SetSizeDelta({px.width / f, px.height / f});
  };
  // Band 0 the outermost, dark; band 1 light; band 2 the innermost, dark.
  for (int b = 0; b < kBands; ++b) {
    const eng::Rect out = edges[kBands - b], in = edges[kBands - b - 1];
    const auto i = static_cast<std::size_t>(4 * b);
    place(i, {out.x, out.y, out.width, in.y - out.y});
    place(i + 1, {out.x, in.YMax(), out.width, out.YMax() - in.YMax()});
    place(i + 2, {out.x, in.y, in.x - out.x, in.height});
    place(i + 3, {in.XMax(), in.y, out.XMax() - in.XMax(), in.height});
  }
}
