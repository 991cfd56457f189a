#pragma once
// Tweens: values animated over time with an ease, plus sequences of them.
//
//   eng::tween::MoveY(tr, 2.5f, 0.4f).SetEase(eng::Ease::InOutElastic).OnComplete([this] { ... });
//   eng::Sequence s = eng::tween::NewSequence(*this);
//   s.Append(eng::tween::Scale(tr, 1.2f, 0.15f)).Append(eng::tween::Scale(tr, 1.0f, 0.1f)).AppendCallback(fn);
//   eng::tween::LocalMoveY(tr, y + 20, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
//   handle.Kill();        // stop where it is, OnComplete not called
//   handle.Kill(true);    // jump to the end first and call OnComplete
//
// One TweenRunner per scene (scene.Service<eng::TweenRunner>()) owns every tween and steps them once
// per frame. Every tween is bound to a target (an Object or Component): when the target dies the
// tween stops silently and calls nothing. Transform shortcuts bind to the transform's object.
//
// Timing: a tween created during a frame first moves on the next frame; one created inside another
// tween's callback is stepped at once by the time left over after that callback's moment, so chains
// of tweens (and zero-length steps) keep exact timing at any frame rate.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace eng {

class Object;
class Transform;
class Component;
class Renderer;
class SpriteRenderer;
class Graphic;
class Image;
class AudioSource;
class TweenRunner;
class Tween;
class Sequence;

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // back and forth: odd loops play backwards
  Incremental,  // each loop continues from where the last ended (sequences treat it as Restart)
};

enum class RotateMode {
  Fast,           // shortest way to the target angles (never more than 180 degrees per axis)
  FastBeyond360,  // exactly the given angles: +360 is a full turn
};

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// Fluent settings and control shared by tweens and sequences. A default-constructed or finished
// handle is harmless: setters do nothing and queries answer false/0.
// Settings are meant to be made in the frame the tween is created, before it first moves.
template <class Self>
class TweenApi {
 public:
  // Still running (or waiting for its delay), not killed. A finished tween is no longer active.
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;  // reached its end (also true after Kill(true))
  explicit operator bool() const { return IsActive(); }
  // Seconds of one loop, or of all loops (-1 for endless loops); the delay is not counted.
  float Duration(bool includeLoops = true) const;
  // Seconds played, delay not counted.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  const std::string& Id() const;

  Self& SetEase(Ease ease);
  Self& SetEase(Ease ease, float overshootOrAmplitude);
  Self& SetEase(Ease ease, float amplitude, float period);
  Self& SetEase(std::function<float(float)> curve);  // custom curve of the fraction 0..1
  Self& SetDelay(float seconds);
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  Self& SetUpdate(bool unscaledTime);  // true: ignores the time scale (pause menus, real-time notices)
  Self& SetId(std::string id);
  Self& SetRelative(bool relative = true);  // the end value is an offset from the start value
  Self& SetSnapping(bool snap = true);      // round values to whole numbers
  // Slow background motion: in a window it moves every kAmbientSteps steps (by the time of all of
  // them), so an idle screen is drawn at a lower rate; headless it moves every step as any tween.
  Self& SetAmbient(bool ambient = true);
  static constexpr int kAmbientSteps = 4;
  // Moves something on the screen (every transform shortcut is one): while the runner reduces motion a
  // run lands on its end value at once and an endless loop holds its start; the timing and the callbacks
  // stay as they are.
  Self& SetMotion(bool motion = true);
  // Also stop silently when this second object dies.
  Self& SetLink(Tracked& link);
  // Play from the given end value to the current value (applied at once).
  Self& From();

  Self& OnStart(std::function<void()> fn);         // once, when the delay has passed
  Self& OnUpdate(std::function<void()> fn);        // every step that moves it
  Self& OnStepComplete(std::function<void()> fn);  // at the end of each loop
  Self& OnComplete(std::function<void()> fn);      // at the end of the last loop
  Self& OnKill(std::function<void()> fn);          // when removed by a kill or after completing

  Self& Pause();
  Self& Play();
  // Stops and removes it. complete: first jump to the end (for endless loops: the end of the current
  // loop) and call OnComplete. A tween inside a sequence is controlled through the sequence.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

 protected:
  TweenApi() = default;
  explicit TweenApi(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Self& Derived() { return static_cast<Self&>(*this); }
  std::shared_ptr<detail::TweenCore> core_;
  friend class Sequence;
  friend class TweenRunner;
};

class Tween : public TweenApi<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
  bool operator==(const Tween& o) const { return core_ == o.core_; }
};

// A timeline of tweens and callbacks. Build it in the frame it is made (it cannot change once it has
// started) and finish building a sequence before putting it into another. A tween belongs to one
// sequence at most; inside one it no longer plays on its own. Callbacks fire when the playhead passes
// them going forwards (a back-and-forth loop does not fire them on the way back).
class Sequence : public TweenApi<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
  operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

  // At the end of the sequence.
  Sequence& Append(const Tween& t);
  // At the same start time as the last tween appended, inserted or joined.
  Sequence& Join(const Tween& t);
  // At the given time from the start of the sequence (it may run past the current end).
  Sequence& Insert(float atTime, const Tween& t);
  // At the start; everything else moves later by its length.
  Sequence& Prepend(const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  detail::SequenceCore* Seq() const;
};

extern template class TweenApi<Tween>;
extern template class TweenApi<Sequence>;

// Value types a tween can animate.
template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                    std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

// The scene's tween engine. Get it with scene.Service<eng::TweenRunner>().
class TweenRunner final : public SceneService {
 public:
  explicit TweenRunner(Scene& scene);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  int Order() const override { return 0; }
  void Update() override;

  Scene& GetScene() const { return scene_; }

  // Any value through a getter and a setter; target is what the value belongs to.
  template <Tweenable T>
  Tween To(Tracked& target, std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  // An empty sequence owned by `owner`.
  Sequence NewSequence(Tracked& owner);

  // Control. Each returns how many tweens it affected.
  int Kill(const Tracked& target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int CompleteAll() { return KillAll(true); }
  // Every tween but those with the given id (whatever runs on by design, like a backdrop's drift).
  int KillAllExceptId(std::string_view keepId, bool complete = false);
  bool IsTweening(const Tracked& target) const;
  int ActiveCount() const;
  // For players who get unwell from motion: see SetMotion.
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  bool ReducedMotion() const { return reducedMotion_; }

  // Used by the shortcuts: adopts a tween built outside the runner.
  Tween Add(std::shared_ptr<detail::TweenCore> core, Tracked& target);

 private:
  friend class detail::TweenCore;
  Scene& scene_;
  std::vector<std::shared_ptr<detail::TweenCore>> roots_;
  bool stepping_ = false;
  bool reducedMotion_ = false;
  double catchUp_ = -1;  // leftover of the callback running now, given to tweens it creates
};

// Shortcuts. Each finds the runner through the scene of its target.
namespace tween {

TweenRunner& RunnerOf(Scene& scene);

template <Tweenable T>
Tween To(Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
template <Tweenable T>
Tween To(Component& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
Sequence NewSequence(Object& owner);
Sequence NewSequence(Component& owner);

// Kill every tween of the object (transform tweens) or component (renderer tweens).
int Kill(Object& target, bool complete = false);
int Kill(Transform& target, bool complete = false);
int Kill(Component& target, bool complete = false);
int KillById(Scene& scene, std::string_view id, bool complete = false);
bool IsTweening(Transform& target);
// Kill the tweens an owner recorded (one already gone is passed over) and forget them.
void KillAndClear(std::vector<Tween>& tweens);

// Moves, in world space (Move*) or the parent's space (LocalMove*).
Tween Move(Transform& t, Vec3 end, float duration, bool snapping = false);
Tween MoveX(Transform& t, float end, float duration, bool snapping = false);
Tween MoveY(Transform& t, float end, float duration, bool snapping = false);
Tween LocalMove(Transform& t, Vec3 end, float duration, bool snapping = false);
Tween LocalMoveX(Transform& t, float end, float duration, bool snapping = false);
Tween LocalMoveY(Transform& t, float end, float duration, bool snapping = false);

// Local scale.
Tween Scale(Transform& t, Vec3 end, float duration);
Tween Scale(Transform& t, float uniform, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);

// Euler angles in degrees (z is the 2D rotation). Rotate: world z; LocalRotate: local angles.
Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Punch: a kick towards `punch` (an offset) that swings back and settles where it started.
// vibrato: swings per second; elasticity 0..1: how far it swings past the start on the way back.
Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
                    bool snapping = false);
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shake: random jolts within `strength` per axis, ending where it started (local position/scale).
// vibrato: jolts per second; randomness: degrees each new direction may turn from straight back
// (0..180); fadeOut: the jolts shrink towards the end. Random draws come from the scene's Random.
Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// numJumps hops of the given height on the way to `end` (local position), landing exactly on it.
Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration, bool snapping = false);

// Along straight segments from the current local position through the points, at an even speed;
// closed: back to the start at the end (loop it with SetLoops(-1)).
Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, bool closed = false);

// The alpha of anything's colour, through its getter and setter, bound to the component that owns it.
Tween FadeTo(Component& target, std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
             float duration);

// A renderer's alpha (sprites, world texts); a canvas graphic's colour (images, texts).
Tween FadeTo(Renderer& r, float alpha, float duration);
Tween ColorTo(Graphic& g, Color end, float duration);
// A sprite's drawn size in world units (sliced sprites).
Tween SizeTo(SpriteRenderer& s, Vec2 end, float duration);
// A filled image's fill amount 0..1.
Tween FillAmountTo(Image& image, float end, float duration);
// Volume fade of an audio source (0..1), in the time the tween is set to.
Tween VolumeTo(AudioSource& source, float end, float duration);

}  // namespace tween
}  // namespace eng
