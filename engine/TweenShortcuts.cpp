// Shortcuts on transforms and on any value with a getter and a setter.
#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/TweenDetail.h"

namespace eng::tween {
namespace {

TweenRunner& RunnerFor(Transform& t) { return RunnerOf(t.GetObject().GetScene()); }

// Starts a tween of one transform property through the runner and returns it marked as motion. It
// is registered under the transform's object, the same target that Kill(Transform&) and IsTweening
// look up.
template <class T>
Tween Prop(Transform& t, std::function<T()> get, std::function<void(T)> set, T end, float duration, bool snap) {
  Tween tw = RunnerFor(t).To<T>(t.GetObject(), std::move(get), std::move(set), end, duration);
  if (snap) tw.SetSnapping(true);
  return tw.SetMotion();
}

// Offsets for a punch: out to `punch`, back past the start by `elasticity`, shrinking to zero.
std::vector<Vec3> PunchKeys(Vec3 punch, float duration, int vibrato, float elasticity) {
  // Number of segments: vibrato is a rate per second, cut to a whole number and never below 2.
  // Vibrato 10 over 0.5 seconds gives 5 segments, so 6 keys.
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // The loop below fills only keys 1 to n - 1, so the first and last keys stay zero and the value
  // ends where it began.
  std::vector<Vec3> keys(static_cast<size_t>(n) + 1, Vec3{});
  for (int i = 1; i < n; ++i) {
    // Falls in equal steps from full strength: with n = 5 the four inner keys get 1, 0.75, 0.5 and
    // 0.25.
    const float decay = n > 2 ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(n - 1) : 1.0f;
    // Odd keys go out and even keys swing back. A punch of 10 with elasticity 0.5 and n = 5 gives
    // 10, -3.75, 5, -1.25. Elasticity 0 makes the even keys zero, so the value never passes the
    // start.
    keys[static_cast<size_t>(i)] = (i % 2 == 1 ? punch : punch * -elasticity) * decay;
  }
  return keys;
}

// Offsets for a shake: each jolt turns roughly back from the last, within `randomness` degrees.
std::vector<Vec3> ShakeKeys(Random& rnd, Vec3 strength, float duration, int vibrato, float randomness,
                            bool fadeOut) {
  // Counted as for a punch, with at least 2 segments, so even a very short shake has one jolt
  // between its zero ends.
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  // At 180 the next jolt can point in any direction; at 0 the jolts go back and forth along one
  // line.
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec3> keys(static_cast<size_t>(n) + 1, Vec3{});
  // The first direction is random, so two shakes with the same arguments normally differ.
  float angle = rnd.Range(0.0f, 360.0f);
  for (int i = 1; i < n; ++i) {
    // Divides by n, not by n - 1 as a punch does, so the last jolt keeps 2/n of the strength: with
    // n = 5 the factors are 1, 0.8, 0.6 and 0.4.
    const float decay = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(n) : 1.0f;
    const float rad = angle * kDeg2Rad;
    // Jolts lie on an ellipse with half-axes strength.x and strength.y. The z offset is always 0,
    // whatever strength.z holds.
    keys[static_cast<size_t>(i)] = Vec3{std::cos(rad) * strength.x, std::sin(rad) * strength.y, 0} * decay;
    // The angle may grow past 360, which does not matter to cos and sin. With zero randomness no
    // number is drawn, so the scene's generator advances only once for the whole shake.
    angle = angle + 180.0f + (randomness > 0 ? rnd.Range(-randomness, randomness) : 0.0f);
  }
  return keys;
}

// Wraps ready-made keys in an OffsetTween and hands it to the runner. The keys are offsets from
// the property's value, not values themselves, which is why both key builders leave zeros at the
// ends.
Tween Offset(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> keys,
             float duration, bool snap) {
  auto core = std::make_shared<detail::OffsetTween>();
  core->getter = std::move(get);
  core->setter = std::move(set);
  core->keys = std::move(keys);
  // A negative duration counts as 0. The key builders take the raw duration, but their minimum of
  // 2 segments covers that case.
  core->duration = std::max(0.0f, duration);
  core->snapping = snap;
  core->motion = true;
  return RunnerFor(t).Add(std::move(core), t.GetObject());
}

// The closures from these four helpers hold a plain pointer and do not keep the transform alive,
// so they may run only while it exists.
std::function<Vec3()> LocalPosGet(Transform* t) {
  return [t] { return t->LocalPosition(); };
}
std::function<void(Vec3)> LocalPosSet(Transform* t) {
  return [t](Vec3 v) { t->SetLocalPosition(v); };
}
// World-space pair, used by Move; the local pair above serves LocalMove, punches, shakes, jumps
// and paths.
std::function<Vec3()> PosGet(Transform* t) {
  return [t] { return t->Position(); };
}
std::function<void(Vec3)> PosSet(Transform* t) {
  return [t](Vec3 v) { t->SetPosition(v); };
}

}  // namespace

// The runner is a service of the scene, so a tween is registered with the scene its target is in
// when the shortcut is called.
TweenRunner& RunnerOf(Scene& scene) { return scene.Service<TweenRunner>(); }

// type_identity_t keeps the getter and setter out of type deduction, so T comes from the end value
// alone and plain lambdas convert to std::function. An end of 1.0f gives a float tween, while 1
// gives an int tween.
template <Tweenable T>
Tween To(Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return RunnerOf(target.GetScene()).To<T>(target, std::move(getter), std::move(setter), end, duration);
}
// Here the component itself is the target, not its object, matching what Kill(Component&) passes
// to the runner.
template <Tweenable T>
Tween To(Component& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return RunnerOf(target.GetScene()).To<T>(target, std::move(getter), std::move(setter), end, duration);
}

// The bodies of To are in this source file, so each value type must be instantiated here. Using a
// type that is not in the list from another source file compiles but fails to link.
#define QV_TWEEN_TO(T)                                                                          \
  template Tween To<T>(Object&, std::function<T()>, std::function<void(T)>, T, float); \
  template Tween To<T>(Component&, std::function<T()>, std::function<void(T)>, T, float);
QV_TWEEN_TO(float)
QV_TWEEN_TO(int)
QV_TWEEN_TO(Vec2)
QV_TWEEN_TO(Vec3)
QV_TWEEN_TO(Color)
#undef QV_TWEEN_TO

Sequence NewSequence(Object& owner) { return RunnerOf(owner.GetScene()).NewSequence(owner); }
Sequence NewSequence(Component& owner) { return RunnerOf(owner.GetScene()).NewSequence(owner); }
int Kill(Object& target, bool complete) { return RunnerOf(target.GetScene()).Kill(target, complete); }
// Transform shortcuts register their tweens under the object, so the kill has to go there too.
int Kill(Transform& target, bool complete) { return Kill(target.GetObject(), complete); }
int Kill(Component& target, bool complete) { return RunnerOf(target.GetScene()).Kill(target, complete); }
int KillById(Scene& scene, std::string_view id, bool complete) { return RunnerOf(scene).KillById(id, complete); }
bool IsTweening(Transform& target) { return RunnerFor(target).IsTweening(target.GetObject()); }

// Kills each tween through its handle and then drops the handles, leaving the vector ready for new
// ones. Nothing that runs during a Kill may add to or clear this same vector, since the loop is
// still walking it.
void KillAndClear(std::vector<Tween>& tweens) {
  for (Tween& t : tweens) t.Kill();
  tweens.clear();
}

// ---- moves ----

Tween Move(Transform& t, Vec3 end, float duration, bool snapping) {
  return Prop<Vec3>(t, PosGet(&t), PosSet(&t), end, duration, snapping);
}
Tween LocalMove(Transform& t, Vec3 end, float duration, bool snapping) {
  return Prop<Vec3>(t, LocalPosGet(&t), LocalPosSet(&t), end, duration, snapping);
}

// Defines a move along one axis. The setter reads the position afresh at every step and replaces
// only its own axis, so MoveX and MoveY can run together on one transform without undoing each
// other.
#define QV_AXIS_MOVE(Name, getter, setter, axis)                                              \
  Tween Name(Transform& t, float end, float duration, bool snapping) {                        \
    Transform* p = &t;                                                                          \
    return Prop<float>(                                                                         \
        t, [p] { return p->getter().axis; },                                                    \
        [p](float v) {                                                                          \
          Vec3 cur = p->getter();                                                               \
          cur.axis = v;                                                                         \
          p->setter(cur);                                                                       \
        },                                                                                      \
        end, duration, snapping);                                                               \
  }
QV_AXIS_MOVE(MoveX, Position, SetPosition, x)
QV_AXIS_MOVE(MoveY, Position, SetPosition, y)
QV_AXIS_MOVE(LocalMoveX, LocalPosition, SetLocalPosition, x)
QV_AXIS_MOVE(LocalMoveY, LocalPosition, SetLocalPosition, y)
#undef QV_AXIS_MOVE

// ---- scale ----

Tween Scale(Transform& t, Vec3 end, float duration) {
  Transform* p = &t;
  // Scale shortcuts never snap, so they take no snapping argument and pass false.
  return Prop<Vec3>(
      t, [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, end, duration, false);
}
Tween Scale(Transform& t, float uniform, float duration) { return Scale(t, Vec3{uniform, uniform, uniform}, duration); }

// Works like the axis moves: the other axes are read back at each step, so ScaleX and ScaleY can
// overlap.
#define QV_AXIS_SCALE(Name, axis)                                                        \
  Tween Name(Transform& t, float end, float duration) {                                  \
    Transform* p = &t;                                                                    \
    return Prop<float>(                                                                   \
        t, [p] { return p->LocalScale().axis; },                                          \
        [p](float v) {                                                                    \
          Vec3 cur = p->LocalScale();                                                     \
          cur.axis = v;                                                                   \
          p->SetLocalScale(cur);                                                          \
        },                                                                                \
        end, duration, false);                                                            \
  }
QV_AXIS_SCALE(ScaleX, x)
QV_AXIS_SCALE(ScaleY, y)
#undef QV_AXIS_SCALE

// ---- rotation ----

namespace {
// Fills the PropTween itself instead of going through Prop, so that shortestAngles is set before
// the runner receives the tween.
Tween Rot(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration,
          RotateMode mode) {
  auto core = std::make_shared<detail::PropTween<Vec3>>();
  core->getter = std::move(get);
  core->setter = std::move(set);
  core->end = end;
  core->duration = std::max(0.0f, duration);
  // Only Fast turns this on; with every other mode it is false.
  core->shortestAngles = mode == RotateMode::Fast;
  core->motion = true;
  return RunnerFor(t).Add(std::move(core), t.GetObject());
}
}  // namespace

Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  Transform* p = &t;
  return Rot(
      t, [p] { return p->EulerAngles(); },
      [p](Vec3 v) {
        // Sets x and y as local angles and passes the current local z back in, so this call leaves
        // z alone.
        p->SetLocalEulerAngles({v.x, v.y, p->LocalEulerAngles().z});
        // z goes in separately, because the getter reads EulerAngles and not the local angles that
        // the line above writes.
        p->SetRotationZ(v.z);
      },
      endEuler, duration, mode);
}
// Reads and writes the same local angles, so unlike Rotate it needs no split between the axes.
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  Transform* p = &t;
  return Rot(
      t, [p] { return p->LocalEulerAngles(); }, [p](Vec3 v) { p->SetLocalEulerAngles(v); }, endEuler, duration,
      mode);
}

// ---- punch and shake ----

Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  // The duration is used twice: to work out how many keys there are and as the length of the
  // tween. Both uses must get the same value for vibrato to remain a rate per second.
  return Offset(t, LocalPosGet(&t), LocalPosSet(&t), PunchKeys(punch, duration, vibrato, elasticity), duration,
                snapping);
}
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Offset(
      t, [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); },
      PunchKeys(punch, duration, vibrato, elasticity), duration, false);
}

Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  // The random jolts are drawn now, when the shake is created, and stay fixed in its keys.
  // Creating shakes in a different order therefore changes what the scene's generator gives to
  // later callers.
  auto keys = ShakeKeys(t.GetObject().GetScene().GetRandom(), strength, duration, vibrato, randomness, fadeOut);
  return Offset(t, LocalPosGet(&t), LocalPosSet(&t), std::move(keys), duration, snapping);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  return ShakePosition(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
// Shakes x and y of the local scale only, as ShakeKeys leaves z at zero.
Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  auto keys = ShakeKeys(t.GetObject().GetScene().GetRandom(), strength, duration, vibrato, randomness, fadeOut);
  return Offset(
      t, [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, std::move(keys), duration, false);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// ---- jump and path ----

namespace {
// Shared builder for jumps: the getter and setter choose the space, and the JumpTween does the
// motion.
Tween JumpImpl(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power,
               int jumps, float duration, bool snap) {
  auto core = std::make_shared<detail::JumpTween>();
  core->getter = std::move(get);
  core->setter = std::move(set);
  core->end = end;
  core->power = power;
  // Zero or negative counts become a single jump.
  core->jumps = std::max(1, jumps);
  core->duration = std::max(0.0f, duration);
  core->snapping = snap;
  core->motion = true;
  return RunnerFor(t).Add(std::move(core), t.GetObject());
}
// Shared builder for paths. The points are read in the space of the getter and setter, which for
// LocalPath is the parent's.
Tween PathImpl(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
               float duration, bool closed) {
  auto core = std::make_shared<detail::PathTween>();
  core->getter = std::move(get);
  core->setter = std::move(set);
  core->points = std::move(points);
  core->closed = closed;
  core->duration = std::max(0.0f, duration);
  core->motion = true;
  return RunnerFor(t).Add(std::move(core), t.GetObject());
}
}  // namespace

Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration, bool snapping) {
  return JumpImpl(t, LocalPosGet(&t), LocalPosSet(&t), end, jumpPower, numJumps, duration, snapping);
}
Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, bool closed) {
  return PathImpl(t, LocalPosGet(&t), LocalPosSet(&t), std::move(points), duration, closed);
}

// ---- values of other components ----

Tween FadeTo(Component& target, std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
             float duration) {
  // Both closures below need the getter. Holding the functions through shared pointers lets the
  // closures and their copies use one instance, so any state inside the caller's functions is not
  // duplicated.
  auto get = std::make_shared<std::function<Color()>>(std::move(getter));
  auto set = std::make_shared<std::function<void(Color)>>(std::move(setter));
  return To<float>(
      target, [get] { return (*get)().a; },
      [get, set](float a) {
        // Reads the whole colour again at each step and replaces only alpha, so red, green and
        // blue may be changed elsewhere while the fade runs.
        Color c = (*get)();
        c.a = a;
        (*set)(c);
      },
      alpha, duration);
}

Tween FadeTo(Renderer& r, float alpha, float duration) {
  Renderer* p = &r;
  return To<float>(
      r, [p] { return p->GetColor().a; }, [p](float a) { p->SetColor(p->GetColor().WithAlpha(a)); }, alpha,
      duration);
}
// Drives all four channels, alpha included, so a fade running on the same graphic would write to
// the same alpha.
Tween ColorTo(Graphic& g, Color end, float duration) {
  Graphic* p = &g;
  return To<Color>(g, [p] { return p->GetColor(); }, [p](Color c) { p->SetColor(c); }, end, duration);
}
Tween SizeTo(SpriteRenderer& s, Vec2 end, float duration) {
  SpriteRenderer* p = &s;
  return To<Vec2>(s, [p] { return p->Size(); }, [p](Vec2 v) { p->SetSize(v); }, end, duration);
}
// SetFillAmount clamps to 0..1, so an end value or overshoot beyond that range shows as a full or
// empty image: 1.1 is stored as 1.
Tween FillAmountTo(Image& image, float end, float duration) {
  Image* p = &image;
  return To<float>(image, [p] { return p->FillAmount(); }, [p](float f) { p->SetFillAmount(f); }, end, duration);
}
Tween VolumeTo(AudioSource& source, float end, float duration) {
  AudioSource* p = &source;
  return To<float>(
      source, [p] { return p->Volume(); }, [p](float v) { p->SetVolume(v); }, end, duration);
}

}  // namespace eng::tween
