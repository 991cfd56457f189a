/*
 * Maps a time fraction to an eased fraction with one closed formula per curve. EaseEval divides
 * time by duration and hands over to EaseAt, whose switch holds the formulas; the bounce and
 * elastic cases share the helpers above it. Nothing clamps t, so callers keep it within 0..1. The
 * name table converts between enum values and text by position alone.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four parabolas of the same steepness. Each later piece is shifted so that it starts and ends at
// 1 and dips to 0.75, 0.9375 and 0.984375 in turn; at t = 2 / 2.75 both neighbouring pieces give
// 1, so the curve has no jump.
float OutBounce01(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Elastic amplitude a and phase shift s from the parameters (period p already resolved).
void ElasticShape(float amplitude, float p, float& a, float& s) {
  // The arcsine in the other branch needs 1 / a to be at most 1, so smaller amplitudes are raised
  // to 1, where asin(1) is a quarter wave, p / 4.
  if (amplitude < 1) {
    a = 1;
    s = p / 4;
  } else {
    // The default amplitude is by far the most used: its arcsine once.
    static const float kDefaultAsin = std::asin(1 / kDefaultOvershoot);
    a = amplitude;
    // This shift makes a * sin(-s * 2 pi / p) equal -1, which is what lets OutElastic begin at 0
    // after its + 1.
    s = p / kTwoPi * (amplitude == kDefaultOvershoot ? kDefaultAsin : std::asin(1 / a));
  }
}

// In the order of the Ease enum: EaseFromName casts the index to an Ease and EaseName indexes with
// one, so a new curve must go to the same place in both.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine",  "InQuad",       "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",
    "OutCirc",   "InOutCirc",  "InBack",       "OutBack",   "InOutBack",  "InElastic",    "OutElastic",
    "InOutElastic", "InBounce", "OutBounce",   "InOutBounce"};

}  // namespace

float EaseEval(Ease ease, float time, float duration, EaseParams params) {
  // A tween without length counts as finished, which also avoids dividing by zero.
  if (duration <= 0) return 1;
  return EaseAt(ease, time / duration, duration, params);
}

float EaseAt(Ease ease, float t, float duration, EaseParams params) {
  const float s = params.overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPiF * t) - 1);
    case Ease::InQuad: return t * t;
    // Unset shares the curve of kDefaultEase, so changing that constant means moving this label
    // too.
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: {
      float u = t * 2;
      if (u < 1) return 0.5f * u * u;
      u -= 1;
      return -0.5f * (u * (u - 2) - 1);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      float u = t * 2;
      if (u < 1) return 0.5f * u * u * u;
      u -= 2;
      return 0.5f * (u * u * u + 2);
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return -(u * u * u * u - 1);
    }
    case Ease::InOutQuart: {
      float u = t * 2;
      if (u < 1) return 0.5f * u * u * u * u;
      u -= 2;
      return -0.5f * (u * u * u * u - 2);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      float u = t * 2;
      if (u < 1) return 0.5f * u * u * u * u * u;
      u -= 2;
      return 0.5f * (u * u * u * u * u + 2);
    }
    // The power alone gives 2^-10, about 0.001, at t = 0; the exact test makes the curve start at
    // a true 0. The other Expo cases pin their ends for the same reason.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float u = t * 2;
      if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
    }
    // The root needs t * t to be at most 1; beyond that the result is NaN.
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      float u = t * 2;
      if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
      u -= 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    // With s = 1.70158 the curve dips to about -0.1 near t = 0.42 before it rises to 1.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      float k = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
      u -= 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::InElastic: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float p = params.period > 0 ? params.period : duration * 0.3f;
      float a, sh;
      ElasticShape(params.overshootOrAmplitude, p, a, sh);
      float u = t - 1;
      // u * duration puts the phase in the unit of p, so the same period gives more waves in a
      // longer run.
      return -(a * std::pow(2.0f, 10 * u) * std::sin((u * duration - sh) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float p = params.period > 0 ? params.period : duration * 0.3f;
      float a, sh;
      ElasticShape(params.overshootOrAmplitude, p, a, sh);
      return a * std::pow(2.0f, -10 * t) * std::sin((t * duration - sh) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float p = params.period > 0 ? params.period : duration * (0.3f * 1.5f);
      float a, sh;
      ElasticShape(params.overshootOrAmplitude, p, a, sh);
      float u = t * 2 - 1;
      // Each half spans one unit of u, with -1 at the start, 0 in the middle and 1 at the end.
      if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u * duration - sh) * kTwoPi / p));
      return a * std::pow(2.0f, -10 * u) * std::sin((u * duration - sh) * kTwoPi / p) * 0.5f + 1;
    }
    case Ease::InBounce: return 1 - OutBounce01(1 - t);
    case Ease::OutBounce: return OutBounce01(t);
    case Ease::InOutBounce:
      // Each half runs a whole bounce at double speed and half height; both give 0.5 at t = 0.5.
      if (t < 0.5f) return (1 - OutBounce01(1 - t * 2)) * 0.5f;
      return OutBounce01(t * 2 - 1) * 0.5f + 0.5f;
  }
  return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace eng
