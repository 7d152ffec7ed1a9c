// Sounds played once with no source of their own to steer (a button's click, a drop-down's pick): the
// clip, its volume and pitch, and the unscaled time it started. Nothing is heard headless; the latest
// ones are kept for whoever asks what was played (tests, the demo's checks). Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/content/Assets.h"

namespace engine {

struct AudioOneShot {
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  double startedAt = 0.0;

  // A missing clip plays nothing. Volume is clamped to [0, 1].
  static void Play(std::shared_ptr<AudioClip> clip, float volume, float pitch);
  // The latest plays, oldest first; at most kKept, so a long session keeps no growing list.
  static const std::deque<AudioOneShot>& played();
  static void Clear();

  static constexpr std::size_t kKept = 64;
};

}  // namespace engine
