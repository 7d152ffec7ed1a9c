/*
 * Ties authored field names to the AudioSource members they fill; a member can be renamed freely,
 * but changing a string breaks content that uses it.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>()
      .Field("clip", &AudioSource::m_clip)
      .Field("volume", &AudioSource::m_volume)
      .Field("loop", &AudioSource::m_loop)
      .Field("minDistance", &AudioSource::m_minDistance)
      .Field("maxDistance", &AudioSource::m_maxDistance);
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace engine
