// A sound-emitting component and the clock that plays it. Nothing is heard: a source only keeps its
// place in its clip, which the engine moves on once a frame, right after time advances, by the frame's
// unscaled step (audio goes on at time scale 0, as it does on a device). A non-looping source played
// at time t reads as not playing from the first frame at or after t + the clip's length; a looping one
// wraps. A source without a clip, with a clip not fully loaded, or not enabled and active neither
// starts nor advances, and one that stops being enabled and active stops. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource final : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
  // A new clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return m_volume; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  float minDistance() const { return m_minDistance; }
  // Below 0 becomes 0.
  void SetMinDistance(float distance);
  float maxDistance() const { return m_maxDistance; }
  // Below 0 becomes 0.
  void SetMaxDistance(float distance);
  AudioRolloffMode rolloffMode() const { return m_rolloffMode; }
  void SetRolloffMode(AudioRolloffMode mode) { m_rolloffMode = mode; }

  // From the start of the clip; nothing (a console warning) when the source cannot play.
  void Play();
  // Keeps the place, which UnPause resumes from.
  void Pause();
  void UnPause();
  // Back to the start.
  void Stop();
  bool isPlaying() const { return m_playing; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(m_time); }

  // The clip is there, alive and fully loaded.
  bool HasPlayableClip() const;

  // The engine's clock step (the frame-start hook); tests do not call it.
  static void AdvanceAll(float seconds);
  // The live sources, in no particular order.
  static const std::vector<AudioSource*>& All();

 protected:
  void OnDisable() override;

 private:
  friend void RegisterAudioComponents();

  void Advance(double seconds);

  std::shared_ptr<AudioClip> m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  float m_minDistance = 1.0f;
  float m_maxDistance = 500.0f;
  AudioRolloffMode m_rolloffMode = AudioRolloffMode::Logarithmic;
  bool m_playing = false;
  bool m_paused = false;
  double m_time = 0.0;
  // Where All() holds it: removal swaps the last source into its place.
  size_t m_slot = 0;
};

}  // namespace engine
