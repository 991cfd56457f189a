#pragma once
// Scene objects, their transforms and their components.
// The scene drives every lifecycle hook; components only override the hooks they need.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Object;
class Scene;
class Component;
struct Time;

// 2D affine map (column-major 2x2 plus translation).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine operator*(const Affine& o) const;  // this after o
  Affine Inverse() const;
  static Affine TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& GetObject() const { return owner_; }
  Transform* Parent() const;
  int ChildCount() const;
  // Null (and a failed QV_ASSERT) for an index outside 0 .. ChildCount() - 1.
  Transform* GetChild(int index) const;
  // Direct child by name, or a "/"-separated path of names below this transform; null when any segment is missing.
  // With missing, the first segment not found is written there.
  Transform* Find(std::string_view path, std::string_view* missing = nullptr) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalEulerAngles() const { return localEuler_; }  // degrees; z is the 2D rotation
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float RotationZ() const;  // world rotation in degrees
  void SetRotationZ(float worldDegrees);
  Vec3 EulerAngles() const { return {localEuler_.x, localEuler_.y, RotationZ()}; }
  Vec3 LossyScale() const;

  Affine LocalMatrix() const;
  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

  // A transform lives and dies with its object: a Ref to it reads null once the object is gone.
  std::weak_ptr<const void> Token() const;

 private:
  Object& owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

// Transform::Find that says which segment is missing: logs "Transform path <segment> not found" and
// returns null (also for a null transform).
Transform* SearchTransform(Transform* transform, std::string_view path);

// Base of every behaviour. Hooks are private: only the scene calls them, in this order:
// Awake once when the object is first active; OnEnable/OnDisable as the component becomes live;
// Start once before its first Update; Update and LateUpdate every frame while live; OnDestroy once at removal.
class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

 private:
  friend class Object;
  friend class Scene;
  // Called once, when the object is first active (after its template is fully built).
  virtual void Awake() {}
  // Called whenever the component becomes live (enabled on an active object).
  virtual void OnEnable() {}
  // Called whenever it stops being live, including just before OnDestroy.
  virtual void OnDisable() {}
  // Called once, at the start of the first frame in which the component is live.
  virtual void Start() {}
  // Called every frame while live.
  virtual void Update() {}
  // Called every frame after every Update, tween and routine of the frame.
  virtual void LateUpdate() {}
  // Called once when the component or its object is removed at the end of the frame.
  virtual void OnDestroy() {}
  // Called when the camera's screen changed size (a resized window, fullscreen), before the frame's
  // Update, on every started component, shown or not: what was laid out for the old size is laid out
  // again.
  virtual void OnScreenChanged() {}

  void SetLive(bool live);

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroying_ = false;
  bool unlisted_ = false;    // being taken out of the scene's kind lists
  std::uint64_t kinds_ = 0;  // bit k: listed under the scene's kind k
  std::uint64_t seq_ = 0;    // order of addition in the scene
};

class Object : public Tracked {
 public:
  Object(Scene& scene, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& GetScene() const { return scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  int Layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  Object* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RefreshLive();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool building_ = false;  // inside a template builder: hooks wait until it returns
  std::uint32_t treeOrder_ = 0;  // depth-first position, as the scene last numbered it
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

inline std::weak_ptr<const void> Transform::Token() const { return owner_.Token(); }

}  // namespace eng
