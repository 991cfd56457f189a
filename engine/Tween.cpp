#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/TweenDetail.h"

namespace eng {
namespace detail {
namespace {

// Positions within a microsecond of a boundary count as on it, so sums of float frame times that
// land a hair short of an event still fire it on the frame that reaches it.
constexpr double kEps = 1e-6;

// Arithmetic on the tweenable types.
inline float Add(float a, float b) { return a + b; }
inline int Add(int a, int b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline int Sub(int a, int b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Mul(float a, float k) { return a * k; }
inline int Mul(int a, float k) { return static_cast<int>(std::lround(static_cast<float>(a) * k)); }
inline Vec2 Mul(Vec2 a, float k) { return a * k; }
inline Vec3 Mul(Vec3 a, float k) { return a * k; }
inline Color Mul(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline float Snap(float a) { return std::round(a); }
inline int Snap(int a) { return a; }
inline Vec2 Snap(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
inline Vec3 Snap(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
inline Color Snap(Color a) { return a; }

float WrapAngle(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

// ---- TweenCore ----

void TweenCore::Fire(Callback cb, double leftover) {
  if (killed || !Has(cb)) return;
  auto copy = (*extras).*cb;  // the callback may replace itself
  TweenRunner* r = runner;
  double saved = r ? r->catchUp_ : -1;
  if (r) r->catchUp_ = std::max(0.0, leftover);
  copy();
  if (r) r->catchUp_ = saved;
}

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
      const int loop = static_cast<int>((p + kEps) * invDuration);
      if (loop == completedLoops) {
        position = to;
        Apply(std::max(0.0, p - loop * duration), loop, false);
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
    loopIndex = loops - 1;
    loopPos = duration;
  } else {
    loopIndex = static_cast<int>((p + kEps) * invDuration);
    loopPos = std::max(0.0, p - loopIndex * duration);
  }

  if (forward) {
    for (int k = completedLoops; k < loopIndex; ++k) {
      Apply(duration, k, rewind);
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
  Apply(loopPos, loopIndex, rewind);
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

void TweenCore::SilentKill() { killed = true; }

void TweenCore::KillNow(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete && TargetAlive()) {
    if (Endless()) {
      // Up to the end of the current loop, without starting the next one.
      const int loop = completedLoops;
      Goto(std::max(position, delay + (loop + 1) * duration - 2 * kEps));
      if (killed) return;
      Apply(duration, loop, false);
      if (killed) return;
      complete = true;
      Fire(&TweenExtras::onComplete, 0);
    } else {
      Goto(Total());
    }
    if (killed) return;
  }
  std::function<void()> fn = Has(&TweenExtras::onKill) ? extras->onKill : nullptr;
  SilentKill();
  if (fn && TargetAlive()) fn();
}

void TweenCore::Release() { extras.reset(); }

// ---- PropTween ----

template <class T>
void PropTween<T>::Startup() {
  if (!fromSet) {
    start = getter();
    if (relative) end = Add(start, end);
    if constexpr (std::is_same_v<T, Vec3>) {
      if (shortestAngles && !relative) {
        end = {start.x + WrapAngle(end.x - start.x), start.y + WrapAngle(end.y - start.y),
               start.z + WrapAngle(end.z - start.z)};
      }
    }
  }
  change = Sub(end, start);
}

template <class T>
void PropTween<T>::ApplyFrom() {
  if (!getter || !setter || started) return;
  T cur = getter();
  T from = relative ? Add(cur, end) : end;
  end = cur;
  start = from;
  change = Sub(end, start);
  fromSet = true;
  setter(snapping ? Snap(from) : from);
}

template <class T>
void PropTween<T>::Apply(double loopPos, int loopIndex, bool) {
  if (!setter) return;
  if (!started) return;
  float e = Fraction(loopPos, loopIndex, kDefaultEase);
  T v;
  if (e == 1.0f)
    v = end;
  else if (e == 0.0f)
    v = start;
  else
    v = Add(start, Mul(change, e));
  if (loopType == LoopType::Incremental && loopIndex > 0) v = Add(v, Mul(change, static_cast<float>(loopIndex)));
  if (snapping) v = Snap(v);
  setter(v);
}

template class PropTween<float>;
template class PropTween<int>;
template class PropTween<Vec2>;
template class PropTween<Vec3>;
template class PropTween<Color>;

// ---- punch/shake, jump, path ----

void OffsetTween::Apply(double loopPos, int loopIndex, bool) {
  if (!setter || keys.size() < 2) return;
  float e = std::clamp(Fraction(loopPos, loopIndex, kDefaultEase), 0.0f, 1.0f);
  Vec3 off{};
  if (e < 1.0f) {
    const float x = e * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    off = Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
  }
  if (snapping) off = Snap(off);
  if (off == applied) return;
  setter(getter() - applied + off);
  applied = off;
}

void JumpTween::Apply(double loopPos, int loopIndex, bool) {
  if (!setter) return;
  float e = Fraction(loopPos, loopIndex, kDefaultEase);
  double lin = duration > 0 ? std::clamp(loopPos / duration, 0.0, 1.0) : 1.0;
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) lin = 1.0 - lin;
  Vec3 v = e == 1.0f ? end : (e == 0.0f ? start : Lerp(start, end, e));
  if (lin > 0 && lin < 1) {
    const double f = lin * std::max(1, jumps);
    const float frac = static_cast<float>(f - std::floor(f));
    v.y += power * 4 * frac * (1 - frac);
  }
  if (snapping) v = Snap(v);
  setter(v);
}

void PathTween::Startup() {
  Vec3 s = getter();
  way.clear();
  way.push_back(s);
  way.insert(way.end(), points.begin(), points.end());
  if (closed) way.push_back(s);
  cumLen.assign(way.size(), 0);
  for (size_t i = 1; i < way.size(); ++i) cumLen[i] = cumLen[i - 1] + (way[i] - way[i - 1]).Length();
}

void PathTween::Apply(double loopPos, int loopIndex, bool) {
  if (!setter || way.empty()) return;
  float e = std::clamp(Fraction(loopPos, loopIndex, kDefaultEase), 0.0f, 1.0f);
  const float total = cumLen.back();
  Vec3 v = way.back();
  if (e < 1.0f && total > 0) {
    const float d = e * total;
    auto it = std::upper_bound(cumLen.begin(), cumLen.end(), d);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - cumLen.begin()));
    i = std::min(i, way.size() - 1);
    const float seg = cumLen[i] - cumLen[i - 1];
    v = seg > 0 ? Lerp(way[i - 1], way[i], (d - cumLen[i - 1]) / seg) : way[i];
  } else if (total <= 0) {
    v = way.front();
  }
  if (snapping) v = Snap(v);
  setter(v);
}

// ---- SequenceCore ----

void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& t) {
  if (!t || t->killed) return;
  if (!QV_ASSERT(t.get() != this, "Sequence: cannot contain itself")) return;
  if (!QV_ASSERT(!t->nested, "Tween: already inside a sequence")) return;
  if (!QV_ASSERT(!started && position <= 0, "Sequence: cannot change a sequence that has started")) return;
  if (t->Endless()) {
    log::Warning("Tween: endless loops inside a sequence play once");
    t->loops = 1;
  }
  t->nested = true;
  at = std::max(0.0, at);
  auto pos = std::upper_bound(children.begin(), children.end(), at,
                              [](double v, const Child& c) { return v < c.at; });
  children.insert(pos, Child{at, t});
  duration = std::max(duration, at + t->Total());
  lastInsert = at;
}

void SequenceCore::Shift(double by) {
  if (!QV_ASSERT(!started && position <= 0, "Sequence: cannot change a sequence that has started")) return;
  for (auto& c : children) c.at += by;
  duration += by;
  lastInsert += by;
}

void SequenceCore::Apply(double loopPos, int loopIndex, bool rewind) {
  if (loopIndex != lastLoop) {
    if (loopType != LoopType::Yoyo) {
      for (size_t i = children.size(); i-- > 0;) children[i].tween->RewindToStart();
      innerPrev = 0;
    }
    lastLoop = loopIndex;
  }
  double q;
  if (duration <= 0) {
    q = 0;
  } else if (ease == Ease::Linear && !(extras && extras->curve)) {
    double frac = std::clamp(loopPos / duration, 0.0, 1.0);
    if (loopType == LoopType::Yoyo && (loopIndex & 1)) frac = 1.0 - frac;
    q = frac * duration;
  } else {
    q = static_cast<double>(Fraction(loopPos, loopIndex, Ease::Linear)) * duration;
  }
  const double prev = innerPrev;
  innerPrev = q;
  if (q >= prev) {
    for (size_t i = 0; i < children.size(); ++i) {
      const double at = children[i].at;
      if (at > q + kEps) break;
      TweenCore& c = *children[i].tween;
      if (c.killed || c.complete) continue;
      c.Goto(q - at, rewind);
      if (killed) return;
    }
  } else {
    for (size_t i = children.size(); i-- > 0;) {
      const double at = children[i].at;
      TweenCore& c = *children[i].tween;
      if (c.killed) continue;
      if (q < at - kEps) {
        if (c.started || c.complete) c.RewindToStart();
      } else {
        c.Goto(q - at, rewind);
      }
      if (killed) return;
    }
  }
}

void SequenceCore::OnRewound() {
  for (size_t i = children.size(); i-- > 0;) children[i].tween->RewindToStart();
  innerPrev = 0;
  lastLoop = 0;
}

void SequenceCore::SilentKill() {
  TweenCore::SilentKill();
  for (auto& c : children) c.tween->SilentKill();
}

void SequenceCore::Release() {
  TweenCore::Release();
  for (auto& c : children) c.tween->Release();
}

}  // namespace detail

// ---- handles ----

template <class Self>
bool TweenApi<Self>::IsActive() const {
  return core_ && !core_->killed;
}
template <class Self>
bool TweenApi<Self>::IsPlaying() const {
  return IsActive() && !core_->paused;
}
template <class Self>
bool TweenApi<Self>::IsComplete() const {
  return core_ && core_->complete;
}
template <class Self>
float TweenApi<Self>::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return static_cast<float>(core_->duration);
  return core_->Endless() ? -1.0f : static_cast<float>(core_->duration * core_->loops);
}
template <class Self>
float TweenApi<Self>::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  double p = std::max(0.0, core_->position - core_->delay);
  if (!includeLoops && core_->duration > 0) p -= core_->duration * std::min(core_->completedLoops, std::max(0, core_->loops - 1));
  return static_cast<float>(p);
}
template <class Self>
int TweenApi<Self>::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}
template <class Self>
int TweenApi<Self>::Loops() const {
  return core_ ? core_->loops : 0;
}
template <class Self>
const std::string& TweenApi<Self>::Id() const {
  static const std::string kNone;
  return core_ && core_->extras ? core_->extras->id : kNone;
}

template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {};
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {overshootOrAmplitude, 0};
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {amplitude, period};
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetEase(std::function<float(float)> curve) {
  if (core_) core_->X().curve = std::move(curve);
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetId(std::string id) {
  if (core_) core_->X().id = std::move(id);
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetRelative(bool relative) {
  if (core_ && !core_->started) core_->relative = relative;
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetSnapping(bool snap) {
  if (core_) core_->snapping = snap;
  return self();
}
template <class Self>
Self& TweenApi<Self>::SetLink(Tracked& link) {
  if (core_) {
    core_->X().link = Ref<Tracked>(&link);
    core_->X().hasLink = true;
  }
  return self();
}
template <class Self>
Self& TweenApi<Self>::From() {
  if (core_ && !core_->killed) core_->ApplyFrom();
  return self();
}
template <class Self>
Self& TweenApi<Self>::OnStart(std::function<void()> fn) {
  if (core_) core_->X().onStart = std::move(fn);
  return self();
}
template <class Self>
Self& TweenApi<Self>::OnUpdate(std::function<void()> fn) {
  if (core_) core_->X().onUpdate = std::move(fn);
  return self();
}
template <class Self>
Self& TweenApi<Self>::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->X().onStepComplete = std::move(fn);
  return self();
}
template <class Self>
Self& TweenApi<Self>::OnComplete(std::function<void()> fn) {
  if (core_) core_->X().onComplete = std::move(fn);
  return self();
}
template <class Self>
Self& TweenApi<Self>::OnKill(std::function<void()> fn) {
  if (core_) core_->X().onKill = std::move(fn);
  return self();
}
template <class Self>
Self& TweenApi<Self>::Pause() {
  if (core_) core_->paused = true;
  return self();
}
template <class Self>
Self& TweenApi<Self>::Play() {
  if (core_) core_->paused = false;
  return self();
}
template <class Self>
void TweenApi<Self>::Kill(bool complete) {
  if (!core_ || core_->killed || core_->nested) return;
  core_->KillNow(complete);
}

template class TweenApi<Tween>;
template class TweenApi<Sequence>;

detail::SequenceCore* Sequence::seq() const {
  auto* s = static_cast<detail::SequenceCore*>(core_.get());
  return s && !s->killed ? s : nullptr;
}

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = seq()) s->Add(s->duration, t.core_);
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (auto* s = seq()) s->Add(s->lastInsert, t.core_);
  return *this;
}
Sequence& Sequence::Insert(float atTime, const Tween& t) {
  if (auto* s = seq()) s->Add(atTime, t.core_);
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (auto* s = seq(); s && t.core_ && !t.core_->killed) {
    s->Shift(t.core_->Endless() ? t.core_->delay + t.core_->duration : t.core_->Total());
    s->Add(0, t.core_);
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = seq()) {
    if (!QV_ASSERT(!s->started && s->position <= 0, "Sequence: cannot change a sequence that has started"))
      return *this;
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = seq()) s->Shift(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = seq()) InsertCallback(static_cast<float>(s->duration), std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = seq()) {
    auto cb = std::make_shared<detail::CallbackTween>();
    cb->runner = s->runner;
    cb->target = s->target;
    cb->X().onComplete = std::move(fn);
    s->Add(atTime, cb);
  }
  return *this;
}

// ---- runner ----

TweenRunner::TweenRunner(Scene& scene) : scene_(scene) {}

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

Tween TweenRunner::DelayedCall(Tracked& owner, float delay, std::function<void()> fn, bool unscaled) {
  auto core = std::make_shared<detail::CallbackTween>();
  core->X().onComplete = std::move(fn);
  core->delay = std::max(0.0f, delay);
  core->unscaled = unscaled;
  return Add(std::move(core), owner);
}

void TweenRunner::Update() {
  const Time& tm = scene_.GetTime();
  stepping_ = true;
  // Index loop: callbacks may add tweens (which are visited in this pass when they carry leftover time).
  for (size_t i = 0; i < roots_.size(); ++i) {
    detail::TweenCore* c = roots_[i].get();
    if (c->killed || c->nested) continue;
    double dt;
    if (c->catchUp >= 0) {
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
