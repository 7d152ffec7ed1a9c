#include "framework/resources/AssetBundlePath.h"

#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/platform/QSDKManager.h"

namespace {

constexpr std::string_view kPlatform = "Android";

std::string PersistentRoot() { return engine::Application::persistentDataPath().string(); }
std::string StreamingRoot() { return engine::Application::streamingAssetsPath().string(); }

// U/Android/C/V: the version's folder under the SDK channel.
std::string ChannelVersionFolder() {
  return AssetBundlePath::updateUrl + "/" + std::string(kPlatform) + "/" +
         std::to_string(QSDKManager::Instance().channelType()) + "/" +
         std::to_string(ApplicationSettings::GetVersion());
}

// The caches are made from the Player's data folders, so they are emptied when it ends: a next Player
// may run on other folders.
void ForgetFoldersWithPlayer() {
  engine::Player::AddShutdownHook(&AssetBundlePath::cachedBundlePath, [] {
    AssetBundlePath::cachedBundlePath.clear();
    AssetBundlePath::streamingBundlePath.clear();
  });
}

}  // namespace

std::string AssetBundlePath::Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += part;
  }
  return joined;
}

std::string AssetBundlePath::PlatformName() { return std::string(kPlatform); }

std::string AssetBundlePath::md5FileRelativePath() { return Join({kPlatform, bundleMd5Path}); }

std::string AssetBundlePath::configFleRelativePath() { return Join({kPlatform, bundlePath}); }

std::string AssetBundlePath::resVersionRelativePath() { return Join({kPlatform, bundleVersionPath}); }

std::string AssetBundlePath::CacheResDir() { return Join({PersistentRoot(), kPlatform}); }

std::string AssetBundlePath::LocalResDir() { return Join({StreamingRoot(), kPlatform}); }

std::string AssetBundlePath::CachedResMd5Path() { return Join({PersistentRoot(), md5FileRelativePath()}); }

std::string AssetBundlePath::GetLocalConfigMd5Path() { return Join({StreamingRoot(), md5FileRelativePath()}); }

std::string AssetBundlePath::GetCachedBundlePath() {
  if (cachedBundlePath.empty()) {
    cachedBundlePath = Join({PersistentRoot(), configFleRelativePath()});
    ForgetFoldersWithPlayer();
  }
  return cachedBundlePath;
}

std::string AssetBundlePath::GetStreamingBundlePath() {
  if (streamingBundlePath.empty()) {
    streamingBundlePath = GetLocalConfigFilePath();
    ForgetFoldersWithPlayer();
  }
  return streamingBundlePath;
}

std::string AssetBundlePath::GetLocalConfigFilePath() { return Join({StreamingRoot(), configFleRelativePath()}); }

std::string AssetBundlePath::CachedResVersionPath() { return Join({PersistentRoot(), resVersionRelativePath()}); }

std::string AssetBundlePath::GetLocalConfigVersionPath() { return Join({StreamingRoot(), resVersionRelativePath()}); }

std::string AssetBundlePath::GetCacheConfigPath() { return Join({GetCachedBundlePath(), "configfiles"}); }

std::string AssetBundlePath::ServerFolder() { return ChannelVersionFolder(); }

std::string AssetBundlePath::ConfigVersionUrl() { return ChannelVersionFolder() + "/" + bundleVersionPath; }

std::string AssetBundlePath::GetMD5Url() { return ChannelVersionFolder() + "/" + bundleMd5Path; }

std::string AssetBundlePath::GetConfigUrl() { return ChannelVersionFolder() + "/" + bundlePath; }

std::string AssetBundlePath::GetWebUrl() {
  return updateUrl + "/" + std::string(kPlatform) + "/" + std::to_string(ApplicationSettings::GetAssetChannelType()) +
         "/" + std::to_string(ApplicationSettings::GetVersion()) + "/" + ApplicationSettings::webPath;
}
