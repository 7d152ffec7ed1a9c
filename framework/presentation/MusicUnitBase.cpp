/*
 * Drives an audio source from the moment its clip is requested until the player is removed.
 * InitResource starts a SoundClipCreater, SetClip puts a clip on the source, and MeshSetOver then
 * lets the subclass start it and choose looping. Calls that need the source do nothing while there
 * is none, which is the case before Awake.
 */
#include "framework/presentation/MusicUnitBase.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "framework/presentation/AudioManager.h"
#include "framework/presentation/SoundClipCreater.h"

namespace GameCommon::AudioPlay {

MusicUnitBase::MusicUnitBase() = default;

MusicUnitBase::~MusicUnitBase() {
  // A player whose Awake never ran has no OnDestroy, and the manager must not keep its entry.
  if (AudioManager* manager = AudioManager::Existing()) manager->Forget(*this);
}

void MusicUnitBase::Awake() { m_source = gameObject()->AddComponent<engine::AudioSource>(); }

void MusicUnitBase::OnDestroy() {
  if (m_creater) m_creater->NoUsed();
  if (AudioManager* manager = AudioManager::Existing()) manager->Forget(*this);
}

void MusicUnitBase::InitResource(std::string resourceName, InitAction action) {
  // The old request is released before its pointer is overwritten.
  if (m_creater) m_creater->NoUsed();
  m_resourceName = resourceName;
  // An earlier failure must not make SFXPlayer::Update remove the player while the new request is
  // pending.
  m_clipCannotCome = false;
  m_creater = SoundClipCreater::New(std::move(resourceName), this, std::move(action));
}

void MusicUnitBase::SetClip(std::shared_ptr<engine::AudioClip> clip) {
  // Read before the move, which leaves `clip` null.
  const bool hasClip = clip != nullptr;
  setClip(std::move(clip));
  if (hasClip) MeshSetOver();
}

void MusicUnitBase::setClip(std::shared_ptr<engine::AudioClip> clip) {
  if (engine::AudioSource* source = m_source.Get()) source->SetClip(std::move(clip));
}

void MusicUnitBase::Play() {
  engine::AudioSource* source = m_source.Get();
  if (source && source->HasPlayableClip()) source->Play();
}

void MusicUnitBase::Pause() {
  engine::AudioSource* source = m_source.Get();
  if (source && source->HasPlayableClip()) source->Pause();
}

void MusicUnitBase::SetVolume(float volume) {
  if (engine::AudioSource* source = m_source.Get()) source->SetVolume(volume);
}

void MusicUnitBase::SetDis(float maxDis, float minDis) {
  if (engine::AudioSource* source = m_source.Get()) {
    source->SetMaxDistance(maxDis);
    source->SetMinDistance(minDis);
  }
}

void MusicUnitBase::RollMode() {
  if (engine::AudioSource* source = m_source.Get()) source->SetRolloffMode(engine::AudioRolloffMode::Linear);
}

void AudioPlayer::MeshSetOver() {
  Play();
  if (engine::AudioSource* source = m_source.Get()) source->SetLoop(true);
}

void SFXPlayer::MeshSetOver() {
  Play();
  if (engine::AudioSource* source = m_source.Get()) source->SetLoop(false);
}

void SFXPlayer::Update() {
  const engine::AudioSource* source = m_source.Get();
  // A source without a clip is still waiting for its request, so silence alone does not count as
  // played out.
  const bool playedOut = source && source->clip() && !source->isPlaying();
  if (!playedOut && !IsClipCannotCome()) return;
  // Without a manager the player stays, and the check runs again on the next update.
  if (AudioManager* manager = AudioManager::Existing()) manager->StopSFX(this);
}

}  // namespace GameCommon::AudioPlay
