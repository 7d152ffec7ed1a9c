// The easing functions of the tweening library, in the numbering the scripts pass (ease numbers are
// stored in content and sent by Lua as plain integers, so the order of this enum never changes).
// Main thread or any thread: the functions are pure.
#pragma once

#include <string_view>

#include "engine/core/EnumNames.h"

namespace engine {

class AnimationCurve;

enum class Ease : int {
  Unset = 0,  // evaluated as OutQuad
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
  INTERNAL_Zero = 36,    // always the end value
  INTERNAL_Custom = 37,  // the tween's own curve (linear without one)
};

inline constexpr int kEaseCount = 38;

// The default overshoot of the back eases and amplitude of the elastic ones; period 0 lets the elastic
// eases pick their usual period (0.3 of the duration, 0.45 for in-out).
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

// A script's number as an ease; numbers outside 0..37 fall back to Unset (out-quad), with no error,
// because a bad number in content should not stop a window from animating.
Ease EaseFromNumber(int number);
std::string_view EaseName(Ease ease);
// Every ease by its name, in number order.
EnumNameTable<Ease> EaseNames();

// The eased fraction (0 at the start, 1 at the end; elastic and back leave 0..1 on the way) of a
// tween `elapsed` seconds into `duration`. A duration of 0 or less is complete. `curve` serves
// INTERNAL_Custom only.
//
// The flash eases blink: `overshootOrAmplitude` (rounded, at least 1) is the number of blinks, each
// going out to the end value and back towards the underlying progress (linear for Flash, quadratic
// in for InFlash, out for OutFlash, in-out for InOutFlash); a positive `period` makes the blinks fade
// as the tween advances. All four start at 0 and end at 1.
float EvaluateEase(Ease ease, float elapsed, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = kDefaultPeriod, const AnimationCurve* curve = nullptr);

// The ease of a script's number (EaseFromNumber's rules: outside 0..37 out-quad) `elapsed` seconds
// into `duration`, with the elapsed time not limited to the duration: past the end every formula goes
// on, so out-quad turns back, the elastic eases keep ringing and in-circ has no value (NaN). The
// amplitude and the period are in the units of `elapsed` (a period of 0 picks the usual 0.3 of the
// duration, 0.45 for in-out); the back eases take the amplitude as their overshoot. The elastic and
// expo eases are exactly 0 at 0 and 1 at the duration. A duration of 0 or less is complete (1), zero
// (36) is always 1, custom (37) follows `curve` over its time range and is linear without one; the
// flash eases blink as EvaluateEase's do, within the duration.
float EvaluateEaseNumber(int number, float elapsed, float duration, float amplitude, float period,
                         const AnimationCurve* curve = nullptr);

}  // namespace engine
