// One clip request of an audio player: a named-resource request whose built-in answer puts the clip on
// the player instead of making an instance. Every answer that brings no clip (a load error, an asset
// that is no clip, the URL road) tells the player so, as does a head the path table does not know.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/Ref.h"
#include "framework/resources/CreaterBase.h"

namespace GameCommon::AudioPlay {

class MusicUnitBase;

class SoundClipCreater final : public GameCommon::CreaterBase {
 public:
  // Started; the request is rooted at `music`'s object.
  static std::shared_ptr<SoundClipCreater> New(std::string resourceName, MusicUnitBase* music, Action action);

  const std::shared_ptr<engine::AudioClip>& GetClip() const { return m_clip; }

  std::shared_ptr<engine::AudioClip> m_clip;
  engine::Ref<MusicUnitBase> m_music;

 protected:
  void ResourceLoadSuccess(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                           const std::any& userObject) override;
  void WWWLoadSuccess(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject) override;
  void ResourceLoadError(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                         const std::any& userObject) override;
  void WWWLoadError(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject) override;

 private:
  SoundClipCreater(std::string resourceName, MusicUnitBase* music);

  void NoClip();
};

}  // namespace GameCommon::AudioPlay
