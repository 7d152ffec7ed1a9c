/*
 * Ties C++ component types to the content registry; three of them also bind field names to member
 * pointers, so content can fill those members.
 */
#include "framework/presentation/AudioPlayComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/presentation/MusicUnitBase.h"
#include "framework/presentation/SceneObjectSFXPlayer.h"

void RegisterAudioPlayComponents() {
  using GameCommon::GameUnitCreater;
  GameUnitCreater::RegisterGameType<GameCommon::AudioPlay::AudioPlayer>();
  GameUnitCreater::RegisterGameType<GameCommon::AudioPlay::SFXPlayer>();
  // The string is the name the field is registered under; renaming the member alone leaves that
  // name unchanged.
  GameUnitCreater::RegisterGameType<SceneObjectSFXPlayer>()
      .Field("m_audioName", &SceneObjectSFXPlayer::m_audioName)
      .Field("m_startTime", &SceneObjectSFXPlayer::m_startTime)
      .Field("m_loopTime", &SceneObjectSFXPlayer::m_loopTime);
  GameUnitCreater::RegisterGameType<ButtonSpecialAudio>().Field("btnClip", &ButtonSpecialAudio::btnClip);
  GameUnitCreater::RegisterGameType<AudioMusicPlayer>().Field("m_index", &AudioMusicPlayer::m_index);
}
