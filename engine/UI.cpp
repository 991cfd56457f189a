/*
 * Works out where canvas elements lie, finds the one under the pointer, and runs buttons and
 * layout groups. Rects are not stored: each is computed on demand from the parent's rect, the
 * anchors and the size delta, up to the canvas, which takes its size from the screen. Hit tests
 * turn a screen point back into element units through the same chain of transforms. Each frame
 * UIInput::Update sets the hover and held flags and fires clicks, UIButton::LateUpdate turns those
 * flags into a tint, and UIInput::LateUpdate applies the layout groups.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace eng {

// ---- RectTransform ----

RectTransform::Placement RectTransform::Place(Rect parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                              Vec2 sizeDelta) {
  // Equal anchors make the size just sizeDelta; spread anchors stretch with the parent. Anchors 0
  // to 1 in a parent 1080 wide with a sizeDelta of -40 give 1040.
  const float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
  Placement p;
  p.rect = {-pivot.x * w, -pivot.y * h, w, h};
  // The reference point lies between the anchors at the pivot's fraction: for a parent from -540
  // to 540, anchors 0 to 1 and pivot 0.5 it is 0.
  p.anchorReference = {parent.x + parent.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                       parent.y + parent.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  return p;
}

Rect RectTransform::ParentRect() const {
  const Object* parent = GetObject().Parent();
  if (!parent) return {};
  // The canvas comes first because its object carries a RectTransform too.
  if (auto* c = parent->GetComponent<Canvas>()) return c->GetRect();
  if (auto* rt = parent->GetComponent<RectTransform>()) return rt->GetRect();
  return {};
}

// Recurses through ParentRect up to the canvas, so every call walks the ancestors and sees their
// current values.
Rect RectTransform::GetRect() const {
  if (auto* c = GetObject().GetComponent<Canvas>()) return c->GetRect();
  return Place(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_).rect;
}

Vec2 RectTransform::AnchoredPosition() const {
  const auto p = Place(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
  return GetTransform().LocalPosition().XY() - p.anchorReference;
}

// Only the local position is stored. Changing the anchors later leaves the element in place and
// changes what AnchoredPosition reports.
void RectTransform::SetAnchoredPosition(Vec2 a) {
  const auto p = Place(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
  Vec3 lp = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.anchorReference.x + a.x, p.anchorReference.y + a.y, lp.z});
}

void RectTransform::SetSize(Vec2 size) {
  const Rect parent = ParentRect();
  // Solves Place's size formula for sizeDelta: 1000 wide under a 1080 parent with anchors 0 to 1
  // gives -80. If the parent is resized later, a stretched element changes size with it.
  sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                size.y - (anchorMax_.y - anchorMin_.y) * parent.height};
}

namespace {

// Element-local to screen: the chain of local matrices up to the canvas, then the canvas's placement.
Affine ElementToScreen(const Object& obj) {
  Affine m;
  const Object* o = &obj;
  // Ancestors multiply on the left, so the element's own matrix applies first. The loop stops
  // before the canvas, whose local matrix is left out in favour of CanvasToScreen.
  for (; o && !o->GetComponent<Canvas>(); o = o->Parent()) m = o->GetTransform().LocalMatrix() * m;
  if (o) return o->GetComponent<Canvas>()->CanvasToScreen() * m;
  return m;
}

}  // namespace

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return ElementToScreen(GetObject()).Apply(local); }

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  return ElementToScreen(GetObject()).Inverse().Apply(screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  const Affine m = ElementToScreen(GetObject());
  // An element scaled to zero has no inverse and covers no area, so it is never hit.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  const Vec2 p = m.Inverse().Apply(screen);
  const Rect r = GetRect();
  const float eps = 1e-3f;
  return p.x >= r.XMin() - eps && p.x <= r.XMax() + eps && p.y >= r.YMin() - eps && p.y <= r.YMax() + eps;
}

// ---- Canvas ----

void Canvas::Awake() {
  if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
  UI::EnsureInput(GetScene());
}

// On a 1080 x 2400 screen the width factor is 1 and the height factor 1.25. Expand takes 1, giving
// a canvas of 1080 x 2400 units; MatchHeight takes 1.25, giving 864 x 1920.
float Canvas::ScaleFactor() const {
  const Screen& s = GetScene().GetCamera().GetScreen();
  const float fx = static_cast<float>(s.width) / kReferenceResolution.x;
  const float fy = static_cast<float>(s.height) / kReferenceResolution.y;
  switch (scaleMode_) {
    case CanvasScaleMode::MatchWidth: return fx;
    case CanvasScaleMode::MatchHeight: return fy;
    case CanvasScaleMode::Expand: break;
  }
  return std::min(fx, fy);
}

Vec2 Canvas::Size() const {
  const Screen& s = GetScene().GetCamera().GetScreen();
  const float f = ScaleFactor();
  // Written as a negation so that NaN is caught along with zero, before the division.
  if (!(f > 0)) return {};
  return {static_cast<float>(s.width) / f, static_cast<float>(s.height) / f};
}

Rect Canvas::GetRect() const {
  const Vec2 s = Size();
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

Affine Canvas::CanvasToScreen() const {
  const Screen& s = GetScene().GetCamera().GetScreen();
  const float f = ScaleFactor();
  return Affine::TRS({static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2}, 0, {f, f});
}

// ---- Graphics ----

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  if (auto* rt = GetRectTransform()) rt->SetSize(sprite_->PixelSize());
}

// Copies the rect's size and pivot into the text block before each read through Block(), writing
// only what differs. It is const because block_ is mutable.
void Text::Sync() const {
  const RectTransform* rt = GetObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->GetRect();
  if (block_.RectSize() != Vec2{r.width, r.height}) block_.SetRectSize({r.width, r.height});
  if (block_.Pivot() != rt->Pivot()) block_.SetPivot(rt->Pivot());
}

const TextBlock& Text::Block() const {
  Sync();
  return block_;
}

TextBlock& Text::Block() {
  Sync();
  return block_;
}

Rect Text::TextBounds() const { return Block().Bounds(); }

int Text::FindIntersectingLink(Vec2 screenPoint) const {
  const RectTransform* rt = GetObject().GetComponent<RectTransform>();
  if (!rt) return -1;
  return Block().FindLinkAt(rt->ScreenToLocal(screenPoint));
}

// ---- Button ----

Graphic* UIButton::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return GetObject().GetComponent<Graphic>();
}

// Pointer clicks and calls from code both pass through here, so a disabled or inactive button
// fires for neither.
void UIButton::Press() {
  if (interactable_ && IsActiveAndEnabled()) onClick_.Invoke();
}

void UIButton::LateUpdate() {
  // Tested before the time is reduced, so a flash shows for at least one frame even when that
  // frame outlasts it. Unscaled time lets it run out while game time is stopped.
  const bool flashing = pressedFor_ > 0;
  if (flashing) pressedFor_ -= GetTime().unscaledDeltaTime;
  Graphic* g = TargetGraphic();
  if (!g) return;
  Color c = colors_.normal;
  // Disabled wins over pressed, and pressed over highlighted. A held button loses its pressed look
  // while the pointer is off it.
  if (!interactable_) c = colors_.disabled;
  else if ((held_ && hovered_) || flashing) c = colors_.pressed;
  else if (hovered_) c = colors_.highlighted;
  g->SetTint(c);
}

// The graphic may outlive the button, so the last tint must not stay on it.
void UIButton::OnDestroy() {
  if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

// ---- Layout groups ----

void LayoutGroup::Arrange(bool vertical) {
  auto* self = GetObject().GetComponent<RectTransform>();
  if (!self) return;
  const Rect area = self->GetRect();
  std::vector<RectTransform*> items;
  for (auto& ch : GetObject().Children())
    if (ch->ActiveSelf() && !ch->IsDestroying())
      if (auto* rt = ch->GetComponent<RectTransform>()) items.push_back(rt);
  // Also keeps items.size() - 1 below from wrapping around, as the size is unsigned.
  if (items.empty()) return;

  const Padding& pad = padding_;
  const float innerW = area.width - pad.left - pad.right;
  const float innerH = area.height - pad.top - pad.bottom;
  float total = 0;
  for (auto* rt : items) total += vertical ? rt->Size().y : rt->Size().x;
  total += spacing_ * static_cast<float>(items.size() - 1);

  // Alignment as fractions: 0 = left/bottom, 0.5 = centre, 1 = right/top.
  const int a = static_cast<int>(childAlignment_);
  // The alignment value is read as a cell in rows of three: 5 is column 2, row 1, giving ax = 1
  // and ay = 0.5. Reordering the enum would break this.
  const float ax = static_cast<float>(a % 3) / 2.0f;
  const float ay = 1.0f - static_cast<float>(a / 3) / 2.0f;

  // Running position along the main axis: from the top for vertical groups, from the left for horizontal ones.
  float cursor =
      vertical ? area.YMax() - pad.top - (innerH - total) * (1 - ay) : area.XMin() + pad.left + (innerW - total) * ax;
  for (auto* rt : items) {
    // With both anchors at one point, size equals sizeDelta, so the SetSizeDelta below gives
    // exactly the size wanted. This must precede the Size() call.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Vec2 size = rt->Size();
    if (controlCross_) {
      if (vertical) size.x = innerW;
      else size.y = innerH;
      rt->SetSizeDelta(size);
    }
    const Vec2 piv = rt->Pivot();
    Vec2 pos;
    if (vertical) {
      const float top = cursor;
      pos.y = top - size.y * (1 - piv.y);
      const float left = area.XMin() + pad.left + (innerW - size.x) * ax;
      pos.x = left + size.x * piv.x;
      // y points up, so a column moves down. In an unpadded area with its top at 100, aligned to
      // the top, children 40 high with spacing 10 have their tops at 100 and 50.
      cursor -= size.y + spacing_;
    } else {
      const float left = cursor;
      pos.x = left + size.x * piv.x;
      const float bottom = area.YMin() + pad.bottom + (innerH - size.y) * ay;
      pos.y = bottom + size.y * piv.y;
      cursor += size.x + spacing_;
    }
    const Vec3 lp = rt->GetTransform().LocalPosition();
    // The area is relative to the group's pivot, as is a child's local position, so no conversion
    // is needed.
    rt->GetTransform().SetLocalPosition({pos.x, pos.y, lp.z});
  }
}

// ---- Pointer ----

namespace {

struct CanvasEntry {
  Canvas* canvas;
  int index;
};

std::vector<Canvas*> SortedCanvases(Scene& scene) {
  std::vector<Canvas*> all = scene.FindComponents<Canvas>();
  std::vector<Canvas*> live;
  for (Canvas* c : all)
    if (c->IsActiveAndEnabled()) live.push_back(c);
  // The stable sort keeps canvases of equal order in the order they were found.
  std::stable_sort(live.begin(), live.end(),
                   [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return live;
}

bool WithinOrSelf(const Object* o, const Object& root) {
  for (; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

Graphic* UI::ElementAt(Scene& scene, Vec2 screenPoint) {
  auto canvases = SortedCanvases(scene);
  if (canvases.empty()) return nullptr;
  // Topmost first: the last graphic in tree order under the canvas drawn last.
  const std::vector<Component*>& graphics = scene.ComponentsOfKind<Graphic>();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Object& root = (*it)->GetObject();
    // Both loops run backwards, from what is drawn last, so the first match is the topmost.
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      auto* graphic = static_cast<Graphic*>(*g);
      if (!graphic->IsActiveAndEnabled() || !graphic->RaycastTarget() || graphic->GetObject().IsDestroying()) continue;
      if (!WithinOrSelf(&graphic->GetObject(), root)) continue;
      if (auto* rt = graphic->GetRectTransform(); rt && rt->ContainsScreenPoint(screenPoint)) return graphic;
    }
  }
  return nullptr;
}

bool UI::IsPointerOverUI(Scene& scene) { return IsOverUI(scene, scene.GetInput().PointerPosition()); }

void UI::ApplyLayout(Scene& scene) {
  // Inner groups before the groups around them (a group sizes itself from what its children hold):
  // the groups in tree order, each one applied once every group below it is.
  std::vector<LayoutGroup*> open;
  auto apply = [](LayoutGroup* g) {
    if (g->IsActiveAndEnabled()) g->Apply();
  };
  for (LayoutGroup* g : scene.FindComponents<LayoutGroup>()) {
    const Object& o = g->GetObject();
    if (o.IsDestroying() || o.GetComponent<LayoutGroup>() != g) continue;  // one group an object
    // Being in tree order, a group outside the last open one means that one's subtree is finished.
    // With B inside A and C beside B, reaching C applies B; the end applies C, then A.
    while (!open.empty() && !WithinOrSelf(&o, open.back()->GetObject())) {
      apply(open.back());
      open.pop_back();
    }
    open.push_back(g);
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) apply(*it);
}

void UI::EnsureInput(Scene& scene) { scene.Service<UIInput>(); }

void UIInput::LateUpdate() { UI::ApplyLayout(scene_); }

void UIInput::Update() {
  Input& in = scene_.GetInput();
  const Vec2 p = in.PointerPosition();
  Graphic* hit = UI::ElementAt(scene_, p);
  // Searches upwards so that a label inside a button counts as the button. A graphic with no
  // button above it still blocks the buttons behind it.
  UIButton* under = hit ? hit->GetObject().GetComponentInParent<UIButton>() : nullptr;
  if (under && !under->IsActiveAndEnabled()) under = nullptr;

  for (UIButton* b : scene_.FindComponents<UIButton>()) b->hovered_ = (b == under);

  // Down is handled before up, so a press and release within one frame still clicks.
  if (in.GetPointerDown()) {
    pressed_ = (under && under->Interactable()) ? Ref<UIButton>(under) : Ref<UIButton>();
    if (UIButton* b = pressed_.Get()) b->held_ = true;
  }
  if (in.GetPointerUp()) {
    UIButton* b = pressed_.Get();
    // Cleared before Press runs the click handlers, which may destroy the button; nothing touches
    // it afterwards.
    pressed_.Reset();
    if (b) {
      b->held_ = false;
      if (b == under) b->Press();
    }
  }
}

}  // namespace eng
