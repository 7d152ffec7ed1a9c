// Where the sources are heard from: the first enabled and active listener, in the order they were
// made. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
  ENGINE_COMPONENT(AudioListener)

 public:
  AudioListener();
  ~AudioListener() override;

  // Null when none is enabled and active.
  static AudioListener* Current();
};

}  // namespace engine
