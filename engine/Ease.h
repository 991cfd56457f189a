#pragma once
// Easing curves: plain functions of time, in a table, so each can be checked against its formula.
#include <string_view>

namespace eng {

enum class Ease : unsigned char {
  Unset,  // a tween that names none uses kDefaultEase
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when it names no ease. Sequences default to Linear.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

// Back: overshootOrAmplitude is the overshoot (1.70158 gives about 10%).
// Elastic: overshootOrAmplitude is the amplitude (below 1 counts as 1) and period is in the same
// unit as the duration (0 picks 0.3 x duration), so "period = duration" means one wave per run.
struct EaseParams {
  float overshootOrAmplitude = kDefaultOvershoot;
  float period = 0;
};

// Eased fraction (0 at time 0, 1 at time == duration; Back and Elastic leave 0..1 in between).
float EaseEval(Ease ease, float time, float duration, EaseParams params = {});
// The same from the fraction t = time / duration (duration still sets the elastic period's scale).
float EaseAt(Ease ease, float t, float duration, EaseParams params = {});
inline float EaseEval01(Ease ease, float t, EaseParams params = {}) { return EaseEval(ease, t, 1.0f, params); }

// "OutQuad" <-> Ease::OutQuad, for data files. Unknown names give false and leave `out` alone.
bool EaseFromName(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace eng
