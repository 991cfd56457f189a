// The tweens' clock (start, loops, easing, callbacks) and the runner that steps every live tween
// once a frame; kept in one file so the step inlines into the runner's loop.
#include "engine/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/TweenDetail.h"

namespace eng {
namespace detail {

// ---- TweenCore ----

void TweenCore::Fire(Callback cb, double leftover) {
  if (killed || !Has(cb)) return;
  auto copy = (*extras).*cb;  // the callback may replace itself
  TweenRunner* r = runner;
  // While the callback runs, catchUp_ carries the time left over past the event. Add copies it
  // into tweens created there, so they start where this event fell and not at the frame's end. The
  // old value comes back afterwards for nested calls.
  double saved = r ? r->catchUp_ : -1;
  if (r) r->catchUp_ = std::max(0.0, leftover);
  copy();
  if (r) r->catchUp_ = saved;
}

// Turns a place within a loop into the eased amount. Odd Yoyo loops are flipped before easing:
// 0.25 s into loop 1 of a 1 s tween gives 0.75. A zero duration counts as the end, and a custom
// curve wins over the ease.
float TweenCore::Fraction(double loopPos, int loopIndex, Ease fallback) const {
  double frac = duration > 0 ? std::clamp(loopPos * invDuration, 0.0, 1.0) : 1.0;
  if (loopPos >= duration) frac = 1.0;
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) frac = 1.0 - frac;
  if (extras && extras->curve) return extras->curve(static_cast<float>(frac));
  Ease e = ease == Ease::Unset ? fallback : ease;
  if (e == Ease::Linear) return static_cast<float>(frac);
  if (frac >= 1.0) return 1.0f;
  if (frac <= 0.0) return 0.0f;
  return EaseAt(e, static_cast<float>(frac), static_cast<float>(duration), easeParams);
}

// With reduced motion only the shown value is pinned: an endless tween to its start, a finite one
// to the end of its last loop. Goto's clock runs on, so callbacks keep their times.
void TweenCore::Show(double loopPos, int loopIndex, bool rewind) {
  if (motion && runner && runner->ReducedMotion()) {
    if (Endless()) {
      loopPos = 0;
      loopIndex = 0;
    } else {
      loopPos = duration;
      loopIndex = std::max(0, loops - 1);
    }
  }
  Apply(loopPos, loopIndex, rewind);
}

// Moves the clock to an absolute position, delay included, and returns the time beyond the end
// once finished, otherwise -1. With rewind set it fires none of its callbacks. A callback may kill
// the tween, so killed is tested before going on.
double TweenCore::Goto(double to, bool rewind) {
  if (killed) return -1;
  if (!TargetAlive()) {
    SilentKill();
    return -1;
  }
  // Most steps: a running tween moving on inside its current loop.
  if (started && !rewind && to > position && duration > 0) {
    const double p = to - delay;
    if (p >= 0 && (Endless() || to < Total() - kEps)) {
      // kEps lifts a position that rounding left just short of a boundary into the next loop. Such
      // a step leaves this shortcut, so that onStepComplete fires below.
      const int loop = static_cast<int>((p + kEps) * invDuration);
      if (loop == completedLoops) {
        position = to;
        Show(std::max(0.0, p - loop * duration), loop, false);
        if (!killed) Fire(&TweenExtras::onUpdate, 0);
        return -1;
      }
    }
  }
  const double total = Total();
  double t = std::max(0.0, to);
  if (!Endless() && t >= total - kEps) t = total;
  const bool forward = t >= position;
  bool justStarted = false;
  if (!started) {
    if (t < delay - kEps || !forward) {
      position = t;
      return -1;
    }
    started = true;
    justStarted = true;
    invDuration = duration > 0 ? 1.0 / duration : 0.0;
    if (Endless() && duration <= 0) loops = 1;  // endless zero-length loops would never end a frame
    Startup();
    if (!rewind) {
      Fire(&TweenExtras::onStart, to - delay);
      if (killed) return -1;
    }
  }
  if (t == position && !justStarted && (complete || Endless() || t < total)) return -1;  // nothing to do

  double p = t - delay;
  if (p < -kEps) {  // moved back into the delay
    position = t;
    completedLoops = 0;
    complete = false;
    OnRewound();
    return -1;
  }
  p = std::max(0.0, p);
  const bool finished = !Endless() && t >= total;
  int loopIndex = 0;
  double loopPos = 0;
  if (duration <= 0) {
    loopIndex = finished ? std::max(0, loops - 1) : 0;
  } else if (finished) {
    // The end belongs to the last loop: three loops of 2 s at 6 s would divide to index 3, so
    // index 2 at its full duration is used.
    loopIndex = loops - 1;
    loopPos = duration;
  } else {
    loopIndex = static_cast<int>((p + kEps) * invDuration);
    loopPos = std::max(0.0, p - loopIndex * duration);
  }

  if (forward) {
    // Every loop boundary crossed gets its end shown and its callback, even in one long step: from
    // 0.5 to 2.25 with 1 s loops and no delay, loops 0 and 1 end with 1.25 and 0.25 left over.
    for (int k = completedLoops; k < loopIndex; ++k) {
      Show(duration, k, rewind);
      completedLoops = k + 1;
      if (killed) return -1;
      if (!rewind) {
        Fire(&TweenExtras::onStepComplete, to - (delay + (k + 1) * duration));
        if (killed) return -1;
      }
    }
  } else {
    completedLoops = loopIndex;
    if (!finished) complete = false;
  }
  position = t;
  Show(loopPos, loopIndex, rewind);
  if (killed) return -1;
  if (!rewind) {
    Fire(&TweenExtras::onUpdate, 0);
    if (killed) return -1;
  }
  if (!finished) return -1;
  const double left = to - total;
  if (complete) return left;
  completedLoops = std::max(1, loops);
  complete = true;
  if (!rewind) {
    Fire(&TweenExtras::onStepComplete, left);
    if (killed) return left;
    Fire(&TweenExtras::onComplete, left);
  }
  return left;
}

void TweenCore::RewindToStart() {
  if (started) OnRewound();
  position = 0;
  completedLoops = 0;
  complete = false;
}

// Only marks the core; Update takes it out of roots_ after its pass, so loops over roots_ can kill
// without shifting indices.
void TweenCore::SilentKill() { killed = true; }

void TweenCore::KillNow(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete && TargetAlive()) {
    if (Endless()) {
      // Up to the end of the current loop, without starting the next one.
      const int loop = completedLoops;
      // Stops two kEps short because Goto adds one when it picks the loop, and the full end would
      // count as the next loop. Show then applies the exact end.
      Goto(std::max(position, delay + (loop + 1) * duration - 2 * kEps));
      if (killed) return;
      Show(duration, loop, false);
      if (killed) return;
      complete = true;
      Fire(&TweenExtras::onComplete, 0);
    } else {
      Goto(Total());
    }
    if (killed) return;
  }
  // Fire refuses a killed tween, so onKill is copied out and called directly after the mark is
  // set; a KillNow from inside it then returns at once.
  std::function<void()> fn = Has(&TweenExtras::onKill) ? extras->onKill : nullptr;
  SilentKill();
  if (fn && TargetAlive()) fn();
}

void TweenCore::Release() { extras.reset(); }

}  // namespace detail

// ---- runner ----

TweenRunner::TweenRunner(Scene& scene) : scene_(scene) {}

// Cores are shared and may outlive the runner, so they are marked killed and lose their pointer to
// it; no onKill fires.
TweenRunner::~TweenRunner() {
  for (auto& c : roots_) {
    c->SilentKill();
    c->Release();
    c->runner = nullptr;
  }
}

Tween TweenRunner::Add(std::shared_ptr<detail::TweenCore> core, Tracked& target) {
  core->runner = this;
  core->target = Ref<Tracked>(&target);
  // Update skips the tween in its birth frame unless catchUp brings leftover time.
  core->bornFrame = scene_.GetTime().frameCount;
  core->catchUp = catchUp_;
  roots_.push_back(core);
  return Tween(std::move(core));
}

template <Tweenable T>
Tween TweenRunner::To(Tracked& target, std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  auto core = std::make_shared<detail::PropTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->end = end;
  core->duration = std::max(0.0f, duration);
  return Add(std::move(core), target);
}

template Tween TweenRunner::To<float>(Tracked&, std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenRunner::To<int>(Tracked&, std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenRunner::To<Vec2>(Tracked&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenRunner::To<Vec3>(Tracked&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenRunner::To<Color>(Tracked&, std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence TweenRunner::NewSequence(Tracked& owner) {
  auto core = std::make_shared<detail::SequenceCore>();
  Tween t = Add(core, owner);
  return Sequence(core);
}

void TweenRunner::Update() {
  const Time& tm = scene_.GetTime();
  stepping_ = true;
  // Index loop: callbacks may add tweens (which are visited in this pass when they carry leftover time).
  for (size_t i = 0; i < roots_.size(); ++i) {
    // A callback may grow roots_ and move its slots, so the loop holds the core's address, which
    // stays put.
    detail::TweenCore* c = roots_[i].get();
    if (c->killed || c->nested) continue;
    double dt;
    if (c->catchUp >= 0) {
      // Leftover time is used once: a tween added when another ended 0.006 s before the frame's
      // end advances 0.006 s now and by whole frames afterwards.
      dt = c->catchUp;
      c->catchUp = -1;
    } else if (c->bornFrame == tm.frameCount) {
      continue;
    } else {
      dt = c->unscaled ? tm.unscaledDeltaTime : tm.deltaTime;
    }
    if (c->paused) {
      if (!c->TargetAlive()) c->SilentKill();
      continue;
    }
    if (c->ambient && !scene_.Headless()) {
      // Ambient tweens save their time and spend it in one step every kAmbientSteps frames, so
      // they move less often but at the same pace; headless they step every frame.
      c->ambientSaved += dt;
      if (tm.frameCount % Tween::kAmbientSteps != 0) continue;
      dt = std::exchange(c->ambientSaved, 0.0);
    }
    const double left = c->Goto(c->position + dt);
    if (c->complete && !c->killed) {
      std::function<void()> fn = c->Has(&detail::TweenExtras::onKill) ? c->extras->onKill : nullptr;
      c->SilentKill();
      if (fn) {
        const double saved = catchUp_;
        catchUp_ = std::max(0.0, left);
        fn();
        catchUp_ = saved;
      }
    }
  }
  stepping_ = false;
  size_t w = 0;
  for (size_t r = 0; r < roots_.size(); ++r) {
    // Packs the survivors forward in their order. Nested cores that are still alive leave the list
    // but keep their extras.
    auto& c = roots_[r];
    if (c->killed || c->nested) {
      if (c->killed) c->Release();
      continue;
    }
    if (w != r) roots_[w] = std::move(c);
    ++w;
  }
  roots_.resize(w);
}

int TweenRunner::Kill(const Tracked& target, bool complete) {
  int n = 0;
  // The size is read again each turn, so a matching tween added by a callback during the loop is
  // killed and counted too.
  for (size_t i = 0; i < roots_.size(); ++i) {
    detail::TweenCore* c = roots_[i].get();
    if (c->killed || c->nested || c->target.Get() != &target) continue;
    c->KillNow(complete);
    ++n;
  }
  return n;
}

int TweenRunner::KillById(std::string_view id, bool complete) {
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    detail::TweenCore* c = roots_[i].get();
    // A tween without extras has no id and is passed over here, while KillAllExceptId kills it.
    if (c->killed || c->nested || !c->extras || c->extras->id != id) continue;
    c->KillNow(complete);
    ++n;
  }
  return n;
}

int TweenRunner::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    detail::TweenCore* c = roots_[i].get();
    if (c->killed || c->nested) continue;
    c->KillNow(complete);
    ++n;
  }
  return n;
}

int TweenRunner::KillAllExceptId(std::string_view keepId, bool complete) {
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    detail::TweenCore* c = roots_[i].get();
    if (c->killed || c->nested || (c->extras && c->extras->id == keepId)) continue;
    c->KillNow(complete);
    ++n;
  }
  return n;
}

// Paused tweens do not count here, though ActiveCount includes them.
bool TweenRunner::IsTweening(const Tracked& target) const {
  for (auto& c : roots_)
    if (!c->killed && !c->nested && !c->paused && c->target.Get() == &target) return true;
  return false;
}

int TweenRunner::ActiveCount() const {
  int n = 0;
  for (auto& c : roots_) n += (!c->killed && !c->nested) ? 1 : 0;
  return n;
}

}  // namespace eng
