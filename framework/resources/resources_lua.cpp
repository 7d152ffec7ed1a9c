#include "framework/resources/resources_lua.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/LoaderType.h"
#include "framework/resources/ResourceManager.h"

namespace {

using engine::lua::LuaEnv;

void ExportLoaders(LuaEnv& env) {
  env.Enum<LoaderType>("LoaderType")
      .Value("None", LoaderType::None)
      .Value("Resources", LoaderType::Resources)
      .Value("AssetBundle", LoaderType::AssetBundle)
      .Value("AssetDataBase", LoaderType::AssetDataBase);

  using RM = ResourceManager;
  env.Class<ResourceManager>("ResourceManager")
      .Static("CreateGameObject",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type) {
                RM::CreateGameObject(path, parent, std::move(action), type.value_or(LoaderType::None));
              })
      .Static("CreateGameObjectAsync",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type,
                 RM::ProgressAction onProgressChange) {
                RM::CreateGameObjectAsync(path, parent, std::move(action), type.value_or(LoaderType::None),
                                          std::move(onProgressChange));
              })
      .Static("CreateGameObjectSync",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type) {
                return RM::CreateGameObjectSync(path, parent, std::move(action), type.value_or(LoaderType::None));
              })
      .Static("LoadAsset",
              [](std::string_view path, RM::AssetAction action, std::optional<LoaderType> type) {
                return RM::LoadAsset(path, action, type.value_or(LoaderType::None));
              })
      .Static("UnLoadAsset", &RM::UnLoadAsset)
      .Static("UnloadUnusedAssets", &RM::UnloadUnusedAssets);

  env.Class<LoadManager>("LoadManager")
      .Singleton(&LoadManager::Instance)
      .StaticProperty("needParentList", &LoadManager::needParentList)
      .Static("GetABPath", &LoadManager::GetABPath)
      .Static("GetFilePath", &LoadManager::GetFilePath)
      .Property("globalLoaderType", &LoadManager::GetGlobalLoaderType, &LoadManager::SetGlobalLoaderType)
      .Method("Load", &LoadManager::Load)
      .Method("LoadAsync", &LoadManager::LoadAsync)
      .Method("UnLoad", &LoadManager::UnLoad);
}

void ExportBundles(LuaEnv& env) {
  using ABM = AssetBundleManager;
  env.Class<AssetBundleManager>("AssetBundleManager")
      .Singleton(&ABM::Instance)
      .Static("NormalizeBundleName", &ABM::NormalizeBundleName)
      .StaticProperty("offSet", &ABM::offSet)
      .Property("currentVersion", &ABM::currentVersion)
      .Property("recordLoadedBundles", &ABM::recordLoadedBundles)
      .Property("assetBundleVersionPath", &ABM::assetBundleVersionPath)
      .Property("assetsLoaded", &ABM::assetsLoaded)
      .Method("Init", [](ABM& self, bool record) { self.Init(record); })
      .Method("LoadMainAsset", &ABM::LoadMainAsset)
      .Method("LoadMainAssetAsync", &ABM::LoadMainAssetAsync)
      .Method("LoadAll", &ABM::LoadAll)
      .Method("Unload", &ABM::Unload)
      .Method("bundleLoaded", &ABM::bundleLoaded)
      .Method("StopAssetsLoad", &ABM::StopAssetsLoad)
      .Method("PrintAssetBundleDic", &ABM::PrintAssetBundleDic)
      .Method("SaveRecord", &ABM::SaveRecord);

  using P = AssetBundlePath;
  env.Class<AssetBundlePath>("AssetBundlePath")
      .StaticProperty("bundlePath", &P::bundlePath)
      .StaticProperty("bundleMd5Path", &P::bundleMd5Path)
      .StaticProperty("bundleVersionPath", &P::bundleVersionPath)
      .StaticProperty("updateUrl", &P::updateUrl)
      .StaticProperty("versionListFolder", &P::versionListFolder)
      .StaticProperty("versionList", &P::versionList)
      .StaticProperty("cachedBundlePath", &P::cachedBundlePath)
      .StaticProperty("streamingBundlePath", &P::streamingBundlePath)
      .StaticProperty("PlatformName", &P::PlatformName)
      .StaticProperty("md5FileRelativePath", &P::md5FileRelativePath)
      .StaticProperty("configFleRelativePath", &P::configFleRelativePath)
      .StaticProperty("resVersionRelativePath", &P::resVersionRelativePath)
      .StaticProperty("CacheResDir", &P::CacheResDir)
      .StaticProperty("LocalResDir", &P::LocalResDir)
      .StaticProperty("CachedResMd5Path", &P::CachedResMd5Path)
      .Static("GetLocalConfigMd5Path", &P::GetLocalConfigMd5Path)
      .Static("GetCachedBundlePath", &P::GetCachedBundlePath)
      .Static("GetStreamingBundlePath", &P::GetStreamingBundlePath)
      .Static("GetLocalConfigFilePath", &P::GetLocalConfigFilePath)
      .StaticProperty("CachedResVersionPath", &P::CachedResVersionPath)
      .Static("GetLocalConfigVersionPath", &P::GetLocalConfigVersionPath)
      .Static("GetCacheConfigPath", &P::GetCacheConfigPath)
      .StaticProperty("ServerFolder", &P::ServerFolder)
      .StaticProperty("ConfigVersionUrl", &P::ConfigVersionUrl)
      .Static("GetMD5Url", &P::GetMD5Url)
      .Static("GetConfigUrl", &P::GetConfigUrl)
      .Static("GetWebUrl", &P::GetWebUrl);
}

}  // namespace

void RegisterResourcesLua(LuaEnv& env) {
  ExportLoaders(env);
  ExportBundles(env);
}
