// The phone's vibration motor. A headless run has none, so every effect is recorded instead of felt:
// tests read what was played, and the desktop client keeps the last few for inspection. Whether the
// device can play continuous effects is the running Player's setting "device.continuousHaptics" (true
// when it is missing or no Player runs): phones without it only know the short impact patterns.
// Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The short, fixed effects every haptic phone can play.
enum class HapticPattern { LightImpact, MediumImpact, HeavyImpact };

struct HapticEffect {
  enum class Kind { Vibration, Continuous, Pattern };

  Kind kind = Kind::Vibration;
  // Continuous effects only: 0..1, seconds, 0..1.
  float intensity = 0.0f;
  float duration = 0.0f;
  float sharpness = 0.0f;
  // Pattern effects only.
  HapticPattern pattern = HapticPattern::LightImpact;
};

class Haptics {
 public:
  static bool SupportsContinuous();

  // The platform's one standard vibration.
  static void Vibrate();

  // A continuous effect where the device has them, `fallback` where it has not. Intensity and
  // sharpness are clamped to 0..1; a duration that is not a positive number is an error and plays
  // nothing, as does a value that is not a number.
  static void PlayContinuous(float intensity, float duration, float sharpness, HapticPattern fallback);

  // The effects played so far, oldest first; only the latest MaxRecorded are kept.
  static std::vector<HapticEffect> Played();
  static void ClearPlayed();

  static constexpr std::size_t MaxRecorded = 256;
};

}  // namespace engine
