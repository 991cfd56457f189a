#pragma once
// The scene: owns every object, drives the frame and holds the per-run engine services.
//
// One frame (Frame = Step + EndFrame):
//   async loads delivered -> Start of new components -> Update -> routines -> services' Update
//   (tweens) -> LateUpdate -> [drawing, by the application] -> end-of-frame routines -> deferred
//   destroys flushed (repeated while destroy hooks destroy more).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace eng {

// Per-scene engine facility (tween runner, renderer, audio...). Created on first use by Scene::Service<T>().
class SceneService {
 public:
  virtual ~SceneService() = default;
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
  virtual void FrameStart() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void EndOfFrame() {}
};

struct SceneConfig {
  std::uint64_t seed = 1;
  Screen screen{};
  std::filesystem::path resources = Resources::DefaultRoot();
  bool headless = true;
  // Whether the sound output keeps a record of every play (tests read it; a whole run would grow it
  // without end).
  bool recordSounds = true;
};

class Scene {
 public:
  explicit Scene(SceneConfig config = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects.
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a registered template under parent (or at the root). Null, with a log line, when the name is unknown.
  Object* Instantiate(std::string_view templateName, Vec3 position = {}, Vec3 euler = {}, Transform* parent = nullptr,
                      bool worldPosition = true);
  // Deferred to the end of the frame; from now on the object and its children get no calls.
  void Destroy(Object* object);
  void Destroy(Component* component);
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  Object* Find(std::string_view path) const;  // "/"-separated from the roots
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  Object* FindObjectWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent() const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Every component of that kind on an object active in the hierarchy, in tree order.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (Component* c : ComponentsOfKind<T>())
      if (!c->destroying_ && c->object_->ActiveInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Every component of that kind (the class and those derived from it) in the scene, inactive and
  // destroyed ones included until their objects go, in tree order: depth first, an object's
  // components in the order they were added, before its children's. The scene keeps the list from
  // the first time a kind is asked for, so the per-frame lookups never search the tree; it stays
  // valid until the next object or component is added, moved or removed.
  template <class T>
  const std::vector<Component*>& ComponentsOfKind() const {
    static_assert(std::is_base_of_v<Component, T>);
    return KindMembers(std::type_index(typeid(T)),
                       [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }

  // Clock and frame.
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s; }
  void Step(float unscaledDelta);
  void EndFrame();
  void Frame(float unscaledDelta = 1.0f / 60.0f) {
    Step(unscaledDelta);
    EndFrame();
  }
  // Runs n frames of 1/60 s (headless tests).
  void RunFrames(int n, float unscaledDelta = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Frame(unscaledDelta);
  }
  void RunSeconds(double seconds, float unscaledDelta = 1.0f / 60.0f);

  // Routines and timers. Bound to an owner component: stopped when its object is deactivated or destroyed.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  bool IsRunning(RoutineId id) const;
  // Calls fn once after the delay (scaled, or real seconds) unless the owner has died.
  RoutineId After(Component& owner, double seconds, std::function<void()> fn, bool realtime = false);

  // Engine facilities.
  Input& GetInput() { return input_; }
  Camera& GetCamera() { return camera_; }
  // Every started component lays itself out again at the next step, as after a change of the screen's
  // size (for what the layouts read besides the size, such as a larger text).
  void RequestLayout() { layoutRequested_ = true; }
  const Camera& GetCamera() const { return camera_; }
  Random& GetRandom() { return random_; }
  Resources& GetResources() { return resources_; }
  Paths& GetPaths() { return paths_; }
  bool Headless() const { return headless_; }
  bool RecordsSounds() const { return recordSounds_; }

  // Per-scene facilities by type. An engine facility (a SceneService) is created on first use. Any
  // other type is a game service owned elsewhere (a component of the main object, the saved state)
  // that its owner handed in with Provide; asking for one nobody provided is a programming error.
  template <class T>
  T& Service() {
    if constexpr (std::is_base_of_v<SceneService, T>) {
      auto key = std::type_index(typeid(T));
      auto it = services_.find(key);
      if (it == services_.end()) {
        auto svc = std::make_unique<T>(*this);
        T& ref = *svc;
        serviceOrder_.push_back(svc.get());
        services_.emplace(key, std::move(svc));
        SortServices();
        return ref;
      }
      return static_cast<T&>(*it->second);
    } else {
      T* found = FindService<T>();
      if (!found) MissingService(typeid(T).name());
      return *found;
    }
  }
  // Null when not created (engine facilities) or not provided (game services).
  template <class T>
  T* FindService() const {
    if constexpr (std::is_base_of_v<SceneService, T>) {
      auto it = services_.find(std::type_index(typeid(T)));
      return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    } else {
      auto it = provided_.find(std::type_index(typeid(T)));
      return it == provided_.end() ? nullptr : static_cast<T*>(it->second());
    }
  }
  // Hands in a game service: a fixed object, or a source asked on every use (for one that is made
  // on first use or replaced while the scene lives). Replaces an earlier one of the same type.
  template <class T>
  void Provide(T& service) {
    T* p = &service;
    provided_[std::type_index(typeid(T))] = [p]() -> void* { return p; };
  }
  template <class T>
  void Provide(std::function<T*()> source) {
    provided_[std::type_index(typeid(T))] = [source = std::move(source)]() -> void* { return source(); };
  }
  template <class T>
  void Withdraw() {
    provided_.erase(std::type_index(typeid(T)));
  }
  // Withdraws the service of that type when it is this one (a later provider keeps its place).
  template <class T>
  void Withdraw(const T& service) {
    auto it = provided_.find(std::type_index(typeid(T)));
    if (it != provided_.end() && it->second() == static_cast<const void*>(&service)) provided_.erase(it);
  }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  struct RoutineEntry;
  struct Kind {
    std::type_index type;
    bool (*is)(const Component*);
    std::vector<Component*> members;
    std::uint64_t sortedAt = 0;  // the value of orderVersion_ members were last sorted for
  };
  static constexpr std::size_t kMaxKinds = 64;  // one bit each in Component::kinds_

  const std::vector<Component*>& KindMembers(std::type_index type, bool (*is)(const Component*)) const;
  // A component added: listed under every kind it is of.
  void List(Component& c);
  // Components about to be freed: out of every list.
  void Unlist(const std::vector<Component*>& gone);
  // The tree order changed (a move, or a member added somewhere): lists are sorted on next use.
  void OrderChanged() { ++orderVersion_; }

  void Adopt(std::unique_ptr<Object> obj, Object* parent);
  std::unique_ptr<Object> Detach(Object& obj);
  void MarkDestroying(Object& obj);
  void Flush();
  void DestroyNow(Object& obj);
  void RunAwake(Object& obj);
  void CollectLive(Object& obj, std::vector<Component*>& out);
  // The screen changed size since the last layout: every started component hears of it.
  void NoticeScreenChange();
  void StepRoutines(bool endOfFrame);
  bool Resume(RoutineEntry& e);
  void OnObjectDeactivated(Object& obj);
  void SortServices();
  [[noreturn]] static void MissingService(const char* type);

  Time time_;
  Input input_;
  Camera camera_;
  Screen laidOut_;  // the screen the components last laid themselves out for
  bool layoutRequested_ = false;
  Random random_;
  Resources resources_;
  Paths paths_;
  bool headless_ = true;
  bool recordSounds_ = true;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutine_ = 1;
  std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
  std::vector<SceneService*> serviceOrder_;
  std::unordered_map<std::type_index, std::function<void*()>> provided_;
  int buildDepth_ = 0;
  std::vector<Ref<Object>> built_;
  mutable std::deque<Kind> kinds_;  // a deque: a list handed out stays put while kinds are added
  std::uint64_t orderVersion_ = 1;
  mutable std::uint64_t numberedAt_ = 0;  // objects' treeOrder_ is for this orderVersion_
  std::uint64_t nextComponent_ = 0;
};

}  // namespace eng
