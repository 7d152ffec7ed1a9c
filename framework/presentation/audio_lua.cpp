/*
 * Binds C++ audio classes to names that Lua scripts look up at run time. RegisterAudioLua runs
 * five export steps in turn, from the engine's clips and sources up through the players and the
 * manager to the static helper and the scene behaviours. Members whose C++ signature suits a
 * script are bound directly; small lambdas adapt the rest, by unwrapping references, filling in
 * omitted arguments or picking a template instance. The quoted names are what scripts depend on,
 * so changing one breaks its callers without any compile error.
 */
#include "framework/presentation/audio_lua.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/AudioManager.h"
#include "framework/presentation/AudioPlayHelper.h"
#include "framework/presentation/MusicUnitBase.h"
#include "framework/presentation/SceneObjectSFXPlayer.h"
#include "framework/presentation/SoundClipCreater.h"
#include "framework/resources/CreaterBase.h"

namespace {

using engine::lua::LuaEnv;

// Binds the engine types that the later steps hand to scripts, such as the clip a player holds or
// the source it plays through.
void ExportEngineAudio(LuaEnv& env) {
  using engine::AudioClip;
  using engine::AudioSource;
  // The clip's properties are getters with no setter beside them, so a script can inspect a clip
  // but not alter it here. loadState is cast to int, so scripts compare it with a number rather
  // than an enum value.
  env.Class<AudioClip, engine::Object>("AudioClip")
      .Property("length", &AudioClip::length)
      .Property("channels", &AudioClip::channels)
      .Property("frequency", &AudioClip::frequency)
      .Property("samples", &AudioClip::samples)
      .Property("loadState", [](const AudioClip& clip) { return static_cast<int>(clip.loadState()); });
  // A getter paired with a setter makes a property that scripts can assign, so `source.volume =
  // 0.5` goes through SetVolume. isPlaying and time have a getter alone; playback is changed
  // through the methods.
  env.Class<AudioSource, engine::Behaviour>("AudioSource")
      .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("minDistance", &AudioSource::minDistance, &AudioSource::SetMinDistance)
      .Property("maxDistance", &AudioSource::maxDistance, &AudioSource::SetMaxDistance)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
  // No members of its own are bound; the name gives scripts a type for the listener, with what
  // Behaviour already offers.
  env.Class<engine::AudioListener, engine::Behaviour>("AudioListener");
}

// The players' shared base is registered first, and the two concrete players then name it as their
// base class.
void ExportPlayers(LuaEnv& env) {
  using namespace GameCommon::AudioPlay;
  using Clip = std::shared_ptr<engine::AudioClip>;
  // m_source is unwrapped with Get(), so a script receives the audio source itself rather than the
  // engine's reference wrapper. SetClip and setClip are two separate C++ methods; Lua names are
  // case-sensitive, so both can be bound side by side and a script must pick its spelling with
  // care.
  env.Class<MusicUnitBase, GameCommon::UnitBase>("GameCommon.AudioPlay.MusicUnitBase")
      .Property("m_creater", [](const MusicUnitBase& self) { return self.m_creater; })
      .Property("m_source", [](const MusicUnitBase& self) { return self.m_source.Get(); })
      .Property("m_isPlay", &MusicUnitBase::m_isPlay)
      .Method("InitResource",
              [](MusicUnitBase& self, std::string name, std::optional<GameCommon::UnitBase::InitAction> action) {
                // The callback is optional for scripts: leaving it out passes a null action on to
                // InitResource.
                self.InitResource(std::move(name), action ? std::move(*action) : nullptr);
              })
      .Method("LoadAudio", &MusicUnitBase::LoadAudio)
      .Method("SetClip", [](MusicUnitBase& self, Clip clip) { self.SetClip(std::move(clip)); })
      .Method("setClip", [](MusicUnitBase& self, Clip clip) { self.setClip(std::move(clip)); })
      .Method("Play", &MusicUnitBase::Play)
      .Method("Pause", &MusicUnitBase::Pause)
      .Method("SetVolume", &MusicUnitBase::SetVolume)
      .Method("SetDis", &MusicUnitBase::SetDis)
      .Method("RollMode", &MusicUnitBase::RollMode);
  // AudioPlayer and SFXPlayer add no members to the base here, but their class tables must exist,
  // because a script passes one of them to CreatePlayer to say which kind it wants.
  env.Class<AudioPlayer, MusicUnitBase>("GameCommon.AudioPlay.AudioPlayer");
  env.Class<SFXPlayer, MusicUnitBase>("GameCommon.AudioPlay.SFXPlayer");
  // Both properties are read through lambdas with no setter, so scripts can look at a request's
  // clip and player but not replace them.
  env.Class<SoundClipCreater, GameCommon::CreaterBase>("GameCommon.AudioPlay.SoundClipCreater")
      .Property("m_clip", [](const SoundClipCreater& self) { return self.m_clip; })
      .Property("m_music", [](const SoundClipCreater& self) { return self.m_music.Get(); });
}

void ExportManager(LuaEnv& env) {
  using GameCommon::AudioPlay::AudioManager;
  using GameCommon::AudioPlay::AudioPlayer;
  using GameCommon::AudioPlay::MusicUnitBase;
  using GameCommon::AudioPlay::SFXPlayer;
  using Object = std::optional<engine::GameObject*>;
  // The manager is reached through its Instance function rather than constructed by scripts. In
  // PlayMusic and PlaySFX the game object is optional, and omitting it passes nullptr. PlaySFX
  // returns its result to the script, while the PlayMusic wrapper returns nothing.
  env.Class<AudioManager, engine::Behaviour>("GameCommon.AudioPlay.AudioManager")
      .Singleton(&AudioManager::Instance)
      .Property("m_listener", [](const AudioManager& self) { return self.m_listener.Get(); })
      .Property("m_data",
                [](const AudioManager& self) {
                  // A new map is built on every read, with the references resolved to plain
                  // pointers. Editing the resulting table therefore does not change the manager's
                  // own list, and a script that reads m_data in a loop pays for the copying each
                  // time.
                  std::map<std::string, AudioPlayer*> players;
                  for (const auto& [name, player] : self.m_data) players[name] = player.Get();
                  return players;
                })
      .Property("m_sfx", &AudioManager::SfxPlayers)
      .Property("m_musicVolume", &AudioManager::m_musicVolume)
      .Property("m_sfxVolume", &AudioManager::m_sfxVolume)
      .Property("m_isPlayMusic", &AudioManager::m_isPlayMusic)
      .Property("m_isPlaySFX", &AudioManager::m_isPlaySFX)
      .Property("m_playMusicName", [](const AudioManager& self) { return self.m_playMusicName; })
      .Method("PlayMusic", [](AudioManager& self, const std::string& name,
                              Object go) { self.PlayMusic(name, go.value_or(nullptr)); })
      .Method("PlaySFX", [](AudioManager& self, const std::string& name,
                            Object go) { return self.PlaySFX(name, go.value_or(nullptr)); })
      .Method("StopMusic", &AudioManager::StopMusic)
      .Method("StopSFX", &AudioManager::StopSFX)
      .Method("ClearMusic", &AudioManager::ClearMusic)
      .Method("ClearSFX", &AudioManager::ClearSFX)
      .Method("Clear", &AudioManager::Clear)
      .Method("SetMusicVolume", &AudioManager::SetMusicVolume)
      .Method("SetSFXVolume", &AudioManager::SetSFXVolume)
      .Method("SetIsPlayerMusic", &AudioManager::SetIsPlayerMusic)
      .Method("SetIsPlayerSFX", &AudioManager::SetIsPlayerSFX)
      .Method("SetListenerPos", &AudioManager::SetListenerPos)
      .Method("ClearListener", &AudioManager::ClearListener)
      .Method("Pause", &AudioManager::Pause)
      // The type is the player's class table (`M:CreatePlayer(GameCommon.AudioPlay.SFXPlayer)`); a player
      // made so has no entry: the manager's lists hold only what PlayMusic and PlaySFX made.
      .Method("CreatePlayer", [](AudioManager& self, engine::lua::TypeArg type) -> MusicUnitBase* {
        // The template argument must be fixed at compile time, so the class named at run time is
        // matched against each supported type. The match is exact: passing MusicUnitBase, the
        // common base, ends in the exception below. A new player class needs a branch here as well
        // as its export.
        if (*type.type == typeid(AudioPlayer)) return self.CreatePlayer<AudioPlayer>();
        if (*type.type == typeid(SFXPlayer)) return self.CreatePlayer<SFXPlayer>();
        throw std::invalid_argument("CreatePlayer: " + std::string(type.name) + " is not an audio player class");
      });
}

// Overloads that share a name are told apart by their argument, an id or a name. PlayAudio has the
// numeric form alone, with a flag for restarting.
void ExportHelper(LuaEnv& env) {
  using H = AudioPlayHelper;
  // The numeric forms come first: a Lua integer would also pass as a string.
  env.Class<H>("AudioPlayHelper")
      .StaticProperty("g_audioName", &H::g_audioName)
      .Static("PlayAudio", [](int audioId, bool restart) { H::PlayAudio(audioId, restart); })
      .Static("PlayMusic", [](int id) { H::PlayMusic(id); })
      .Static("PlayMusic", [](const std::string& name) { H::PlayMusic(name); })
      .Static("PlaySFX", [](int id) { H::PlaySFX(id); })
      .Static("PlaySFX", [](const std::string& name) { H::PlaySFX(name); })
      .Static("StopMusic", [](int id) { H::StopMusic(id); })
      .Static("StopMusic", [](const std::string& name) { H::StopMusic(name); })
      .Static("ClearMusic", &H::ClearMusic)
      .Static("Clear", &H::Clear)
      .Static("ClearSfx", &H::ClearSfx)
      .Static("SetMusicVol", &H::SetMusicVol)
      .Static("SetSFXVol", &H::SetSFXVol)
      .Static("SetIsPlayMusic", &H::SetIsPlayMusic)
      .Static("SetIsPlaySFX", &H::SetIsPlaySFX);
}

// Binds the behaviours placed in scenes, mostly as plain fields; PlaySFX is the one method among
// them.
void ExportSceneAudio(LuaEnv& env) {
  using engine::Behaviour;
  env.Class<SceneObjectSFXPlayer, Behaviour>("SceneObjectSFXPlayer")
      .Property("m_audioName", &SceneObjectSFXPlayer::m_audioName)
      .Property("m_startTime", &SceneObjectSFXPlayer::m_startTime)
      .Property("m_loopTime", &SceneObjectSFXPlayer::m_loopTime)
      .Method("PlaySFX", &SceneObjectSFXPlayer::PlaySFX);
  env.Class<ButtonSpecialAudio, Behaviour>("ButtonSpecialAudio").Property("btnClip", &ButtonSpecialAudio::btnClip);
  env.Class<AudioMusicPlayer, Behaviour>("AudioMusicPlayer").Property("m_index", &AudioMusicPlayer::m_index);
}

}  // namespace

// The engine types come first and the manager follows the players, so the types its members return
// or accept are already registered by then.
void RegisterAudioLua(LuaEnv& env) {
  ExportEngineAudio(env);
  ExportPlayers(env);
  ExportManager(env);
  ExportHelper(env);
  ExportSceneAudio(env);
}
