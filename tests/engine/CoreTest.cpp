/*
 * Checks the engine's core: component lifecycle, events, routines, resource loading, the object
 * tree, random numbers and folder paths. The lifecycle tests use a component that writes each call
 * into a trace, which the test compares with the expected order. The fixture owns the scene and
 * the trace and connects the trace through a global pointer while a test runs. Time passes when a
 * test runs frames, and destroyed objects go at the end of a frame, so many checks are about what
 * holds before and after that point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Assert.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Templates.h"

namespace {

// Points at the trace of the running test and is null outside one. Components reach it without
// knowing the fixture.
std::vector<std::string>* gTrace = nullptr;

// Drops the note when no trace is set, so recorders may still be called after TearDown.
void Note(std::string s) {
  if (gTrace) gTrace->push_back(std::move(s));
}

// Writes "id:event" for each lifecycle call, so one trace shows the order between components as
// well as within one.
struct Recorder : eng::Component {
  std::string id;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  void Awake() override { Note(id + ":awake"); }
  void OnEnable() override { Note(id + ":enable"); }
  void Start() override { Note(id + ":start"); }
  void Update() override { Note(id + ":update"); }
  void LateUpdate() override { Note(id + ":late"); }
  void OnDisable() override { Note(id + ":disable"); }
  void OnDestroy() override { Note(id + ":destroy"); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &trace;
    eng::log::SetConsole(false);
  }
  // The scene is a member and is destroyed after this. With the pointer cleared, calls made while
  // it goes down are not recorded.
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
  eng::Scene scene;
};

TEST_F(CoreTest, LifecycleRunsInOrderAndDestroyIsDeferred) {
  eng::Templates::Register("RecorderTemplate", [](eng::Object& root) {
    root.AddComponent<Recorder>("a");
    // Awake waits for the whole template: the child must already exist when the root wakes.
    auto& child = root.GetScene().CreateObject("Child", &root.GetTransform());
    child.AddComponent<Recorder>("b");
  });
  eng::Object* obj = scene.Instantiate("RecorderTemplate");
  ASSERT_NE(obj, nullptr);
  // Each component is enabled right after its own Awake, the root's before the child's. Start is
  // missing because it waits for the first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  trace.clear();

  scene.Frame();
  // The phases run across the whole scene: every Start, then every Update, then every LateUpdate,
  // and not one object after the other.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
  trace.clear();

  // Three handles, to an object, a component and a child's transform, since each must notice on
  // its own that its target is gone.
  eng::Ref<eng::Object> handle(obj);
  eng::Ref<eng::Component> compHandle(obj->GetComponent<Recorder>());
  eng::Ref<eng::Transform> childTransform(obj->GetTransform().GetChild(0));
  ASSERT_TRUE(childTransform);
  scene.Destroy(obj);
  EXPECT_TRUE(handle);  // still there until the end of the frame
  // Step and EndFrame are called apart here, in place of Frame, to look at the moment between the
  // destroy request and the real removal.
  scene.Step(1.0f / 60);
  EXPECT_TRUE(trace.empty()) << "a destroyed object gets no further calls";
  scene.EndFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a:disable", "a:destroy", "b:disable", "b:destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(compHandle);
  EXPECT_FALSE(childTransform) << "a transform goes with its object";
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(CoreTest, DeactivationDisablesAndReactivationEnablesWithoutSecondAwake) {
  auto& obj = scene.CreateObject("Obj");
  obj.AddComponent<Recorder>("a");
  scene.Frame();
  trace.clear();
  obj.SetActive(false);
  scene.Frame();
  obj.SetActive(true);
  scene.Frame();
  // The frame spent inactive leaves no entry. After that the component is enabled and updated,
  // with neither Awake nor Start a second time.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:disable", "a:enable", "a:update", "a:late"}));
}

TEST_F(CoreTest, EventListenersMayRemoveThemselvesAndOthersDuringDispatch) {
  eng::Event<int> ev;
  std::vector<std::string> calls;
  eng::Connection self, other, late;
  // This listener goes on using its captures after it has disconnected itself, so the event has to
  // keep it alive until the call returns.
  self = ev.Add([&](int v) {
    calls.push_back("self" + std::to_string(v));
    self.Disconnect();
    other.Disconnect();  // removed before its turn: must not be called
    late = ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  other = ev.Add([&](int v) { calls.push_back("other" + std::to_string(v)); });
  auto keep = ev.Add([&](int v) { calls.push_back("keep" + std::to_string(v)); });
  ev.Invoke(1);
  // A listener added during a dispatch waits for the next one, so "late1" must not appear.
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "keep1"}));
  calls.clear();
  ev.Invoke(2);
  // The new listener comes after the one that stayed: calls follow the order in which listeners
  // were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"keep2", "late2"}));
  keep.Disconnect();
  late.Disconnect();
  EXPECT_FALSE(ev.HasSubscribers());
}

TEST_F(CoreTest, ConnectionOutlivingItsEventIsHarmless) {
  eng::Connection c;
  {
    eng::Event<> ev;
    c = ev.Add([] {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  // The event is already gone, so this must do nothing rather than reach into it.
  c.Disconnect();
}

// Does nothing itself. A routine belongs to a component, and this gives it an owner.
struct Host : eng::Component {};

// The pointers are copied into the coroutine and used after each wait, so what they point at must
// outlive the last resume.
eng::Routine Ticker(std::vector<double>* stamps, const eng::Time* time, bool realtime) {
  for (int i = 0; i < 3; ++i) {
    co_await (realtime ? eng::WaitForSecondsRealtime(0.25) : eng::WaitForSeconds(0.25));
    // Stamps are in real time even for scaled waits, which lets the caller see how game speed
    // stretched or shortened them.
    stamps->push_back(time->unscaledTime);
  }
}

TEST_F(CoreTest, RoutinesWaitInScaledOrRealTime) {
  struct Case {
    float timeScale;
    bool realtime;
    size_t expectedAfterOneSecond;
  };
  // Three waits of 0.25 s fit into the one second of frames below. At scale 0 game time stands
  // still, so scaled waits never end while real ones do.
  for (const Case& c : {Case{0, false, 0}, Case{0, true, 3}, Case{2, false, 3}, Case{2, true, 3}, Case{1, false, 3}}) {
    eng::Scene s;
    auto& host = s.CreateObject("Host").AddComponent<Host>();
    s.SetTimeScale(c.timeScale);
    std::vector<double> stamps;
    s.StartRoutine(host, Ticker(&stamps, &s.GetTime(), c.realtime));
    s.RunFrames(60);
    EXPECT_EQ(stamps.size(), c.expectedAfterOneSecond) << "scale " << c.timeScale << " realtime " << c.realtime;
    if (c.timeScale == 2 && !c.realtime) {
      ASSERT_EQ(stamps.size(), 3u);
      EXPECT_NEAR(stamps[2], 0.375, 1.0 / 60);  // 0.75 s of game time at double speed
    }
  }
}

TEST_F(CoreTest, TimedWaitsDoNotDrift) {
  auto& host = scene.CreateObject("Host").AddComponent<Host>();
  std::vector<int> frames;
  // The scene and the list are parameters because a coroutine keeps copies of those. Captures
  // would stay in the lambda object, which the routine does not keep alive.
  auto routine = [](eng::Scene* s, std::vector<int>* out) -> eng::Routine {
    for (int i = 0; i < 7; ++i) {
      co_await eng::WaitForSeconds(0.14);
      out->push_back(s->GetTime().frameCount);
    }
  };
  scene.StartRoutine(host, routine(&scene, &frames));
  // Enough even for waits rounded up one by one: 0.14 s is 8.4 frames, so seven waits of 9 would
  // end at frame 63. Drift then shows as a wrong last frame and not as a missing entry.
  scene.RunFrames(70);
  ASSERT_EQ(frames.size(), 7u);
  // 0.98 s at 60 frames per second is 58.8 frames, so the last wait ends at frame 59.
  EXPECT_EQ(frames.back(), 59);  // 0.98 s, not 7 rounded-up steps
}

TEST_F(CoreTest, RoutineStopsWhenOwnerIsDestroyed) {
  auto& obj = scene.CreateObject("Host");
  auto& host = obj.AddComponent<Host>();
  int ticks = 0;
  auto routine = [](int* t) -> eng::Routine {
    for (;;) {
      ++*t;
      co_await eng::NextFrame();
    }
  };
  eng::RoutineId id = scene.StartRoutine(host, routine(&ticks));
  scene.RunFrames(3);
  // StartRoutine runs the body up to its first wait, which is one tick, and each of the three
  // frames adds another.
  EXPECT_EQ(ticks, 4);
  scene.Destroy(&obj);
  scene.RunFrames(3);
  // The routine does not resume even in the frame at whose end its owner is removed.
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(scene.IsRunning(id));
}

TEST_F(CoreTest, AsyncLoadCompletesOnALaterFrame) {
  auto dir = std::filesystem::temp_directory_path() / "qv_core_res";
  std::filesystem::create_directories(dir / "Data");
  { std::ofstream(dir / "Data" / "1") << "hello"; }
  eng::Resources res(dir);
  std::string got;
  int frameSeen = -1;
  int frame = 0;
  // The result is passed by reference, so the callback copies the data out. It also notes the
  // frame, to show when it was called.
  res.LoadAsync("Data/1", [&](const eng::LoadResult& r) {
    got = r.data;
    frameSeen = frame;
  });
  EXPECT_TRUE(got.empty()) << "never inside the request";
  frame = 1;
  // Callbacks run from Deliver, and a single call has to be enough to hand over the finished load.
  res.Deliver();
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(frameSeen, 1);

  eng::LoadResult missing = res.Load("Data/2");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(res.Load("../etc/passwd").ok) << "paths may not leave the resources folder";
  std::filesystem::remove_all(dir);
}

TEST_F(CoreTest, PathLookupFailsOnAMissingSegment) {
  auto& root = scene.CreateObject("Root");
  auto& a = scene.CreateObject("A", &root.GetTransform());
  auto& b = scene.CreateObject("B", &a.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("A/X/B"), nullptr);
  // B exists but has no child C: a path that matches in part gives null and not the last object
  // found.
  EXPECT_EQ(root.GetTransform().Find("A/B/C"), nullptr);
  // A path given to the scene begins with the name of a root, while one given to a transform
  // begins below it.
  EXPECT_EQ(scene.Find("Root/A/B"), &b);
  EXPECT_EQ(scene.Find("Nope/A"), nullptr);
}

TEST_F(CoreTest, ChildrenByIndexWithinTheCountAndNoneOutside) {
  auto& root = scene.CreateObject("Root");
  auto& a = scene.CreateObject("A", &root.GetTransform());
  auto& b = scene.CreateObject("B", &root.GetTransform());
  eng::Transform& t = root.GetTransform();
  EXPECT_EQ(t.GetChild(0), &a.GetTransform());
  EXPECT_EQ(t.GetChild(1), &b.GetTransform());
  // The nearest indices outside on both sides, as there are two children.
  for (int index : {-1, 2}) {
    // Where asserts abort, the bad index must end the process with this message. Otherwise the
    // call returns null.
    if (eng::AssertsAbort()) {
      EXPECT_DEATH(t.GetChild(index), "Transform child index out of range");
    } else {
      EXPECT_EQ(t.GetChild(index), nullptr) << index;
    }
  }
}

TEST_F(CoreTest, WorldTransformFollowsParent) {
  auto& parent = scene.CreateObject("P");
  parent.GetTransform().SetLocalPosition({1, 2, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = scene.CreateObject("C", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});
  const eng::Vec3 p = child.GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  // Scale comes first, then rotation, then the move: (1, 0) doubles to (2, 0), turns by 90 degrees
  // to (0, 2), and the parent's (1, 2) makes it (1, 4).
  EXPECT_NEAR(p.y, 4, 1e-5);
  // Setting a world position has to undo the parent's transform: (5, 5) becomes the local position
  // (1.5, -2), which must lead back to the same point.
  child.GetTransform().SetPosition({5, 5, 0});
  EXPECT_NEAR(child.GetTransform().Position().x, 5, 1e-5);
  EXPECT_NEAR(child.GetTransform().Position().y, 5, 1e-5);
}

// KinChild must turn up in a search for Kin as well as for itself. Stranger is no relation and
// must not.
struct Kin : eng::Component {};
struct KinChild : Kin {};
struct Stranger : eng::Component {};

// What a search of the whole tree finds, in its order.
template <class T>
std::vector<T*> SearchTree(const eng::Scene& scene, bool includeInactive = false) {
  // Roots are taken in scene order and each subtree in its own order, so the result also says in
  // which order the scene's lists must come.
  std::vector<T*> out;
  for (auto& r : scene.Roots()) {
    auto v = r->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

// The scene's lists by kind answer as a search of the tree would, through every change of the tree:
// additions during and after a template's build, moves, deactivation, deferred destroys.
TEST_F(CoreTest, ComponentsByKindMatchASearchOfTheTreeThroughEveryChange) {
  eng::Scene scene;
  // A fixed seed makes the steps the same in each run, so the step number in a failure message
  // leads back to the same tree.
  eng::Random rnd(5);
  std::vector<eng::Ref<eng::Object>> objects;
  // Destroyed objects stay in the list as handles that read null, so the draw is tried up to 8
  // times. The answer may still be null, and each use below allows for that.
  auto pick = [&]() -> eng::Object* {
    for (int tries = 0; tries < 8 && !objects.empty(); ++tries)
      if (eng::Object* o = objects[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(objects.size())))].Get())
        return o;
    return nullptr;
  };
  for (int i = 0; i < 6; ++i) objects.emplace_back(&scene.CreateObject("root" + std::to_string(i)));
  // Asked for before most of the tree exists, and again once it does.
  EXPECT_TRUE(scene.FindComponents<Kin>().empty());
  for (int step = 0; step < 600; ++step) {
    eng::Object* o = pick();
    // The upper bound is left out, so this gives 0 to 9 and the cases below cover them all.
    switch (rnd.Range(0, 10)) {
      case 0:
      case 1: objects.emplace_back(&scene.CreateObject("o", o ? &o->GetTransform() : nullptr)); break;
      case 2:
        if (o) o->AddComponent<Kin>();
        break;
      case 3:
        if (o) o->AddComponent<KinChild>();
        break;
      case 4:
        if (o) o->AddComponent<Stranger>();
        break;
      case 5:
        if (eng::Object* p = pick(); o && p && o != p) {
          bool cycle = false;
          // Walks from the new parent up to its root. If the object is met on the way, the move
          // would put it beneath itself, so it is skipped.
          for (eng::Object* a = p; a; a = a->Parent()) cycle |= a == o;
          if (!cycle) o->GetTransform().SetParent(&p->GetTransform());
        }
        break;
      case 6:
        if (o) o->GetTransform().SetSiblingIndex(rnd.Range(0, 4));
        break;
      case 7:
        if (o) o->SetActive(!o->ActiveSelf());
        break;
      case 8:
        // One draw in three destroys the whole object, the others just its first component. Both
        // stay pending until case 9 runs a frame, so the comparison below often sees a tree with
        // removals still waiting.
        if (o && rnd.Range(0, 3) == 0) scene.Destroy(o);
        else if (o && !o->Components().empty()) scene.Destroy(o->Components().front().get());
        break;
      case 9: scene.Frame(); break;
    }
    ASSERT_EQ(scene.FindComponents<Kin>(), SearchTree<Kin>(scene)) << "step " << step;
    ASSERT_EQ(scene.FindComponents<KinChild>(), SearchTree<KinChild>(scene)) << "step " << step;
    if (step % 50 == 0) {
      // Asked for every 50 steps, so this list has to catch up with many changes at once, while
      // the two above are asked for after each step.
      ASSERT_EQ(scene.FindComponents<Stranger>(), SearchTree<Stranger>(scene)) << "step " << step;
    }
  }
  // Destroyed components are listed until the end of the frame, never after it; inactive ones stay.
  const std::size_t listed = scene.ComponentsOfKind<Kin>().size();
  // Destroying during the loop is possible because the components stay in place until the frame
  // ends. Those on inactive objects are not found here and are left alone.
  for (Kin* k : scene.FindComponents<Kin>()) scene.Destroy(&k->GetObject());
  EXPECT_EQ(scene.ComponentsOfKind<Kin>().size(), listed);
  EXPECT_TRUE(scene.FindComponents<Kin>().empty());
  scene.Frame();
  const std::vector<Kin*> inactive = SearchTree<Kin>(scene, true);
  // What is left is what a search that includes inactive objects finds, in the same order.
  EXPECT_EQ(scene.ComponentsOfKind<Kin>(), std::vector<eng::Component*>(inactive.begin(), inactive.end()));
}

TEST_F(CoreTest, RandomIsSeededAndInRange) {
  eng::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int v = a.Next();
    EXPECT_EQ(v, b.Next());
    EXPECT_GE(v, 0);
    const int r = a.Range(3, 7);
    // The value does not matter, but the draw does: both generators must be used equally often or
    // the next comparison would be out of step.
    b.Range(3, 7);
    EXPECT_GE(r, 3);
    // The upper end is excluded, so Range(3, 7) gives 3 to 6.
    EXPECT_LT(r, 7);
  }
}

}  // namespace

namespace {

// A folder given relative (a command-line option, say) is kept absolute, from the working folder.
TEST(Paths, FoldersAreKeptAbsolute) {
  namespace fs = std::filesystem;
  eng::Paths paths;
  // The default folders must be absolute before anything has been set.
  EXPECT_TRUE(paths.PersistentDataPath().is_absolute());
  EXPECT_TRUE(paths.TemporaryCachePath().is_absolute());
  struct Case {
    const char* given;
    fs::path kept;
  } cases[] = {
      {"cache", fs::current_path() / "cache"},
      {"./a/../cache/", fs::current_path() / "cache/"},
      {"/tmp/qv cache", "/tmp/qv cache"},
  };
  // Dots are resolved but a trailing slash is kept: "./a/../cache/" becomes "cache/" below the
  // working folder, which as a path is not equal to "cache". An absolute path stays as given, with
  // its space.
  for (const Case& c : cases) {
    paths.SetTemporaryCachePath(c.given);
    EXPECT_EQ(paths.TemporaryCachePath(), c.kept) << c.given;
    paths.SetPersistentDataPath(c.given);
    EXPECT_EQ(paths.PersistentDataPath(), c.kept) << c.given;
  }
}

}  // namespace
