// What each kind of tween sets: properties, punches and shakes, jumps and paths.
#include <algorithm>
#include <cmath>

#include "engine/Tween.h"
#include "engine/TweenDetail.h"

namespace eng {
namespace detail {
namespace {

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
// Rounds to nearest with halves away from zero, so an int tween with change 3 at 0.5 moves by 2,
// not by a truncated 1.
inline int Mul(int a, float k) { return static_cast<int>(std::lround(static_cast<float>(a) * k)); }
inline Vec2 Mul(Vec2 a, float k) { return a * k; }
inline Vec3 Mul(Vec3 a, float k) { return a * k; }
inline Color Mul(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline float Snap(float a) { return std::round(a); }
inline int Snap(int a) { return a; }
inline Vec2 Snap(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
inline Vec3 Snap(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
// Channels pass through unrounded, since whole numbers would wipe out the shades between 0 and 1.
inline Color Snap(Color a) { return a; }

// fmod leaves a value strictly between -360 and 360, so one correction is enough to reach
// -180..180. For example 350 becomes -10, and 540 becomes 180.
float WrapAngle(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace
// ---- PropTween ----

template <class T>
void PropTween<T>::Startup() {
  // ApplyFrom() has already fixed both ends when fromSet is true. Reading the getter again would
  // take the "from" value as the start and add a relative end twice.
  if (!fromSet) {
    start = getter();
    if (relative) end = Add(start, end);
    if constexpr (std::is_same_v<T, Vec3>) {
      // Moves the end to the nearest equivalent angle: from 350 to 10 the difference -340 wraps to
      // 20, so the end becomes 370. Relative turns skip this and keep whole revolutions.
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
  // Swaps the ends at once: with a current value of 2 and an end of 5 it runs from 5 back to 2, or
  // from 7 if relative.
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
  // The exact end values are used at 0 and 1, so float error in start + change * e can't leave the
  // value slightly off.
  if (e == 1.0f) v = end;
  else if (e == 0.0f) v = start;
  else v = Add(start, Mul(change, e));
  // Each finished loop shifts the range by one full change: for 0 to 10, loop index 2 runs from 20
  // to 30.
  if (loopType == LoopType::Incremental && loopIndex > 0) v = Add(v, Mul(change, static_cast<float>(loopIndex)));
  if (snapping) v = Snap(v);
  setter(v);
}

// The template bodies live here, so other source files can link only against the types listed.
template class PropTween<float>;
template class PropTween<int>;
template class PropTween<Vec2>;
template class PropTween<Vec3>;
template class PropTween<Color>;

// ---- punch/shake, jump, path ----

void OffsetTween::Apply(double loopPos, int loopIndex, bool) {
  // Two keys are the minimum, because keys.size() - 2 below is unsigned and would wrap.
  if (!setter || keys.size() < 2) return;
  float e = std::clamp(Fraction(loopPos, loopIndex, kDefaultEase), 0.0f, 1.0f);
  Vec3 off{};
  if (e < 1.0f) {
    // Keys are evenly spaced: with 5 keys, e = 0.6 gives x = 2.4, which is 0.4 of the way from
    // keys[2] to keys[3].
    const float x = e * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    off = Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
  }
  if (snapping) off = Snap(off);
  if (off == applied) return;
  // Takes out its own last offset before adding the new one, so movement written by other code in
  // between is kept.
  setter(getter() - applied + off);
  applied = off;
}

void JumpTween::Apply(double loopPos, int loopIndex, bool) {
  if (!setter) return;
  float e = Fraction(loopPos, loopIndex, kDefaultEase);
  // Hop timing follows plain time, not the ease, so the hops stay equal in length whatever curve
  // moves the base position.
  double lin = duration > 0 ? std::clamp(loopPos / duration, 0.0, 1.0) : 1.0;
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) lin = 1.0 - lin;
  Vec3 v = e == 1.0f ? end : (e == 0.0f ? start : Lerp(start, end, e));
  if (lin > 0 && lin < 1) {
    // With 2 jumps, lin = 0.25 gives frac 0.5 and a height of exactly power; lin = 0.5 gives frac
    // 0, a landing.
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
  // Running length at each waypoint: segments of 3 and 4 give 0, 3, 7. Apply() uses it to keep
  // speed even across unequal segments.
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
    // Finds the segment holding distance d. With lengths 0, 3, 7 and d = 5 it gives i = 2, half
    // way along the second segment.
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
}  // namespace detail
}  // namespace eng
