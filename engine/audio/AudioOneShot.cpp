/*
 * Keeps a short history of one-shot sounds in one shared deque; Play appends a record and makes no
 * sound.
 */
#include "engine/audio/AudioOneShot.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace engine {
namespace {

std::deque<AudioOneShot>& Played() {
  static std::deque<AudioOneShot> played;
  return played;
}

}  // namespace

void AudioOneShot::Play(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
  if (!clip) return;
  auto& played = Played();
  // At 64 entries the oldest makes room, so the deque's size stays within kKept.
  if (played.size() == kKept) played.pop_front();
  played.push_back({std::move(clip), std::clamp(volume, 0.0f, 1.0f), pitch, Time::realtimeSinceStartupAsDouble()});
}

const std::deque<AudioOneShot>& AudioOneShot::played() { return Played(); }

void AudioOneShot::Clear() { Played().clear(); }

}  // namespace engine
