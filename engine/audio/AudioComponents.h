// Registers the audio components content can author: AudioSource ("clip", "volume", "loop",
// "minDistance", "maxDistance") and AudioListener. Idempotent; start-up only.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
