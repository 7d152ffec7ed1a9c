/*
 * Starts a sound request and routes the loader's four answers: a loaded asset goes to the player
 * as its clip, while the other three run the base handling first and then report that no clip
 * comes. Answers are ignored once m_isUsing is false. The player is looked up again through its
 * reference at each answer, since it may be gone by then.
 */
#include "framework/presentation/SoundClipCreater.h"

#include <stdexcept>
#include <utility>

#include "framework/core/DebugHelper.h"
#include "framework/presentation/MusicUnitBase.h"
#include "framework/resources/ResourceCreaters.h"

namespace GameCommon::AudioPlay {

SoundClipCreater::SoundClipCreater(std::string resourceName, MusicUnitBase* music)
    : CreaterBase(std::move(resourceName), music ? music->gameObject() : nullptr), m_music(music) {}

std::shared_ptr<SoundClipCreater> SoundClipCreater::New(std::string resourceName, MusicUnitBase* music, Action action) {
  std::shared_ptr<SoundClipCreater> request(new SoundClipCreater(std::move(resourceName), music));
  try {
    request->Start(std::move(action));
  } catch (const std::invalid_argument& error) {
    // The head's path is loaded by another kind of creater: no clip can come through this one.
    DebugTools::DebugHelper::LogError(DebugTools::DebugTypeEnum::ResourseLog,
                                      "sound " + request->m_resourceName + ": " + error.what());
  }
  // Holding neither creater after Start, or after the caught exception, means no answer will
  // follow, so the player is told here, before New returns.
  if (!request->GetResourceCreater() && !request->GetWWWCreater()) request->NoClip();
  return request;
}

void SoundClipCreater::NoClip() {
  if (MusicUnitBase* music = m_music.Get()) music->ClipCannotCome();
}

void SoundClipCreater::ResourceLoadSuccess(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                                           const std::any&) {
  if (!m_isUsing) return;
  MusicUnitBase* music = m_music.Get();
  // With the player or the root gone there is nobody to serve: the request ends and the action is
  // not told.
  if (!music || RootGone()) {
    m_isUsing = false;
    return;
  }
  m_clip = creater ? creater->GetObject<engine::AudioClip>() : nullptr;
  if (!m_clip) {
    NoClip();
    Tell(false, nullptr);
    return;
  }
  music->SetClip(m_clip);
  // Only a request with an action is reported as a success, and the object passed is the root
  // itself, because no instance is made.
  if (m_action) {
    m_mesh = m_root;
    Tell(true, m_root.Get());
  }
}

void SoundClipCreater::WWWLoadSuccess(const std::shared_ptr<ResLoader::WWWCreater>& creater,
                                      const std::any& userObject) {
  if (!m_isUsing) return;
  CreaterBase::WWWLoadSuccess(creater, userObject);
  NoClip();
}

void SoundClipCreater::ResourceLoadError(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                                         const std::any& userObject) {
  if (!m_isUsing) return;
  CreaterBase::ResourceLoadError(creater, userObject);
  NoClip();
}

void SoundClipCreater::WWWLoadError(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject) {
  if (!m_isUsing) return;
  CreaterBase::WWWLoadError(creater, userObject);
  NoClip();
}

}  // namespace GameCommon::AudioPlay
