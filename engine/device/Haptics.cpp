/*
 * Checks haptic requests and appends them to a bounded in-memory list that Played copies out and
 * ClearPlayed empties.
 */
#include "engine/device/Haptics.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {
namespace {

std::deque<HapticEffect>& Recorded() {
  static std::deque<HapticEffect> recorded;
  return recorded;
}

void Record(const HapticEffect& effect) {
  auto& recorded = Recorded();
  // Record is the only place that adds, one effect at a time, so testing for equality is enough:
  // the 257th effect pushes out the first.
  if (recorded.size() == Haptics::MaxRecorded) recorded.pop_front();
  recorded.push_back(effect);
}

}  // namespace

bool Haptics::SupportsContinuous() {
  const Player* player = Player::Current();
  return player == nullptr || player->settings().GetBool("device.continuousHaptics", true);
}

void Haptics::Vibrate() { Record(HapticEffect{}); }

void Haptics::PlayContinuous(float intensity, float duration, float sharpness, HapticPattern fallback) {
  // Checked before the device's support, so bad numbers do not play the fallback either. The
  // negated comparison also catches a NaN duration. An infinite intensity or sharpness passes and
  // is clamped.
  if (std::isnan(intensity) || std::isnan(sharpness) || !(duration > 0.0f) || std::isinf(duration)) {
    Debug::LogError("Haptics: continuous effect (intensity " + std::to_string(intensity) + ", duration " +
                    std::to_string(duration) + ", sharpness " + std::to_string(sharpness) +
                    ") needs numbers and a positive duration; nothing played");
    return;
  }
  HapticEffect effect;
  if (SupportsContinuous()) {
    effect.kind = HapticEffect::Kind::Continuous;
    effect.intensity = std::clamp(intensity, 0.0f, 1.0f);
    effect.duration = duration;
    effect.sharpness = std::clamp(sharpness, 0.0f, 1.0f);
  } else {
    // The continuous values stay 0 here; only the pattern describes the effect.
    effect.kind = HapticEffect::Kind::Pattern;
    effect.pattern = fallback;
  }
  Record(effect);
}

std::vector<HapticEffect> Haptics::Played() { return {Recorded().begin(), Recorded().end()}; }

void Haptics::ClearPlayed() { Recorded().clear(); }

}  // namespace engine
