// [Ease] the easing functions in the scripts' numbering.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/math/AnimationCurve.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int number = 0; number < engine::kEaseCount; ++number) {
    const Ease ease = engine::EaseFromNumber(number);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    // INTERNAL_Zero is the exception to the test's name: it gives 1 from the very start.
    const float start = ease == Ease::INTERNAL_Zero ? 1.0f : 0.0f;
    EXPECT_NEAR(EvaluateEase(ease, 0.0f, 2.0f), start, 1e-5f);
    EXPECT_NEAR(EvaluateEase(ease, 2.0f, 2.0f), 1.0f, 1e-5f);
    // Past the end and with no duration at all, a tween is complete.
    EXPECT_NEAR(EvaluateEase(ease, 3.0f, 2.0f), 1.0f, 1e-5f);
    // 0 of 0 has no share to compute, so a missing duration has to be handled before the division.
    EXPECT_NEAR(EvaluateEase(ease, 0.0f, 0.0f), 1.0f, 1e-5f);
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float fraction;
    float expected;
  };
  // Worked rows: out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and in-out-quad at 0.75 is 1 - 2 * 0.25
  // * 0.25 = 0.875. Out-bounce first touches 1 at 1 / 2.75 of the way. In-back uses the default
  // overshoot of 1.70158 and is about -0.088 at half way.
  const Case cases[] = {
      {Ease::Unset, 0.5f, 0.75f},  // unset is out-quad
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::INTERNAL_Zero, 0.3f, 1.0f},
      {Ease::INTERNAL_Custom, 0.4f, 0.4f},  // without a curve: linear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.fraction));
    // The share is stretched over a duration of 4, so 0.25 is passed as 1 of 4: the result must
    // depend on the share and not on the elapsed time alone.
    EXPECT_NEAR(EvaluateEase(c.ease, c.fraction * 4.0f, 4.0f), c.expected, 1e-4f);
  }
}

TEST(Ease, OvershootingEasesLeaveTheRangeOnTheWay) {
  float highestBack = 0.0f;
  float highestElastic = 0.0f;
  float lowestInBack = 0.0f;
  // Both ends are left out, as every ease sampled here is exactly 0 or 1 there; only the way
  // between can leave the range.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    highestBack = std::max(highestBack, EvaluateEase(Ease::OutBack, t, 1.0f));
    highestElastic = std::max(highestElastic, EvaluateEase(Ease::OutElastic, t, 1.0f));
    lowestInBack = std::min(lowestInBack, EvaluateEase(Ease::InBack, t, 1.0f));
  }
  // With the default overshoot, out-back peaks near 1.1 and in-back dips to about -0.1 at 0.42 of
  // the way, so 0.05 leaves room for the coarse steps.
  EXPECT_GT(highestBack, 1.05f);
  EXPECT_GT(highestElastic, 1.05f);
  EXPECT_LT(lowestInBack, -0.05f);
}

TEST(Ease, NumberingFollowsTheScripts) {
  struct Case {
    int number;
    const char* name;
  };
  // Numbers and names are a fixed contract with the scripts: an ease inserted in the middle would
  // shift all those after it, and this table would show it.
  const Case cases[] = {{0, "Unset"},
                        {1, "Linear"},
                        {2, "InSine"},
                        {6, "OutQuad"},
                        {10, "InOutCubic"},
                        {17, "InExpo"},
                        {22, "InOutCirc"},
                        {23, "InElastic"},
                        {28, "InOutBack"},
                        {31, "InOutBounce"},
                        {32, "Flash"},
                        {35, "InOutFlash"},
                        {36, "INTERNAL_Zero"},
                        {37, "INTERNAL_Custom"},
                        // A number no ease has falls back to unset, which eases out-quad.
                        {-1, "Unset"},
                        {38, "Unset"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(engine::EaseName(engine::EaseFromNumber(c.number)), c.name);
  }
  // One more than the highest number, 37, so it is also the first number that falls back to unset.
  EXPECT_EQ(engine::kEaseCount, 38);
}

TEST(Ease, FlashEasesBlinkToTheEndValue) {
  // Two blinks: at a quarter of the way the value is at the end, at the half way back on the line.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, 1.0f, 2.0f), 1.0f, 1e-5f);
  // The fourth argument, elsewhere the overshoot, is the number of blinks for the flash eases.
  // Between blinks the value returns to the line below, 0.5 here, and not to the start.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 1.0f, 2.0f), 0.5f, 1e-5f);
  // For InFlash that line is curved: 0.5 * 0.5 = 0.25, the same as in-quad.
  EXPECT_NEAR(EvaluateEase(Ease::InFlash, 0.5f, 1.0f, 2.0f), 0.25f, 1e-5f);
}

TEST(Ease, CustomEaseFollowsItsCurveOverTheCurvesTimeRange) {
  // The curve runs from value 0 at time 2 to value 2 at time 4. Half of the duration is therefore
  // read at time 3, which gives 1.
  const engine::AnimationCurve curve = engine::AnimationCurve::Linear(2.0f, 0.0f, 4.0f, 2.0f);
  EXPECT_NEAR(EvaluateEase(Ease::INTERNAL_Custom, 0.5f, 1.0f, engine::kDefaultOvershoot, 0.0f, &curve), 1.0f, 1e-5f);
  // The curve's last value is taken as it is and not scaled to 1, so a custom ease may end
  // elsewhere.
  EXPECT_NEAR(EvaluateEase(Ease::INTERNAL_Custom, 1.0f, 1.0f, engine::kDefaultOvershoot, 0.0f, &curve), 2.0f, 1e-5f);
}

// The scripts' eases past their duration, against values worked out from the standard formulas
// (amplitude 1 and period 1, in seconds; the back eases overshoot by the amplitude). Columns: elapsed
// time as a share of the duration. The elastic rows come again with a duration of 2, where the period
// of 1 second is half the duration. Large values are compared to 1e-5 of their size.
TEST(Ease, ScriptEasesPastTheirDurationFollowTheStandardFormulas) {
  // Marks a table entry where the formula has no real result. It is tested for before any
  // comparison, since NaN is near nothing.
  constexpr float kNotFinite = std::numeric_limits<float>::quiet_NaN();
  // The last two lie past the end. All of them are exact in binary, so a share of 1 gives exactly
  // the duration.
  constexpr float kShares[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
  struct Row {
    int number;
    float duration;
    // One value for each entry of kShares in the same order; a new share needs a new column here
    // and a higher loop limit below.
    float values[7];
  };
  // The flash eases, 32 to 35, and custom, 37, have no row. Past the end nothing is held at 1:
  // in-quad at 1.5 is 2.25, and out-quad turns back to 1 - 0.5 * 0.5 = 0.75. In-circ at 1.5 needs
  // the root of 1 - 2.25, hence no finite value. The elastic wave counts in seconds: at half way
  // in-elastic is -0.03125 with a duration of 1, but with 2 the wave is half a turn further on and
  // the sign flips.
  const Row rows[] = {
      {0, 1.0f, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, 0.75f, 0.0f}},                                // unset: out-quad
      {1, 1.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f}},                                      // linear
      {2, 1.0f, {0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f, 1.70710678f, 2.0f}},        // in-sine
      {3, 1.0f, {0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f, 0.707106781f, 0.0f}},        // out-sine
      {4, 1.0f, {0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f, 0.5f, 0.0f}},                        // in-out-sine
      {5, 1.0f, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 2.25f, 4.0f}},                                // in-quad
      {6, 1.0f, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, 0.75f, 0.0f}},                                // out-quad
      {7, 1.0f, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f, 0.5f, -1.0f}},                                   // in-out-quad
      {8, 1.0f, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f, 3.375f, 8.0f}},                          // in-cubic
      {9, 1.0f, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f, 1.125f, 2.0f}},                          // out-cubic
      {10, 1.0f, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f, 1.5f, 5.0f}},                                 // in-out-cubic
      {11, 1.0f, {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f, 5.0625f, 16.0f}},                  // in-quart
      {12, 1.0f, {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f, 0.9375f, 0.0f}},                   // out-quart
      {13, 1.0f, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f, 0.5f, -7.0f}},                              // in-out-quart
      {14, 1.0f, {0.0f, 0.0009765625f, 0.03125f, 0.237304688f, 1.0f, 7.59375f, 32.0f}},             // in-quint
      {15, 1.0f, {0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f, 1.03125f, 2.0f}},               // out-quint
      {16, 1.0f, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 1.5f, 17.0f}},                            // in-out-quint
      {17, 1.0f, {0.0f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f, 32.0f, 1024.0f}},             // in-expo
      {18, 1.0f, {0.0f, 0.823223305f, 0.96875f, 0.994475728f, 1.0f, 0.999969482f, 0.999999046f}},   // out-expo
      {19, 1.0f, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 0.999999523f, 1.0f}},                     // in-out-expo
      {20, 1.0f, {0.0f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.0f, kNotFinite, kNotFinite}},  // in-circ
      {21, 1.0f, {0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f, 0.866025404f, 0.0f}},       // out-circ
      {22, 1.0f, {0.0f, 0.0669872981f, 0.5f, 0.933012702f, 1.0f, 0.5f, kNotFinite}},                // in-out-circ
      {23, 1.0f, {0.0f, 0.0f, -0.03125f, 0.0f, 1.0f, -32.0f, 1024.0f}},                             // in-elastic
      {24, 1.0f, {0.0f, 1.0f, 1.03125f, 1.0f, 1.0f, 1.00003052f, 0.999999046f}},                    // out-elastic
      {25, 1.0f, {0.0f, -0.015625f, 0.5f, 1.015625f, 1.0f, 0.999999523f, 1.0f}},                    // in-out-elastic
      {26, 1.0f, {0.0f, -0.03125f, 0.0f, 0.28125f, 1.0f, 4.5f, 12.0f}},                             // in-back
      {27, 1.0f, {0.0f, 0.71875f, 1.0f, 1.03125f, 1.0f, 1.5f, 4.0f}},                               // out-back
      {28, 1.0f, {0.0f, -0.0328125f, 0.5f, 1.0328125f, 1.0f, 3.025f, 14.15f}},                      // in-out-back
      {29, 1.0f, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f, -0.890625f, -6.5625f}},          // in-bounce
      {30, 1.0f, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f, 3.234375f, 9.25f}},              // out-bounce
      {31, 1.0f, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f, 5.125f, 16.8125f}},                     // in-out-bounce
      {36, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},                                       // zero
      {23, 2.0f, {0.0f, -0.00552427173f, 0.03125f, -0.176776695f, 1.0f, 32.0f, 1024.0f}},           // in-elastic
      {24, 2.0f, {0.0f, 1.1767767f, 0.96875f, 1.00552427f, 1.0f, 0.999969482f, 0.999999046f}},      // out-elastic
      {25, 2.0f, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 0.999999523f, 1.0f}},                     // in-out-elastic
  };
  for (const Row& row : rows) {
    for (int i = 0; i < 7; ++i) {
      const float t = kShares[i] * row.duration;
      // The last two arguments are amplitude and period. The amplitude of 1 is also the overshoot
      // of the back eases, so in-back at 0.25 is 0.0625 * (2 * 0.25 - 1) = -0.03125. Unlike
      // EvaluateEase, this call goes on past the duration.
      const float value = engine::EvaluateEaseNumber(row.number, t, row.duration, 1.0f, 1.0f);
      SCOPED_TRACE("ease " + std::to_string(row.number) + " at " + std::to_string(t) + " of " +
                   std::to_string(row.duration));
      if (std::isnan(row.values[i])) {
        // Infinity passes as well as NaN: the table only says that no finite number may come out.
        EXPECT_FALSE(std::isfinite(value)) << value;
      } else {
        // The tolerance grows with the value, to about 0.01 for 1024, where a float cannot keep
        // 1e-5. Below 1 it stays at 1e-5, so entries near 0 are not held to an impossible
        // precision.
        EXPECT_NEAR(value, row.values[i], 1e-5f * std::max(1.0f, std::fabs(row.values[i])));
      }
    }
  }
}

TEST(Ease, ScriptEaseNumbersKeepTheirRules) {
  struct Case {
    const char* what;
    int number;
    float elapsed;
    float duration;
    float expected;
  };
  const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  // An unknown number still follows out-quad past the end: at 1.5 it is 0.75 and not 1. Durations
  // of 0 and below are answered with 1 before any division, as 5 of -1 would otherwise give -5.
  // Custom without a curve is the plain share, 3 / 2 = 1.5.
  const Case cases[] = {
      {"a number no ease has eases out-quad, past the end too", 99, 1.5f, 1.0f, 0.75f},
      {"a negative number likewise", -3, 0.5f, 1.0f, 0.75f},
      {"no duration is complete", 26, 0.0f, 0.0f, 1.0f},
      {"a negative duration is complete", 1, 5.0f, -1.0f, 1.0f},
      {"custom without a curve is linear, past the end too", 37, 3.0f, 2.0f, 1.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::EvaluateEaseNumber(c.number, c.elapsed, c.duration, 1.0f, 1.0f), c.expected, 1e-6f) << c.what;
  // With a curve: its time range is the duration, and past the end it holds its last key.
  EXPECT_NEAR(engine::EvaluateEaseNumber(37, 0.5f, 1.0f, 1.0f, 1.0f, &curve), 2.0f, 1e-5f);
  // Three times the duration would be time 6 on a curve whose last key is at time 2, so the value
  // stays at that key's 4.
  EXPECT_NEAR(engine::EvaluateEaseNumber(37, 3.0f, 1.0f, 1.0f, 1.0f, &curve), 4.0f, 1e-5f);
}

}  // namespace
