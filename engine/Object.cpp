/*
 * Implements the object tree, its transforms and the switching of components between live and not
 * live. Transforms store local values only, and world values are worked out on each call by
 * walking up the parents. Each object owns its children and components, so moving a branch passes
 * its ownership through the scene. Changes of activity reach the hooks through SetLive, which acts
 * only when the state really differs.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

// The result applies o first, so o's translation also passes through this matrix: a scale of 2
// with tx 1, after a move of 3, gives tx 2 * 3 + 1 = 7.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  Affine r;
  // A zero scale on either axis has no inverse; the all-zero map sends every point to the origin
  // instead of dividing by zero.
  if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
  const float inv = 1.0f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Uses the inverted 2x2 part, so it must come after the four lines above.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 1), the point (1, 0)
// becomes (2, 0), then (0, 2), before t is added.
Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
  const float rad = degrees * kDeg2Rad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  return Affine{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// ---- Transform ----

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (!QV_ASSERT(index >= 0 && index < ChildCount(), "Transform child index out of range")) return nullptr;
  return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path, std::string_view* missing) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "a//b" works as "a/b", and an empty path yields this
    // transform itself.
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (auto& ch : cur->owner_.children_) {
      // Inactive children are found too, but not those being destroyed; among equal names the
      // first in sibling order wins.
      if (ch->name_ == name && !ch->destroying_) {
        next = &ch->transform_;
        break;
      }
    }
    if (!next) {
      // This is a view into the caller's path, valid only as long as that text.
      if (missing) *missing = name;
      return nullptr;
    }
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* SearchTransform(Transform* transform, std::string_view path) {
  if (!transform) return nullptr;
  std::string_view missing;
  Transform* found = transform->Find(path, &missing);
  if (!found) log::Info("<color=green><b>Transform path " + std::string(missing) + " not found</b></color>");
  return found;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  Object* newParent = parent ? &parent->owner_ : nullptr;
  if (newParent == owner_.parent_) return;
  // Walking up from the new parent catches both the object itself and its descendants, either of
  // which would close the tree into a loop.
  for (Object* p = newParent; p; p = p->parent_)
    if (!QV_ASSERT(p != &owner_, "Transform::SetParent would make a cycle")) return;
  // World values depend on the present ancestors, so they are read before the object is detached.
  const Vec3 worldPos = Position();
  const float worldRot = RotationZ();
  const Vec3 worldScale = LossyScale();
  Scene& scene = owner_.scene_;
  auto self = scene.Detach(owner_);
  if (!self) return;
  scene.Adopt(std::move(self), newParent);
  scene.OrderChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // Local scale is world scale over parent scale: 2 under a parent of 4 becomes 0.5. With a
    // parent scale of 0 no quotient exists, and the world value is kept.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  // The new ancestors may be active where the old ones were not, or the reverse.
  owner_.RefreshLive();
}

int Transform::GetSiblingIndex() const {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_.roots_;
  const int cur = GetSiblingIndex();
  if (cur < 0) return;
  // The index means the place after the move, since the item is erased before it is inserted:
  // moving a to 2 in a, b, c gives b, c, a.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto item = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(item));
  owner_.scene_.OrderChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Affine Transform::LocalMatrix() const {
  return Affine::TRS(localPosition_.XY(), localEuler_.z, {localScale_.x, localScale_.y});
}

Affine Transform::LocalToWorld() const {
  Affine m = LocalMatrix();
  // Each parent multiplies from the left, so a point passes through the nearest transform first
  // and the root last.
  for (Object* p = owner_.parent_; p; p = p->parent_) m = p->transform_.LocalMatrix() * m;
  return m;
}

Vec3 Transform::Position() const {
  // Depth is a plain sum of local z values; parents' scale and rotation affect only x and y.
  // SetPosition relies on the same rule.
  float z = localPosition_.z;
  for (Object* p = owner_.parent_; p; p = p->parent_) z += p->transform_.localPosition_.z;
  if (!owner_.parent_) return localPosition_;
  const Vec2 w = owner_.parent_->transform_.LocalToWorld().Apply(localPosition_.XY());
  return {w.x, w.y, z};
}

void Transform::SetPosition(Vec3 world) {
  if (!owner_.parent_) {
    localPosition_ = world;
    return;
  }
  const Transform& pt = owner_.parent_->transform_;
  const Vec2 l = pt.WorldToLocal().Apply(world.XY());
  localPosition_ = {l.x, l.y, world.z - pt.Position().z};
}

// Angles are added without wrapping: 350 under a parent at 20 reads as 370.
float Transform::RotationZ() const {
  float r = localEuler_.z;
  for (Object* p = owner_.parent_; p; p = p->parent_) r += p->transform_.localEuler_.z;
  return r;
}

void Transform::SetRotationZ(float worldDegrees) {
  const float parentRot = owner_.parent_ ? owner_.parent_->transform_.RotationZ() : 0.0f;
  localEuler_.z = worldDegrees - parentRot;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Object* p = owner_.parent_; p; p = p->parent_) s = Vec3::Scale(s, p->transform_.localScale_);
  return s;
}

// ---- Component ----

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }
const Time& Component::GetTime() const { return object_->GetScene().GetTime(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake only the flag is stored, and Attach reads it once Awake has run.
  if (awoken_ && !destroying_) SetLive(on && object_->ActiveInHierarchy() && !object_->destroying_);
}

bool Component::IsActiveAndEnabled() const { return live_; }

void Component::SetLive(bool live) {
  if (live == live_) return;
  // Set before the hook runs, so a hook asking IsActiveAndEnabled sees the new state, and a
  // repeated call with the same value returns early.
  live_ = live;
  if (live) {
    OnEnable();
    // Start does not run here; the scene's list holds the component for later, unless it has
    // already started.
    if (!started_) object_->scene_.pendingStart_.push_back(Ref<Component>(this));
  } else {
    OnDisable();
  }
}

// ---- Object ----

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}
Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshLive();
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* comp = c.get();
  // The hooks and the component's accessors reach the scene through this pointer, so it is set
  // before anything else runs.
  comp->object_ = this;
  components_.push_back(std::move(c));
  scene_.List(*comp);
  if (scene_.buildDepth_ > 0 || destroying_) return;  // hooks run once the template is complete
  if (ActiveInHierarchy()) {
    comp->awoken_ = true;
    comp->Awake();
    // Awake may disable or destroy the component or deactivate the object, so every condition is
    // checked again.
    if (comp->enabled_ && !comp->destroying_ && ActiveInHierarchy()) comp->SetLive(true);
  }
}

void Object::RefreshLive() {
  if (destroying_ || scene_.buildDepth_ > 0) return;
  const bool active = ActiveInHierarchy();
  if (active) {
    scene_.RunAwake(*this);
  } else {
    // Indexing with a fresh size each turn tolerates an OnDisable that adds components, which
    // could invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->live_) c->SetLive(false);
    }
    scene_.OnObjectDeactivated(*this);
    // Every child works out its own state, so the change reaches the whole branch.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLive();
  }
}

}  // namespace eng
