#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// In creation order; few exist (one, as a rule), so a walk is cheap.
std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}

}  // namespace

AudioListener::AudioListener() { Listeners().push_back(this); }

AudioListener::~AudioListener() {
  auto& listeners = Listeners();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

AudioListener* AudioListener::Current() {
  for (AudioListener* listener : Listeners())
    if (listener->isActiveAndEnabled()) return listener;
  return nullptr;
}

}  // namespace engine
