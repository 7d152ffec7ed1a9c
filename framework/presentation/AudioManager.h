// The one background music track and the sound effects, each played by resource name: the manager
// owns the audio listener, the music player and the sound-effect players (children of its object,
// which survives scene loads, unless given another object to follow), the two volumes and the two
// switches. Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "framework/core/BehaviourSingleInstance.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/MusicUnitBase.h"

namespace GameCommon::AudioPlay {

class AudioManager final : public BehaviourSingleInstanceDontDestroy<AudioManager> {
  ENGINE_COMPONENT_NAMED(AudioManager, "GameCommon.AudioPlay.AudioManager")

 public:
  static constexpr std::string_view ObjectName = "AudioManager";

  // The manager there is, without making one (the players' ends must not make one).
  static AudioManager* Existing() { return s_existing.Get(); }

  // `go`: the object the player follows; null keeps it under the manager's own object.
  void PlayMusic(const std::string& name, engine::GameObject* go = nullptr);
  // The player made, or null when sound effects are off.
  SFXPlayer* PlaySFX(const std::string& name, engine::GameObject* go = nullptr);
  void StopMusic(const std::string& name);
  // Nothing for a player the list does not hold. Constant time.
  void StopSFX(SFXPlayer* player);
  void ClearMusic();
  void ClearSFX();
  void Clear();

  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  void SetIsPlayerMusic(bool isPlay);
  // Playing sound effects go on to their end.
  void SetIsPlayerSFX(bool isPlay) { m_isPlaySFX = isPlay; }

  void SetListenerPos(engine::Vector3 v);
  // Removes the main camera's listener, when there is a main camera with one.
  void ClearListener();
  // Pauses the current music (the entry under m_playMusicName).
  void Pause();

  // A new player of type T, a child of the manager's object.
  template <class T>
  T* CreatePlayer() {
    T* player = GameUnitCreater::CreateGameUnit<T>();
    if (player) player->transform()->SetParent(transform(), false);
    return player;
  }

  // A player's end: its entry goes, if it has one.
  void Forget(MusicUnitBase& player);

  // In the order they were made.
  std::vector<SFXPlayer*> SfxPlayers() const;
  size_t SfxCount() const { return m_sfx.size(); }
  // The music player under `name`, or null.
  AudioPlayer* MusicPlayer(const std::string& name) const;

  engine::Ref<engine::AudioListener> m_listener;
  std::map<std::string, engine::Ref<AudioPlayer>, std::less<>> m_data;
  std::list<engine::Ref<SFXPlayer>> m_sfx;
  float m_musicVolume = 1.0f;
  float m_sfxVolume = 1.0f;
  bool m_isPlayMusic = true;
  bool m_isPlaySFX = true;
  std::string m_playMusicName;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Puts the player under `go` (at its place) when there is one.
  static void Attach(MusicUnitBase& player, engine::GameObject* go);
  void DestroyAllMusic();

  // Where each player's entry is in m_sfx.
  std::unordered_map<const MusicUnitBase*, std::list<engine::Ref<SFXPlayer>>::iterator> m_sfxIndex;
  static inline engine::Ref<AudioManager> s_existing;
};

}  // namespace GameCommon::AudioPlay
