// The handles the game holds: settings, state and control of a tween or a sequence.
#include <algorithm>

#include "engine/Assert.h"
#include "engine/Tween.h"
#include "engine/TweenDetail.h"

namespace eng {

// ---- handles ----

template <class Self>
bool TweenApi<Self>::IsActive() const {
  return core_ && !core_->killed;
}
// The paused flag does not affect IsActive, so a paused tween still counts as active.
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
  // position counts the delay, so a tween still waiting gives a negative difference: at position
  // 0.4 with a delay of 1, the result is held at 0.
  double p = std::max(0.0, core_->position - core_->delay);
  // For a finite count, the min keeps the last loop in the result. Three loops of 0.5 s played to
  // the end give p = 1.5; with completedLoops at 3, only 2 * 0.5 is taken off, leaving 0.5 rather
  // than 0.
  if (!includeLoops && core_->duration > 0)
    p -= core_->duration * std::min(core_->completedLoops, std::max(0, core_->loops - 1));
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
  // Returned by reference, so it must outlive the call: this serves empty handles and tweens that
  // never allocated extras.
  static const std::string kNone;
  return core_ && core_->extras ? core_->extras->id : kNone;
}

template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {};
    // Drops a curve set earlier, so the last SetEase call decides. Testing extras first avoids
    // allocating them just to clear an empty field.
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {overshootOrAmplitude, 0};
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (core_) {
    core_->ease = ease;
    core_->easeParams = {amplitude, period};
    if (core_->extras) core_->extras->curve = nullptr;
  }
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetEase(std::function<float(float)> curve) {
  // X() allocates the extras on first use. The ease and its parameters stay as they were.
  if (core_) core_->X().curve = std::move(curve);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Any negative count is stored as -1, and 0 becomes 1, so a tween has at least one loop.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetId(std::string id) {
  if (core_) core_->X().id = std::move(id);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetRelative(bool relative) {
  // Ignored after the start, because starting may already have folded the offset into the end
  // value, as JumpTween::Startup does with end = start + end.
  if (core_ && !core_->started) core_->relative = relative;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetSnapping(bool snap) {
  if (core_) core_->snapping = snap;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetAmbient(bool ambient) {
  if (core_) core_->ambient = ambient;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetMotion(bool motion) {
  if (core_) core_->motion = motion;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::SetLink(Tracked& link) {
  if (core_) {
    core_->X().link = Ref<Tracked>(&link);
    // A dead link and a link never set both read as null. This flag tells them apart in
    // TargetAlive, so a tween without a link is not taken for one whose link died.
    core_->X().hasLink = true;
  }
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::From() {
  // A killed tween may already have been released, which empties its getter and setter, and
  // calling an empty std::function throws. Kinds that do not override ApplyFrom, sequences among
  // them, ignore this call.
  if (core_ && !core_->killed) core_->ApplyFrom();
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::OnStart(std::function<void()> fn) {
  // Each event has one slot: a second call replaces the earlier function rather than adding to it.
  // The same holds for the other On... setters.
  if (core_) core_->X().onStart = std::move(fn);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::OnUpdate(std::function<void()> fn) {
  if (core_) core_->X().onUpdate = std::move(fn);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->X().onStepComplete = std::move(fn);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::OnComplete(std::function<void()> fn) {
  if (core_) core_->X().onComplete = std::move(fn);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::OnKill(std::function<void()> fn) {
  if (core_) core_->X().onKill = std::move(fn);
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::Pause() {
  if (core_) core_->paused = true;
  return Derived();
}
template <class Self>
Self& TweenApi<Self>::Play() {
  if (core_) core_->paused = false;
  return Derived();
}
template <class Self>
void TweenApi<Self>::Kill(bool complete) {
  // A second Kill does nothing, so the end is not run twice. A nested tween is left alone because
  // its sequence drives it.
  if (!core_ || core_->killed || core_->nested) return;
  core_->KillNow(complete);
}

// The member bodies live in this file and the header declares these two instantiations extern, so
// another handle type deriving from TweenApi needs its own line here.
template class TweenApi<Tween>;
template class TweenApi<Sequence>;

detail::SequenceCore* Sequence::Seq() const {
  // The cast is unchecked: a Sequence must hold a SequenceCore. Null stays null, and a killed
  // sequence also yields null, which turns the building calls below into no-ops.
  auto* s = static_cast<detail::SequenceCore*>(core_.get());
  return s && !s->killed ? s : nullptr;
}

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = Seq()) s->Add(s->duration, t.core_);
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  // lastInsert begins at 0, so joining to an empty sequence places the tween at its start.
  if (auto* s = Seq()) s->Add(s->lastInsert, t.core_);
  return *this;
}
Sequence& Sequence::Insert(float atTime, const Tween& t) {
  if (auto* s = Seq()) s->Add(atTime, t.core_);
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (auto* s = Seq(); s && t.core_ && !t.core_->killed) {
    // Shift before adding, or the new tween would be moved along with the others. An endless tween
    // has an infinite Total, so one loop counts instead: delay 0.1 and duration 0.4 move the rest
    // by 0.5.
    s->Shift(t.core_->Endless() ? t.core_->delay + t.core_->duration : t.core_->Total());
    s->Add(0, t.core_);
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) {
    // An interval adds no child, only length, so the check is made here. position includes the
    // delay, so a sequence that has begun waiting is refused too.
    if (!QV_ASSERT(!s->started && s->position <= 0, "Sequence: cannot change a sequence that has started"))
      return *this;
    // Later appends start from the longer duration: 0.5 plus an interval of 0.2 puts the next one
    // at 0.7. lastInsert is untouched, so a Join still lines up with the tween before the gap.
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Seq()) s->Shift(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = Seq()) InsertCallback(static_cast<float>(s->duration), std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = Seq()) {
    // A callback is a child of zero length whose onComplete is fn. It does not pass through
    // TweenRunner::Add, so it takes the runner and target from the sequence; without a target,
    // TargetAlive would be false.
    auto cb = std::make_shared<detail::CallbackTween>();
    cb->runner = s->runner;
    cb->target = s->target;
    cb->X().onComplete = std::move(fn);
    s->Add(atTime, cb);
  }
  return *this;
}

}  // namespace eng
