// What would be heard this frame: each playing source with its clip, its world position and its gain
// at the current listener. Nothing is heard without an enabled and active listener. The gain is the
// source's volume times its distance attenuation a(d), d being its distance to the listener clamped to
// [minDistance, maxDistance]: logarithmic a = min / d (1 at d = 0), linear a = (max - d) / (max - min)
// (1 when max <= min). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/math/Vector.h"

namespace engine {

struct AudioMixEntry {
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  Vector3 position;
  float gain = 0.0f;
};

// The attenuation at `distance` for the rolloff (the clamping included).
float AudioRolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

// The playing sources, in no particular order.
std::vector<AudioMixEntry> CurrentAudioMix();

}  // namespace engine
