#pragma once
// Inside of the tween engine; only engine/Tween*.cpp include this.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"

namespace eng::detail {

// Positions within a microsecond of a boundary count as on it, so sums of float frame times that
// land a hair short of an event still fire it on the frame that reaches it.
inline constexpr double kEps = 1e-6;

// What most tweens never set, kept out of line so the stepped fields stay close together.
struct TweenExtras {
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::function<float(float)> curve;
  std::string id;
  Ref<Tracked> link;
  bool hasLink = false;
};

// One tween on a timeline of its own: [0, delay) waits, then `loops` runs of `duration` seconds.
// The position only moves through Goto, which fires what the move crosses.
class TweenCore {
 public:
  using Callback = std::function<void()> TweenExtras::*;
  virtual ~TweenCore() = default;

  // Stepped every frame.
  double position = 0;  // delay included
  double delay = 0;
  double duration = 0;
  double catchUp = -1;     // >= 0: step by this much in the current runner pass
  double invDuration = 0;  // set when it starts
  int loops = 1;
  int completedLoops = 0;
  int bornFrame = -1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  bool unscaled = false;
  bool relative = false;
  bool snapping = false;
  bool ambient = false;
  bool motion = false;  // moves, turns or scales something: held still while the runner reduces motion
  double ambientSaved = 0;  // time an ambient tween has yet to move by
  bool paused = false;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool nested = false;
  EaseParams easeParams{};
  Ref<Tracked> target;
  TweenRunner* runner = nullptr;
  std::unique_ptr<TweenExtras> extras;

  TweenExtras& X() {
    if (!extras) extras = std::make_unique<TweenExtras>();
    return *extras;
  }
  bool Has(Callback cb) const { return extras && static_cast<bool>((*extras).*cb); }

  bool TargetAlive() const {
    return target.Get() != nullptr && (!extras || !extras->hasLink || extras->link.Get() != nullptr);
  }
  bool Endless() const { return loops < 0; }
  double LoopsDuration() const { return Endless() ? std::numeric_limits<double>::infinity() : duration * loops; }
  double Total() const { return delay + LoopsDuration(); }

  // Moves to the position `to` (delay included; clamped to the timeline), firing the callbacks the
  // move crosses unless rewinding. Returns the time left beyond the end, or -1 when not at the end.
  double Goto(double to, bool rewind = false);
  // Back to before the start, values at their start, no callbacks.
  void RewindToStart();
  // Stops silently: no callbacks, no value changes.
  virtual void SilentKill();
  // Jumps to the end (the end of the current loop when endless) and calls OnComplete; then killed.
  void KillNow(bool completeFirst);
  // Frees what the callbacks hold; called by the runner once no callback is running.
  virtual void Release();

  // The eased fraction of a loop position (yoyo's odd loops run backwards).
  float Fraction(double loopPos, int loopIndex, Ease fallback) const;

  // Apply, or under reduced motion for a motion tween: a run lands on its end at once, endless loops hold
  // their start.
  void Show(double loopPos, int loopIndex, bool rewind);

  // Value side, per kind.
  virtual void Startup() {}  // first entry into the run: capture start values
  virtual void Apply(double loopPos, int loopIndex, bool rewind) = 0;
  virtual void ApplyFrom() {}  // From(): jump to the given end value and play back to the current one
  virtual void OnRewound() {}

  void Fire(Callback cb, double leftover);
};

// Values through a getter and a setter.
template <class T>
class PropTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{}, end{}, change{};
  bool fromSet = false;
  bool shortestAngles = false;  // Vec3 Euler angles, RotateMode::Fast

  void Startup() override;
  void Apply(double loopPos, int loopIndex, bool rewind) override;
  void ApplyFrom() override;
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
};

// An offset that follows precomputed keyframes (punch, shake) and ends at zero. It is added to the
// value rather than replacing it, so several shakes at once, or a shake on top of a move, add up and
// the value comes back to where the others leave it.
class OffsetTween : public TweenCore {
 public:
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  std::vector<Vec3> keys;  // evenly spaced in time, first and last are zero
  Vec3 applied{};          // the offset currently added to the value

  void Startup() override { applied = {}; }
  void Apply(double loopPos, int loopIndex, bool rewind) override;
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
};

class JumpTween : public TweenCore {
 public:
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  Vec3 start{}, end{};
  float power = 1;
  int jumps = 1;

  void Startup() override {
    start = getter();
    if (relative) end = start + end;
  }
  void Apply(double loopPos, int loopIndex, bool rewind) override;
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
};

class PathTween : public TweenCore {
 public:
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  std::vector<Vec3> points;  // as given
  bool closed = false;
  std::vector<Vec3> way;      // start + points (+ start when closed)
  std::vector<float> cumLen;  // length up to each waypoint

  void Startup() override;
  void Apply(double loopPos, int loopIndex, bool rewind) override;
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
};

// Zero-length step inside a sequence, or a delayed call.
class CallbackTween : public TweenCore {
 public:
  void Apply(double, int, bool) override {}
};

class SequenceCore : public TweenCore {
 public:
  struct Child {
    double at;
    std::shared_ptr<TweenCore> tween;
  };
  std::vector<Child> children;  // sorted by start time, insertion order among equals
  double lastInsert = 0;
  double innerPrev = 0;
  int lastLoop = 0;

  SequenceCore() { ease = Ease::Linear; }
  void Add(double at, const std::shared_ptr<TweenCore>& t);
  void Shift(double by);
  void Apply(double loopPos, int loopIndex, bool rewind) override;
  void OnRewound() override;
  void SilentKill() override;
  void Release() override;
};

}  // namespace eng::detail
