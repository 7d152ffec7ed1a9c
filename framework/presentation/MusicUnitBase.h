// The audio players: scene objects with an audio source that load their clip by name through the
// resource path table and play it once it comes. The music player loops its clip; the sound-effect
// player plays it once and then, or once it knows its clip cannot come, takes itself out through the
// manager. A player destroyed by any road drops its own entry from the manager. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Ref.h"
#include "framework/core/UnitBase.h"

namespace GameCommon::AudioPlay {

class SoundClipCreater;

class MusicUnitBase : public GameCommon::UnitBase {
  ENGINE_COMPONENT_NAMED(MusicUnitBase, "GameCommon.AudioPlay.MusicUnitBase")

 public:
  // Starts the request of the clip named `resourceName`, rooted at this player's object; a request
  // made before it is not used any more.
  void InitResource(std::string resourceName, InitAction action) override;
  void LoadAudio(std::string name) { InitResource(std::move(name), nullptr); }

  // The clip on the source, then MeshSetOver when there is one.
  void SetClip(std::shared_ptr<engine::AudioClip> clip);
  // The clip on the source only.
  void setClip(std::shared_ptr<engine::AudioClip> clip);
  // Only with a clip whose data is fully loaded.
  void Play();
  void Pause();
  void SetVolume(float volume);
  void SetDis(float maxDis, float minDis);
  // The distance rolloff becomes linear.
  void RollMode();

  // The request found it has no clip to give: no head, a load error, an asset that is no clip, or the
  // URL road, which gives none.
  void ClipCannotCome() { m_clipCannotCome = true; }
  bool IsClipCannotCome() const { return m_clipCannotCome; }

  engine::AudioSource* GetSource() const { return m_source.Get(); }
  const std::shared_ptr<SoundClipCreater>& GetCreater() const { return m_creater; }

  std::shared_ptr<SoundClipCreater> m_creater;
  engine::Ref<engine::AudioSource> m_source;
  bool m_isPlay = true;

 protected:
  MusicUnitBase();
  ~MusicUnitBase() override;

  // The creation step: the player's audio source.
  void Awake() override;
  virtual void MeshSetOver() = 0;
  void OnDestroy() override;

 private:
  bool m_clipCannotCome = false;
};

// Music: loops its clip.
class AudioPlayer final : public MusicUnitBase {
  ENGINE_COMPONENT_NAMED(AudioPlayer, "GameCommon.AudioPlay.AudioPlayer")

 protected:
  void MeshSetOver() override;
};

// A sound effect: plays its clip once, then goes.
class SFXPlayer final : public MusicUnitBase {
  ENGINE_COMPONENT_NAMED(SFXPlayer, "GameCommon.AudioPlay.SFXPlayer")

 protected:
  void MeshSetOver() override;
  void Update() override;
};

}  // namespace GameCommon::AudioPlay
