/*
 * Owns the object tree and runs its frame: it builds objects from templates, wakes and starts
 * components, updates them, drives coroutines and destroys what was marked. Step does the frame's
 * work in a fixed order and EndFrame closes it. Destroy only marks and queues; Flush later runs
 * the hooks and frees the memory, which lets the frame loops hold raw pointers. The start and
 * destroy queues hold Refs, so an entry whose target has gone is skipped. Lookups by kind use
 * cached lists that List and Unlist keep current.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Assert.h"
#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace eng {

// One running routine and its current wait. The entry owns the whole chain of nested coroutines,
// because destroying the top frame destroys its child in turn, so top must not be destroyed
// elsewhere.
struct Scene::RoutineEntry {
  RoutineId id = 0;
  Ref<Component> owner;
  Routine::Handle top;
  double clockScaled = 0, clockReal = 0;  // when the current wait began (exact, not frame-rounded)
  double due = 0;
  int waitFrame = 0;
  bool finished = false;

  ~RoutineEntry() {
    if (top) top.destroy();
  }
  Routine::Handle Deepest() const {
    Routine::Handle h = top;
    while (h.promise().child) h = h.promise().child;
    return h;
  }
};

Scene::Scene(SceneConfig config)
    : random_(config.seed),
      resources_(config.resources),
      headless_(config.headless),
      recordSounds_(config.recordSounds) {
  camera_.SetScreen(config.screen);
  laidOut_ = config.screen;
}

Scene::~Scene() {
  // Coroutine frames go first, while the components their locals may point at still exist.
  routines_.clear();
  // Destroy hooks still run, so subscribers can unsubscribe from each other.
  for (auto& r : roots_) MarkDestroying(*r);
  for (auto& r : roots_) pendingDestroy_.push_back(Ref<Object>(r.get()));
  Flush();
  // Services outlast Flush because OnDestroy hooks may still use them.
  services_.clear();
}

// ---- objects ----

void Scene::Adopt(std::unique_ptr<Object> obj, Object* parent) {
  obj->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
}

std::unique_ptr<Object> Scene::Detach(Object& obj) {
  auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &obj) {
      auto owned = std::move(*it);
      list.erase(it);
      obj.parent_ = nullptr;
      return owned;
    }
  }
  QV_ASSERT(false, "Scene::Detach: object not found under its parent");
  return nullptr;
}

Object& Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *obj;
  Adopt(std::move(obj), parent ? &parent->GetObject() : nullptr);
  return ref;
}

Object* Scene::Instantiate(std::string_view templateName, Vec3 position, Vec3 euler, Transform* parent,
                           bool worldPosition) {
  const Templates::Builder* builder = Templates::Find(templateName);
  QV_FAIL_IF(!builder, nullptr, "Missing object template \"" + std::string(templateName) + "\"");
  Object& root = CreateObject(std::string(templateName), parent);
  // A builder may itself call Instantiate. The depth makes the outermost call wake the whole
  // batch, after every nested object has its place.
  ++buildDepth_;
  built_.push_back(Ref<Object>(&root));
  try {
    (*builder)(root);
  } catch (...) {
    // Without this a throwing builder would leave the depth above zero, and later instances would
    // not wake.
    --buildDepth_;
    throw;
  }
  if (worldPosition) root.GetTransform().SetPosition(position);
  else root.GetTransform().SetLocalPosition(position);
  Vec3 e = root.GetTransform().LocalEulerAngles();
  // A zero euler keeps the rotation the template set, so it cannot be used to reset one.
  if (euler != Vec3{}) e = euler;
  root.GetTransform().SetLocalEulerAngles(e);
  if (--buildDepth_ == 0) {
    auto batch = std::move(built_);
    built_.clear();
    for (auto& b : batch)
      if (Object* o = b.Get(); o && !o->destroying_) RunAwake(*o);
  }
  return &root;
}

void Scene::RunAwake(Object& obj) {
  if (obj.destroying_ || !obj.ActiveInHierarchy()) return;
  // By index, because Awake may add components and reallocate the vector. The awoken_ flag is set
  // before the call, so a nested RunAwake does not wake the component twice.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Checked afresh: Awake may have disabled, deactivated or destroyed its own component or
    // object.
    if (c->enabled_ && !c->live_ && !c->destroying_ && !obj.destroying_ && obj.ActiveInHierarchy()) c->SetLive(true);
  }
  for (size_t i = 0; i < obj.children_.size(); ++i) RunAwake(*obj.children_[i]);
}

void Scene::MarkDestroying(Object& obj) {
  obj.destroying_ = true;
  for (auto& c : obj.components_) {
    c->destroying_ = true;
    StopRoutines(*c);
  }
  for (auto& ch : obj.children_) MarkDestroying(*ch);
}

void Scene::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  MarkDestroying(*object);
  pendingDestroy_.push_back(Ref<Object>(object));
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  StopRoutines(*component);
  pendingComponentDestroy_.push_back(Ref<Component>(component));
}

void Scene::DestroyNow(Object& obj) {
  // Hooks first, for the whole subtree, while every object is still in place.
  std::vector<Object*> subtree{&obj};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (auto& ch : subtree[i]->children_) subtree.push_back(ch.get());
  for (Object* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) c->SetLive(false);
      if (c->awoken_) c->OnDestroy();
    }
  }
  std::vector<Component*> gone;
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      // Every Ref to these objects and components turns null before any of them is freed, so no
      // destructor can reach a deleted neighbour through one.
      c->Expire();
      gone.push_back(c.get());
    }
    o->Expire();
  }
  // The kind lists hold raw pointers and must drop these before the memory goes.
  Unlist(gone);
  auto owned = Detach(obj);
  owned.reset();
}

void Scene::Flush() {
  // Hooks may destroy more, so rounds repeat until both queues are empty; the limit of 1000 bounds
  // a chain that never ends.
  for (int guard = 0; guard < 1000 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++guard) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->live_) c->SetLive(false);
      if (c->awoken_) c->OnDestroy();
      c->Expire();
      Unlist({c});
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objs)
      if (Object* o = ref.Get()) DestroyNow(*o);
  }
}

Object* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->destroying_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Transform* t = r->transform_.Find(path.substr(slash + 1))) return &t->GetObject();
  }
  return nullptr;
}

std::vector<Object*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  std::vector<Object*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroying_ || !o->activeSelf_) continue;
    if (o->tag_ == tag) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

Object* Scene::FindObjectWithTag(std::string_view tag) const {
  auto all = FindObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---- components by kind ----

const std::vector<Component*>& Scene::KindMembers(std::type_index type, bool (*is)(const Component*)) const {
  // The result is the live list, not a copy: adding or removing a component of this kind while
  // looping over it changes it.
  Kind* kind = nullptr;
  for (Kind& k : kinds_)
    if (k.type == type) {
      kind = &k;
      break;
    }
  if (!kind) {
    static const std::vector<Component*> none;
    if (!QV_ASSERT(kinds_.size() < kMaxKinds, "Scene: too many component kinds looked up")) return none;
    // The bit is the kind's index in kinds_, so entries there must not be removed or reordered:
    // the masks stored in components would then name other lists.
    const std::uint64_t bit = std::uint64_t{1} << kinds_.size();
    kind = &kinds_.emplace_back(Kind{type, is, {}, orderVersion_});
    // The first time: one walk in tree order; from now on additions and removals keep the list.
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      for (auto& c : o->components_)
        if (is(c.get())) {
          kind->members.push_back(c.get());
          c->kinds_ |= bit;
        }
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return kind->members;
  }
  if (kind->sortedAt != orderVersion_) {
    if (numberedAt_ != orderVersion_) {
      std::uint32_t n = 0;
      std::vector<Object*> stack;
      for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->treeOrder_ = n++;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
      }
      numberedAt_ = orderVersion_;
    }
    std::sort(kind->members.begin(), kind->members.end(), [](const Component* a, const Component* b) {
      if (a->object_->treeOrder_ != b->object_->treeOrder_) return a->object_->treeOrder_ < b->object_->treeOrder_;
      return a->seq_ < b->seq_;
    });
    kind->sortedAt = orderVersion_;
  }
  return kind->members;
}

void Scene::List(Component& c) {
  c.seq_ = ++nextComponent_;
  for (std::size_t k = 0; k < kinds_.size(); ++k)
    if (kinds_[k].is(&c)) {
      // Appended at the end, perhaps out of tree order; OrderChanged makes the next lookup sort. A
      // kind not yet looked up finds the component in its first walk.
      kinds_[k].members.push_back(&c);
      c.kinds_ |= std::uint64_t{1} << k;
      OrderChanged();
    }
}

void Scene::Unlist(const std::vector<Component*>& gone) {
  std::uint64_t kinds = 0;
  for (Component* c : gone) {
    // The combined mask selects the lists to sweep: 0b101 touches lists 0 and 2 only. Marking the
    // whole batch first lets one pass per list remove them all, and as removal keeps the order no
    // new sort is needed.
    kinds |= c->kinds_;
    c->unlisted_ = true;
  }
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    if (!(kinds >> k & 1)) continue;
    auto& m = kinds_[k].members;
    m.erase(std::remove_if(m.begin(), m.end(), [](const Component* c) { return c->unlisted_; }), m.end());
  }
}

// ---- frame ----

void Scene::CollectLive(Object& obj, std::vector<Component*>& out) {
  if (obj.destroying_ || !obj.activeSelf_) return;
  for (auto& c : obj.components_)
    if (c->live_ && !c->destroying_) out.push_back(c.get());
  for (auto& ch : obj.children_) CollectLive(*ch, out);
}

void Scene::NoticeScreenChange() {
  const Screen& now = camera_.GetScreen();
  if (!layoutRequested_ && now.width == laidOut_.width && now.height == laidOut_.height &&
      now.safeArea == laidOut_.safeArea)
    return;
  // Recorded before the callbacks, so a layout requested by one of them is kept for the next
  // frame.
  laidOut_ = now;
  layoutRequested_ = false;
  std::vector<Component*> all;
  auto collect = [&all](auto& self, Object& obj) -> void {
    if (obj.destroying_) return;
    for (auto& c : obj.components_)
      if (c->started_ && !c->destroying_) all.push_back(c.get());
    for (auto& ch : obj.children_) self(self, *ch);
  };
  for (size_t i = 0; i < roots_.size(); ++i) collect(collect, *roots_[i]);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  // One layout may destroy or create objects; what is gone by its turn is skipped.
  for (auto& ref : refs)
    if (Component* c = ref.Get(); c && !c->destroying_) c->OnScreenChanged();
}

void Scene::MissingService(const char* type) {
  const std::string message = std::string("Scene service not provided: ") + type;
  QV_ASSERT(false, message);
  throw std::logic_error(message);
}

void Scene::SortServices() {
  std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                   [](SceneService* a, SceneService* b) { return a->Order() < b->Order(); });
}

void Scene::Step(float unscaledDelta) {
  time_.unscaledDeltaTime = unscaledDelta;
  // A timeScale of 0 freezes time and the waits counted on it, while the unscaled clock and
  // real-time waits go on.
  time_.deltaTime = unscaledDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDelta;
  time_.realtimeSinceStartup = time_.unscaledTime;
  ++time_.frameCount;

  resources_.Deliver();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FrameStart();

  // A Start may queue further components; they start in this same frame, up to 100 rounds, and the
  // rest wait for the next. One that is not live at its turn leaves the queue unstarted.
  for (int guard = 0; guard < 100 && !pendingStart_.empty(); ++guard) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_ || !c->live_ || c->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }

  NoticeScreenChange();

  // A snapshot, as Update may change the tree. Its raw pointers stay valid only because Destroy
  // defers the freeing, so Flush must not run inside these loops.
  std::vector<Component*> live;
  for (size_t i = 0; i < roots_.size(); ++i) CollectLive(*roots_[i], live);
  for (Component* c : live)
    if (c->live_ && !c->destroying_ && c->started_) c->Update();

  StepRoutines(false);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->Update();

  live.clear();
  for (size_t i = 0; i < roots_.size(); ++i) CollectLive(*roots_[i], live);
  for (Component* c : live)
    if (c->live_ && !c->destroying_ && c->started_) c->LateUpdate();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->LateUpdate();
}

void Scene::EndFrame() {
  StepRoutines(true);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndOfFrame();
  Flush();
  input_.BeginFrame();
}

void Scene::RunSeconds(double seconds, float unscaledDelta) {
  // The small margin keeps rounding in the summed time from costing an extra frame: 1 second at
  // 0.25 runs four. The delta must be above zero or the clock never reaches the end.
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Frame(unscaledDelta);
}

// ---- routines ----

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return 0;
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutine_++;
  e->owner = Ref<Component>(&owner);
  e->top = h;
  e->clockScaled = time_.time;
  e->clockReal = time_.unscaledTime;
  // The entry is heap-allocated, so this reference survives routines_ growing when the body starts
  // other routines.
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  if (owner.destroying_ || !owner.object_->ActiveInHierarchy()) {
    ref.finished = true;
    return ref.id;
  }
  ref.finished = !Resume(ref);
  return ref.id;
}

// Runs the routine until it waits again or ends; false when it has ended.
bool Scene::Resume(RoutineEntry& e) {
  for (int guard = 0; guard < 100000; ++guard) {
    Routine::Handle h = e.Deepest();
    h.resume();
    // An error in a nested routine ends the whole chain; it is thrown to the caller of Resume, not
    // into the awaiting routine.
    if (auto err = h.promise().error) {
      e.finished = true;
      std::rethrow_exception(err);
    }
    if (h.done()) {
      if (h == e.top) return false;
      Routine::Handle parent = e.top;
      while (parent.promise().child != h) parent = parent.promise().child;
      // The final suspend keeps a finished frame allocated, so it is freed by hand, and the handle
      // is cleared so that Deepest gives the parent next.
      parent.promise().child.destroy();
      parent.promise().child = {};
      continue;  // the awaiting routine goes on at once
    }
    if (h.promise().child) continue;  // just awaited a nested routine: start it now
    const Wait& w = h.promise().wait;
    e.waitFrame = time_.frameCount;
    if (w.kind == Wait::Kind::Seconds) e.due = e.clockScaled + w.seconds;
    else if (w.kind == Wait::Kind::RealSeconds) e.due = e.clockReal + w.seconds;
    return true;
  }
  // A routine that neither waits nor ends would spin the frame forever: it is ended instead.
  QV_ASSERT(false, "Routine never waits");
  return false;
}

void Scene::StepRoutines(bool endOfFrame) {
  constexpr double kEps = 1e-9;
  // Routines started during the loop have already run to their first wait and are left for the
  // next call.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    for (int again = 0; again < 10000 && !e.finished; ++again) {
      Component* owner = e.owner.Get();
      if (!owner || owner->destroying_ || !owner->object_->ActiveInHierarchy()) {
        e.finished = true;
        break;
      }
      const Wait& w = e.Deepest().promise().wait;
      bool ready = false;
      switch (w.kind) {
        case Wait::Kind::NextFrame: ready = !endOfFrame && time_.frameCount > e.waitFrame; break;
        case Wait::Kind::EndOfFrame: ready = endOfFrame; break;
        case Wait::Kind::Seconds: ready = !endOfFrame && time_.time + kEps >= e.due; break;
        case Wait::Kind::RealSeconds: ready = !endOfFrame && time_.unscaledTime + kEps >= e.due; break;
        case Wait::Kind::Until: ready = !endOfFrame && time_.frameCount > e.waitFrame && (!w.until || w.until()); break;
      }
      if (!ready) break;
      // Copied because w lives in the coroutine's promise, which Resume may overwrite or free.
      const Wait::Kind kind = w.kind;
      // Counting from the due time keeps waits exact. With 0.02 s waits, one due at 1.00 and a
      // frame at 1.05, the waits due at 1.00, 1.02 and 1.04 all end in this frame and the one due
      // at 1.06 stays.
      e.clockScaled = kind == Wait::Kind::Seconds ? e.due : time_.time;
      e.clockReal = kind == Wait::Kind::RealSeconds ? e.due : time_.unscaledTime;
      e.finished = !Resume(e);
      // Only a timed wait that is already due may run again in the same frame.
      const Wait::Kind next = e.finished ? kind : e.Deepest().promise().wait.kind;
      // An end-of-frame wait would otherwise be ready again at once, and the routine would loop
      // within this frame.
      if (next != Wait::Kind::Seconds && next != Wait::Kind::RealSeconds) break;
    }
  }
  // Coroutines are freed here rather than in StopRoutine, which may be called from the very one it
  // names; a running coroutine must not be destroyed.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return e->finished; }),
                  routines_.end());
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) e->finished = true;
}

void Scene::StopRoutines(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner.Get() == &owner) e->finished = true;
}

bool Scene::IsRunning(RoutineId id) const {
  for (auto& e : routines_)
    if (e->id == id) return !e->finished;
  return false;
}

void Scene::OnObjectDeactivated(Object& obj) {
  // StepRoutines would end these too, but only if the object were still inactive when it next
  // looks.
  for (auto& c : obj.components_) StopRoutines(*c);
}

namespace {
// fn is taken by value because the coroutine frame outlives the call that creates it.
Routine DelayedCall(double seconds, bool realtime, std::function<void()> fn) {
  co_await (realtime ? WaitForSecondsRealtime(seconds) : WaitForSeconds(seconds));
  fn();
}
}  // namespace

RoutineId Scene::After(Component& owner, double seconds, std::function<void()> fn, bool realtime) {
  // Even with zero seconds fn runs from a later StepRoutines, not inside this call, and not at all
  // if the owner is inactive now or by then.
  return StartRoutine(owner, DelayedCall(seconds, realtime, std::move(fn)));
}

}  // namespace eng
