/*
 * Plays one music track and a set of sound effects, each through a player component on its own
 * game object. Music players are found by name in m_data; effects sit in the list m_sfx, with
 * m_sfxIndex mapping each player to its list position, so the two must change together. Every
 * removal here takes the entries out before destroying the object, because a player's end can come
 * back through Forget.
 */
#include "framework/presentation/AudioManager.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace GameCommon::AudioPlay {
namespace {

// Destroys the player's whole game object, not just the component. An object already on its way
// out is left alone, so its destruction is not started twice.
void DestroyPlayerObject(MusicUnitBase* player) {
  if (!player) return;
  engine::GameObject* go = player->gameObject();
  if (go && !go->IsBeingDestroyed()) engine::Object::DestroyImmediate(go);
}

}  // namespace

void AudioManager::Awake() {
  BehaviourSingleInstanceDontDestroy::Awake();
  s_existing = this;
  // Done before the manager adds its own listener, which takes the place of the main camera's.
  ClearListener();
  m_listener = gameObject()->AddComponent<engine::AudioListener>();
}

void AudioManager::OnDestroy() {
  // An instance that is no longer the registered one must not clear the entry of the one that is.
  if (s_existing.Get() == this) s_existing = nullptr;
}

void AudioManager::Attach(MusicUnitBase& player, engine::GameObject* go) {
  if (go) player.transform()->SetParent(go->transform(), false);
}

void AudioManager::PlayMusic(const std::string& name, engine::GameObject* go) {
  // Remembered even while music is off, so that SetIsPlayerMusic(true) can start the track asked
  // for last.
  m_playMusicName = name;
  // A track already held is not restarted, and `go` is then ignored.
  if (!m_isPlayMusic || m_data.contains(name)) return;
  DestroyAllMusic();
  AudioPlayer* player = CreatePlayer<AudioPlayer>();
  if (!player) return;
  Attach(*player, go);
  player->InitResource(name, nullptr);
  player->SetVolume(m_musicVolume);
  m_data[name] = player;
}

SFXPlayer* AudioManager::PlaySFX(const std::string& name, engine::GameObject* go) {
  if (!m_isPlaySFX) return nullptr;
  SFXPlayer* player = CreatePlayer<SFXPlayer>();
  if (!player) return nullptr;
  Attach(*player, go);
  player->InitResource(name, nullptr);
  player->SetVolume(m_sfxVolume);
  // List iterators stay valid while other entries come and go, which lets StopSFX and Forget erase
  // without a search.
  m_sfxIndex[player] = m_sfx.insert(m_sfx.end(), engine::Ref<SFXPlayer>(player));
  return player;
}

void AudioManager::StopMusic(const std::string& name) {
  const auto entry = m_data.find(name);
  if (entry == m_data.end()) return;
  AudioPlayer* player = entry->second.Get();
  m_data.erase(entry);
  if (!player) return;
  player->Pause();
  DestroyPlayerObject(player);
}

void AudioManager::StopSFX(SFXPlayer* player) {
  const auto entry = m_sfxIndex.find(player);
  if (entry == m_sfxIndex.end()) return;
  // The list entry goes first, while the index entry still holds its iterator.
  m_sfx.erase(entry->second);
  m_sfxIndex.erase(entry);
  DestroyPlayerObject(player);
}

void AudioManager::DestroyAllMusic() {
  // Taken out first: each player's end would otherwise look for its entry while the walk holds it.
  const auto players = std::exchange(m_data, {});
  for (const auto& [name, player] : players) DestroyPlayerObject(player.Get());
}

void AudioManager::ClearMusic() { DestroyAllMusic(); }

void AudioManager::ClearSFX() {
  const auto players = std::exchange(m_sfx, {});
  // Must precede the destruction: a leftover iterator would make Forget erase from m_sfx an entry
  // that has moved to `players`.
  m_sfxIndex.clear();
  for (const auto& player : players) DestroyPlayerObject(player.Get());
}

void AudioManager::Clear() {
  ClearMusic();
  ClearSFX();
}

void AudioManager::SetMusicVolume(float volume) {
  // Kept even while music is off; the next PlayMusic applies it.
  m_musicVolume = volume;
  if (!m_isPlayMusic) return;
  if (AudioPlayer* player = MusicPlayer(m_playMusicName)) player->SetVolume(volume);
}

void AudioManager::SetSFXVolume(float volume) {
  m_sfxVolume = volume;
  if (!m_isPlaySFX) return;
  for (const auto& player : m_sfx)
    if (SFXPlayer* alive = player.Get()) alive->SetVolume(volume);
}

void AudioManager::SetIsPlayerMusic(bool isPlay) {
  // Set before PlayMusic, which starts nothing while the switch is off.
  m_isPlayMusic = isPlay;
  if (isPlay)
    PlayMusic(m_playMusicName, nullptr);
  else
    StopMusic(m_playMusicName);
}

// Moves the manager's own object, which carries the listener, and with it the players parented
// there.
void AudioManager::SetListenerPos(engine::Vector3 v) { transform()->SetPosition(v); }

void AudioManager::ClearListener() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  if (auto* listener = camera->gameObject()->GetComponent<engine::AudioListener>())
    engine::Object::DestroyImmediate(listener);
}

void AudioManager::Pause() {
  if (AudioPlayer* player = MusicPlayer(m_playMusicName)) player->Pause();
}

// An effect is found through the index; anything else is looked for among the music players by
// address.
void AudioManager::Forget(MusicUnitBase& player) {
  if (const auto entry = m_sfxIndex.find(&player); entry != m_sfxIndex.end()) {
    m_sfx.erase(entry->second);
    m_sfxIndex.erase(entry);
    return;
  }
  // A player on its way out may already read as gone through its Ref: such an entry goes too.
  std::erase_if(m_data, [&](const auto& entry) {
    const AudioPlayer* held = entry.second.Get();
    return !held || static_cast<const MusicUnitBase*>(held) == &player;
  });
}

std::vector<SFXPlayer*> AudioManager::SfxPlayers() const {
  std::vector<SFXPlayer*> players;
  players.reserve(m_sfx.size());
  for (const auto& player : m_sfx)
    if (SFXPlayer* alive = player.Get()) players.push_back(alive);
  return players;
}

AudioPlayer* AudioManager::MusicPlayer(const std::string& name) const {
  const auto entry = m_data.find(name);
  return entry == m_data.end() ? nullptr : entry->second.Get();
}

}  // namespace GameCommon::AudioPlay
