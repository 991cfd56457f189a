// Sequences: children placed on one timeline, played by the sequence's own clock.
#include <algorithm>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenDetail.h"

namespace eng {
namespace detail {

// ---- SequenceCore ----

void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& t) {
  if (!t || t->killed) return;
  if (!QV_ASSERT(t.get() != this, "Sequence: cannot contain itself")) return;
  if (!QV_ASSERT(!t->nested, "Tween: already inside a sequence")) return;
  if (!QV_ASSERT(!started && position <= 0, "Sequence: cannot change a sequence that has started")) return;
  // The sequence's duration is built from each child's Total(), so an endless child is made finite
  // before it is measured.
  if (t->Endless()) {
    log::Warning("Tween: endless loops inside a sequence play once");
    t->loops = 1;
  }
  t->nested = true;
  at = std::max(0.0, at);
  // upper_bound puts a child after those with the same start time, so ties play in insertion
  // order. Apply() relies on this sorting.
  auto pos = std::upper_bound(children.begin(), children.end(), at, [](double v, const Child& c) { return v < c.at; });
  children.insert(pos, Child{at, t});
  duration = std::max(duration, at + t->Total());
  lastInsert = at;
}

void SequenceCore::Shift(double by) {
  if (!QV_ASSERT(!started && position <= 0, "Sequence: cannot change a sequence that has started")) return;
  // Moving all children by the same amount keeps them sorted.
  for (auto& c : children) c.at += by;
  duration += by;
  lastInsert += by;
}

void SequenceCore::Apply(double loopPos, int loopIndex, bool rewind) {
  if (loopIndex != lastLoop) {
    if (loopType != LoopType::Yoyo) {
      // A restarted loop rewinds the last child first, so when several children drive one value
      // the earliest child's start is restored last. Yoyo skips this because it plays back from
      // where it stands.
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
    // Odd yoyo loops run backwards: with duration 2, loopPos 0.5 gives frac 0.75 and q = 1.5.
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
      // Children are sorted by start, so the rest are still in the future.
      if (at > q + kEps) break;
      TweenCore& c = *children[i].tween;
      if (c.killed || c.complete) continue;
      c.Goto(q - at, rewind);
      // Advancing a child can end up killing this sequence, so the loop stops at once.
      if (killed) return;
    }
  } else {
    // Going backwards, later children are undone before earlier ones.
    for (size_t i = children.size(); i-- > 0;) {
      const double at = children[i].at;
      TweenCore& c = *children[i].tween;
      if (c.killed) continue;
      if (q < at - kEps) {
        // The playhead is now before this child, so it returns to its start if it had been
        // touched.
        if (c.started || c.complete) c.RewindToStart();
      } else {
        c.Goto(q - at, rewind);
      }
      if (killed) return;
    }
  }
}

void SequenceCore::OnRewound() {
  // Reverse order again, for children that share a value.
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

}  // namespace eng
