/*
 * Maps elapsed time to an eased fraction through two entry points. EvaluateEase limits the time to
 * the duration and answers 1 at the end, except for a custom curve, which ends at its own value;
 * EvaluateEaseNumber takes a plain number and lets the standard formulas run on past the end. Both
 * hand the standard eases to Formula and custom ones to CurveValue, while the flash eases add
 * FlashValue's blink to a simpler progress. No mutable state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness, 7.5625 being 2.75 squared. The first reaches 1 at s =
// 1/2.75; each later one is centred on its own low point (0.75, 0.9375, 0.984375) and meets its
// neighbour at 1: at 2/2.75 the offset is 0.5/2.75, so 0.25 + 0.75 = 1.
float OutBounce(float s) {
  if (s < 1.0f / 2.75f) return 7.5625f * s * s;
  if (s < 2.0f / 2.75f) {
    s -= 1.5f / 2.75f;
    return 7.5625f * s * s + 0.75f;
  }
  if (s < 2.5f / 2.75f) {
    s -= 2.25f / 2.75f;
    return 7.5625f * s * s + 0.9375f;
  }
  s -= 2.625f / 2.75f;
  return 7.5625f * s * s + 0.984375f;
}

// OutBounce turned round in time and value, so 0 gives 1 - OutBounce(1) = 0.
float InBounce(float s) { return 1.0f - OutBounce(1.0f - s); }

// The elastic eases work in seconds, as the period is a share of the duration.
void ElasticShape(float duration, float& amplitude, float& period, float& shift, float defaultPeriodShare) {
  // Period, amplitude and shift are written back for the caller's formula: a 2 second ease with
  // period 0 and a share of 0.3 gets a period of 0.6 and, at amplitude 1, a shift of 0.15.
  if (period == 0.0f) period = duration * defaultPeriodShare;
  // asin needs 1 / amplitude to be at most 1. The shift makes amplitude * sin(-shift * 2 pi /
  // period) equal -1, so that OutElastic's formula gives -1 + 1 = 0 at time 0.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    shift = period / 4.0f;
  } else {
    shift = period / kTwoPi * std::asin(1.0f / amplitude);
  }
}

// Exactly 0 at the start and exactly 1 at the end (the formula there misses by 2^-10); before and after,
// the formula.
float InElastic(float t, float d, float a, float p) {
  if (t == 0.0f) return 0.0f;
  float s = t / d;
  if (s == 1.0f) return 1.0f;
  float shift = 0.0f;
  ElasticShape(d, a, p, shift, 0.3f);
  // Counted back from the end, so the factor 2^(10s) grows to 1 there.
  s -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * s) * std::sin((s * d - shift) * kTwoPi / p));
}

float OutElastic(float t, float d, float a, float p) {
  if (t == 0.0f) return 0.0f;
  const float s = t / d;
  if (s == 1.0f) return 1.0f;
  float shift = 0.0f;
  ElasticShape(d, a, p, shift, 0.3f);
  return a * std::pow(2.0f, -10.0f * s) * std::sin((s * d - shift) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float d, float a, float p) {
  if (t == 0.0f) return 0.0f;
  float s = t / (d * 0.5f);
  if (s == 2.0f) return 1.0f;
  float shift = 0.0f;
  ElasticShape(d, a, p, shift, 0.3f * 1.5f);
  // s ran over 0..2 and now changes sign at the middle, where both halves give 0.5.
  s -= 1.0f;
  if (s < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * s) * std::sin((s * d - shift) * kTwoPi / p));
  return a * std::pow(2.0f, -10.0f * s) * std::sin((s * d - shift) * kTwoPi / p) * 0.5f + 1.0f;
}

// The blink on top of a flash ease's progress: reaches the end value `blinks` times and falls back to
// the progress between blinks; with a period the blinks fade out towards the end.
float FlashValue(float progress, float s, float overshoot, float period) {
  // A whole count of blinks brings the wave back to 0 at s = 1. The default overshoot 1.70158
  // rounds to 2, with peaks at s = 0.25 and 0.75.
  const float blinks = std::max(1.0f, std::round(overshoot));
  const float wave = std::sin(kPi * blinks * s);
  float strength = wave * wave;
  // s must not pass 1 here: pow of a negative base with a fractional exponent is NaN.
  if (period > 0.0f) strength *= std::pow(1.0f - s, period);
  return progress + (1.0f - progress) * strength;
}

// The standard formulas (numbers 0 to 31) at elapsed time `t` of duration `d` > 0, `s` = t / d, with
// nothing limited: before 0 and after d each formula goes on.
float Formula(Ease ease, float t, float d, float s, float overshoot, float period) {
  // The in-out halves.
  const float h = s * 2.0f;
  switch (ease) {
    case Ease::Linear: return s;
    case Ease::InSine: return 1.0f - std::cos(s * kHalfPi);
    case Ease::OutSine: return std::sin(s * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * s) - 1.0f);
    case Ease::InQuad: return s * s;
    case Ease::Unset:
    case Ease::OutQuad: return -s * (s - 2.0f);
    case Ease::InOutQuad:
      // h is 1 at the middle, where both halves give 0.5; the later cases that test h join the
      // same way.
      if (h < 1.0f) return 0.5f * h * h;
      return -0.5f * ((h - 1.0f) * (h - 3.0f) - 1.0f);
    case Ease::InCubic: return s * s * s;
    case Ease::OutCubic: {
      const float u = s - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (h < 1.0f) return 0.5f * h * h * h;
      const float u = h - 2.0f;
      return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::InQuart: return s * s * s * s;
    case Ease::OutQuart: {
      const float u = s - 1.0f;
      return -(u * u * u * u - 1.0f);
    }
    case Ease::InOutQuart: {
      if (h < 1.0f) return 0.5f * h * h * h * h;
      const float u = h - 2.0f;
      return -0.5f * (u * u * u * u - 2.0f);
    }
    case Ease::InQuint: return s * s * s * s * s;
    case Ease::OutQuint: {
      const float u = s - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (h < 1.0f) return 0.5f * h * h * h * h * h;
      const float u = h - 2.0f;
      return 0.5f * (u * u * u * u * u + 2.0f);
    }
    // Exact at the ends, where the formulas miss by 2^-10.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (s - 1.0f));
    case Ease::OutExpo: return t == d ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * s);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == d) return 1.0f;
      if (h < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (h - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (h - 1.0f)));
    case Ease::InCirc: return -(std::sqrt(1.0f - s * s) - 1.0f);
    case Ease::OutCirc: {
      const float u = s - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (h < 1.0f) return -0.5f * (std::sqrt(1.0f - h * h) - 1.0f);
      const float u = h - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: return InElastic(t, d, overshoot, period);
    case Ease::OutElastic: return OutElastic(t, d, overshoot, period);
    case Ease::InOutElastic: return InOutElastic(t, d, overshoot, period);
    // Negative from the start until s = overshoot / (overshoot + 1), about 0.63 with the default.
    case Ease::InBack: return s * s * ((overshoot + 1.0f) * s - overshoot);
    case Ease::OutBack: {
      const float u = s - 1.0f;
      return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float o = overshoot * 1.525f;
      if (h < 1.0f) return 0.5f * (h * h * ((o + 1.0f) * h - o));
      const float u = h - 2.0f;
      return 0.5f * (u * u * ((o + 1.0f) * u + o) + 2.0f);
    }
    case Ease::InBounce: return InBounce(s);
    case Ease::OutBounce: return OutBounce(s);
    case Ease::InOutBounce:
      // Each half is a full bounce at half height: s = 0.25 gives InBounce(0.5) * 0.5 = 0.234375 *
      // 0.5, about 0.117.
      if (s < 0.5f) return InBounce(s * 2.0f) * 0.5f;
      return OutBounce(s * 2.0f - 1.0f) * 0.5f + 0.5f;
    default: return s;
  }
}

// A custom ease: the curve over its own time range, or linear without a curve (or without keys).
float CurveValue(const AnimationCurve* curve, float s) {
  if (!curve || curve->Length() == 0) return s;
  const auto& keys = curve->Keys();
  const float first = keys.front().time;
  const float last = keys.back().time;
  // With keys from 2 to 6, s = 0.5 asks for time 4. EvaluateEaseNumber may pass s outside 0..1,
  // which asks for a time outside the keys.
  return curve->Evaluate(first + (last - first) * s);
}

// Indexed by ease number, so the order must follow the enum. A missing entry would still compile
// and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",      "Linear",        "InSine",         "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad",  "InCubic",       "OutCubic",       "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",    "OutQuint",      "InOutQuint",     "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",    "InOutCirc",     "InElastic",      "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack",  "InBounce",      "OutBounce",      "InOutBounce", "Flash",        "InFlash",   "OutFlash",
    "InOutFlash", "INTERNAL_Zero", "INTERNAL_Custom"};

// Pairs built from kNames at compile time, so the names are listed once.
constexpr auto kNamedEases = [] {
  std::array<std::pair<std::string_view, Ease>, kEaseCount> named{};
  for (int number = 0; number < kEaseCount; ++number)
    named[static_cast<size_t>(number)] = {kNames[static_cast<size_t>(number)], static_cast<Ease>(number)};
  return named;
}();

}  // namespace

Ease EaseFromNumber(int number) {
  if (number < 0 || number >= kEaseCount) return Ease::Unset;
  return static_cast<Ease>(number);
}

std::string_view EaseName(Ease ease) {
  const int number = static_cast<int>(ease);
  if (number < 0 || number >= kEaseCount) return "Unset";
  return kNames[static_cast<size_t>(number)];
}

EnumNameTable<Ease> EaseNames() { return kNamedEases; }

float EvaluateEase(Ease ease, float elapsed, float duration, float overshoot, float period,
                   const AnimationCurve* curve) {
  if (ease == Ease::INTERNAL_Zero) return 1.0f;
  // A custom curve with keys goes on even when the duration is 0: s is then 1 and the curve is
  // evaluated at its last key's time.
  if (duration <= 0.0f || elapsed >= duration) {
    // Elastic and back already end exactly at 1; a custom curve ends where it ends.
    if (ease != Ease::INTERNAL_Custom || !curve || curve->Length() == 0) return 1.0f;
  }
  const float t = std::max(0.0f, std::min(elapsed, duration));
  const float s = duration > 0.0f ? t / duration : 1.0f;
  switch (ease) {
    case Ease::Flash: return FlashValue(s, s, overshoot, period);
    case Ease::InFlash: return FlashValue(s * s, s, overshoot, period);
    case Ease::OutFlash:
      return FlashValue(Formula(Ease::OutQuad, t, duration, s, overshoot, period), s, overshoot, period);
    case Ease::InOutFlash:
      return FlashValue(Formula(Ease::InOutQuad, t, duration, s, overshoot, period), s, overshoot, period);
    case Ease::INTERNAL_Custom: return CurveValue(curve, s);
    default: return Formula(ease, t, duration, s, overshoot, period);
  }
}

float EvaluateEaseNumber(int number, float elapsed, float duration, float amplitude, float period,
                         const AnimationCurve* curve) {
  const Ease ease = EaseFromNumber(number);
  // Comes before any division by the duration. A custom curve also answers 1 here for a duration
  // of 0, unlike in EvaluateEase, which evaluates its end.
  if (ease == Ease::INTERNAL_Zero || duration <= 0.0f) return 1.0f;
  switch (ease) {
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    // Goes through EvaluateEase because it limits the time, which FlashValue needs.
    case Ease::InOutFlash: return EvaluateEase(ease, elapsed, duration, amplitude, period);
    case Ease::INTERNAL_Custom: return CurveValue(curve, elapsed / duration);
    default: return Formula(ease, elapsed, duration, elapsed / duration, amplitude, period);
  }
}

}  // namespace engine
