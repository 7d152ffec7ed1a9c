/*
 * Forwards static calls to the AudioManager instance, which is looked up again on each call and
 * not kept here. With no instance the call is dropped silently, so callers need no check of their
 * own but also get no sign that nothing was played, stopped or set.
 */
#include "framework/presentation/AudioPlayHelper.h"

#include "framework/presentation/AudioManager.h"

namespace {

using GameCommon::AudioPlay::AudioManager;

// Null only without a Player to host the manager.
AudioManager* Manager() { return AudioManager::Instance(); }

}  // namespace

void AudioPlayHelper::PlayMusic(const std::string& name) {
  if (AudioManager* manager = Manager()) manager->PlayMusic(name, nullptr);
}

void AudioPlayHelper::PlaySFX(const std::string& name) {
  if (AudioManager* manager = Manager()) manager->PlaySFX(name, nullptr);
}

void AudioPlayHelper::StopMusic(const std::string& name) {
  if (AudioManager* manager = Manager()) manager->StopMusic(name);
}

void AudioPlayHelper::ClearMusic() {
  if (AudioManager* manager = Manager()) manager->ClearMusic();
}

void AudioPlayHelper::Clear() {
  if (AudioManager* manager = Manager()) manager->Clear();
}

void AudioPlayHelper::ClearSfx() {
  if (AudioManager* manager = Manager()) manager->ClearSFX();
}

void AudioPlayHelper::SetMusicVol(float vol) {
  if (AudioManager* manager = Manager()) manager->SetMusicVolume(vol);
}

void AudioPlayHelper::SetSFXVol(float vol) {
  if (AudioManager* manager = Manager()) manager->SetSFXVolume(vol);
}

void AudioPlayHelper::SetIsPlayMusic(bool b) {
  // The music switch goes through a manager method, while the effects switch below is a plain
  // write to a manager field.
  if (AudioManager* manager = Manager()) manager->SetIsPlayerMusic(b);
}

void AudioPlayHelper::SetIsPlaySFX(bool b) {
  if (AudioManager* manager = Manager()) manager->m_isPlaySFX = b;
}
