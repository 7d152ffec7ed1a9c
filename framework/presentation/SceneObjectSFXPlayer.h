// The audio behaviours placed in scenes: a sound effect repeated for a scene object, a button's own
// click clip, and a music player by number. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"

// Plays `m_audioName` first after `m_startTime` ms (0 counts as 100; below 0 at once) and then every
// `m_loopTime` ms, on game time (none while the time scale is 0). A `m_loopTime` of 0 or less plays once,
// with a warning naming the object.
class SceneObjectSFXPlayer final : public engine::Behaviour {
  ENGINE_COMPONENT(SceneObjectSFXPlayer)

 public:
  // Nothing for an empty name.
  void PlaySFX();

  std::string m_audioName;
  std::int32_t m_startTime = 0;
  std::int32_t m_loopTime = 0;

 protected:
  void Start() override;
  void OnDestroy() override;
};

// The scripts read a button's own click sound here.
class ButtonSpecialAudio final : public engine::Behaviour {
  ENGINE_COMPONENT(ButtonSpecialAudio)

 public:
  std::shared_ptr<engine::AudioClip> btnClip;
};

// Hands a non-zero `m_index` to the numeric PlayMusic when it starts, which plays nothing.
class AudioMusicPlayer final : public engine::Behaviour {
  ENGINE_COMPONENT(AudioMusicPlayer)

 public:
  std::int32_t m_index = 0;

 protected:
  void Start() override;
};
