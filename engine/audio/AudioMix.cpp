/*
 * Takes a snapshot of the playing sources as the current listener hears them, each volume scaled
 * by a distance rolloff; without a listener the mix is empty.
 */
#include "engine/audio/AudioMix.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"

namespace engine {

float AudioRolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  // std::clamp needs low <= high, so a maximum below the minimum is raised to it.
  const float d = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
  if (mode == AudioRolloffMode::Linear) {
    if (maxDistance <= minDistance) return 1.0f;
    return (maxDistance - d) / (maxDistance - minDistance);
  }
  if (d <= 0.0f) return 1.0f;
  // With minimum 2 and maximum 10, distance 8 gives 0.25; past 10 the gain holds at 0.2 instead of
  // fading out.
  return std::min(minDistance / d, 1.0f);
}

std::vector<AudioMixEntry> CurrentAudioMix() {
  std::vector<AudioMixEntry> mix;
  const AudioListener* listener = AudioListener::Current();
  if (!listener) return mix;
  const Vector3 heardAt = listener->transform()->position();
  for (AudioSource* source : AudioSource::All()) {
    if (!source->isPlaying()) continue;
    AudioMixEntry entry;
    entry.source = source;
    entry.clip = source->clip();
    entry.position = source->transform()->position();
    const float distance = Vector3::Distance(entry.position, heardAt);
    entry.gain =
        source->volume() * AudioRolloff(source->rolloffMode(), distance, source->minDistance(), source->maxDistance());
    mix.push_back(entry);
  }
  return mix;
}

}  // namespace engine
