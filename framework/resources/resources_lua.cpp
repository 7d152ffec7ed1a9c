#include "framework/resources/resources_lua.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/lua/Routines.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/AssetLoader.h"
#include "framework/resources/DownloadScript.h"
#include "framework/resources/GameObectLoader.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/LoaderBase.h"
#include "framework/resources/LoaderBehaviour.h"
#include "framework/resources/LoaderType.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ShaderLoader.h"
#include "framework/resources/lua_support.h"

namespace {

using engine::lua::LuaEnv;

constexpr const char* kDictionary = "a dictionary from GetAssetDictionary";

LoaderType TypeOr(std::optional<LoaderType> type) { return type.value_or(LoaderType::None); }

void ExportLoaderClasses(LuaEnv& env) {
  // What the cache holds is the cache's: the scripts read a loader's state and ask it to load or to
  // let go, but never rewrite what it loaded, or it would give back a hold it never took.
  env.Class<LoaderBase>("LoaderBase")
      .SharedConstructor<>()
      .Property("path", [](const LoaderBase& self) { return self.path; })
      .Property("asset", [](const LoaderBase& self) { return self.asset; })
      .Property("loadSuccess", [](const LoaderBase& self) { return self.loadSuccess; })
      .Property("loaderType", [](const LoaderBase& self) { return self.loaderType; })
      .Method("LoadSuccess", &LoaderBase::LoadSuccess)
      .Method("UnLoad", &LoaderBase::UnLoad)
      .Method("PackLoadSuccess", &LoaderBase::PackLoadSuccess);

  env.Class<AssetLoader, LoaderBase>("AssetLoader")
      .SharedConstructor<>()
      // A weak reference has no script form: the scripts get what it still reaches, or nil.
      .Property("objWRF", &AssetLoader::AliveAsset)
      .Method("LoadSync", [](AssetLoader& self, std::string_view path, std::optional<LoaderType> type) {
        return self.LoadSync(path, TypeOr(type));
      });

  env.Class<ShaderLoader, LoaderBase>("ShaderLoader")
      .SharedConstructor<>()
      .Method("LoadSync", [](ShaderLoader& self, std::string_view path, std::optional<LoaderType> type) {
        return self.LoadSync(path, TypeOr(type));
      });

  env.Class<LoadedInfo>("LoadedInfo")
      .SharedConstructor<>()
      .Property("parentWRF", [](const LoadedInfo& self) { return self.parentWRF; })
      .Property("goWRF", [](const LoadedInfo& self) { return self.goWRF; })
      .Property("action", [](const LoadedInfo& self) { return self.action; })
      .Property("onProgressChange", [](const LoadedInfo& self) { return self.onProgressChange; })
      .Property("parent", &LoadedInfo::GetParent)
      .Property("go", &LoadedInfo::GetGo, &LoadedInfo::SetGo);

  using GL = GameObectLoader;
  env.Class<GameObectLoader, LoaderBase>("GameObectLoader")
      .SharedConstructor<>()
      .Property("loadedInfos", [](const GL& self) { return self.loadedInfos; })
      .Method("Load", [](GL& self, std::string_view path, engine::Transform* parent, GL::Action action,
                         std::optional<LoaderType> type) { self.Load(path, parent, std::move(action), TypeOr(type)); })
      .Method("LoadAsync",
              [](GL& self, std::string_view path, engine::Transform* parent, GL::Action action,
                 std::optional<LoaderType> type, GL::ProgressAction onProgressChange) {
                self.LoadAsync(path, parent, std::move(action), TypeOr(type), std::move(onProgressChange));
              })
      .Method(
          "LoadSync",
          [](GL& self, std::string_view path, engine::Transform* parent, GL::Action action,
             std::optional<LoaderType> type) { return self.LoadSync(path, parent, std::move(action), TypeOr(type)); })
      .Method("addLoadSuccess", &GL::addLoadSuccess)
      .Method("LoadSuccessOne", &GL::LoadSuccessOne)
      .Method("OnProgressChange", &GL::OnProgressChange);

  env.Class<LoaderBehaviour, engine::Behaviour>("LoaderBehaviour")
      .Property("loader", &LoaderBehaviour::GetLoader, &LoaderBehaviour::SetLoader)
      .Property("Loader", &LoaderBehaviour::GetLoader, &LoaderBehaviour::SetLoader);
}

void ExportLoaders(LuaEnv& env) {
  env.Enum<LoaderType>("LoaderType")
      .Value("None", LoaderType::None)
      .Value("Resources", LoaderType::Resources)
      .Value("AssetBundle", LoaderType::AssetBundle)
      .Value("AssetDataBase", LoaderType::AssetDataBase);

  ExportLoaderClasses(env);

  using RM = ResourceManager;
  // Opaque to the scripts: they only hand it back to the three dictionary statics.
  env.Class<RM::AssetDictionary>("ResourceManager.AssetDictionary");
  env.Class<ResourceManager>("ResourceManager")
      .Constructor<>()
      .StaticProperty("loaderDict", [] { return RM::loaderDict; })
      .Static("CreateGameObject",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type) {
                RM::CreateGameObject(path, parent, std::move(action), TypeOr(type));
              })
      .Static("CreateGameObjectAsync",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type,
                 RM::ProgressAction onProgressChange) {
                RM::CreateGameObjectAsync(path, parent, std::move(action), TypeOr(type), std::move(onProgressChange));
              })
      .Static("CreateGameObjectSync",
              [](std::string_view path, engine::Transform* parent, RM::Action action, std::optional<LoaderType> type) {
                return RM::CreateGameObjectSync(path, parent, std::move(action), TypeOr(type));
              })
      .Static("LoadAsset", [](std::string_view path, RM::AssetAction action,
                              std::optional<LoaderType> type) { return RM::LoadAsset(path, action, TypeOr(type)); })
      .Static("UnLoadAsset", &RM::UnLoadAsset)
      .Static("UnloadUnusedAssets", &RM::UnloadUnusedAssets)
      .Static("GetAssetDictionary", &RM::GetAssetDictionary)
      .Static("SetAssetDictionaryValue",
              [](const std::shared_ptr<RM::AssetDictionary>& dictionary, const std::shared_ptr<engine::Object>& key,
                 std::shared_ptr<engine::Object> value) {
                RM::SetAssetDictionaryValue(*ResourcesLua::Required(dictionary, kDictionary), key, std::move(value));
              })
      .Static("GetAssetDictionaryValue",
              [](const std::shared_ptr<RM::AssetDictionary>& dictionary, const std::shared_ptr<engine::Object>& key) {
                return RM::GetAssetDictionaryValue(*ResourcesLua::Required(dictionary, kDictionary), key);
              });

  env.Class<LoadManager>("LoadManager")
      .Singleton(&LoadManager::Instance)
      .StaticProperty("needParentList", &LoadManager::needParentList)
      .Property("globalLoaderType", &LoadManager::GetGlobalLoaderType, &LoadManager::SetGlobalLoaderType)
      .Property("GlobalLoaderType", &LoadManager::GetGlobalLoaderType, &LoadManager::SetGlobalLoaderType)
      .Method("GetABPath", [](const LoadManager&, std::string_view path) { return LoadManager::GetABPath(path); })
      .Method("GetFilePath", [](const LoadManager&, std::string_view path) { return LoadManager::GetFilePath(path); })
      .Method("Load", &LoadManager::Load)
      .Method("LoadAsync", &LoadManager::LoadAsync)
      .Method("UnLoad", &LoadManager::UnLoad);
}

void ExportBundleLoadInfo(LuaEnv& env) {
  using B = BundleLoadInfo;
  env.Class<BundleLoadInfo>("BundleLoadInfo")
      .SharedConstructor<>()
      .Property("path", [](const B& self) { return self.path; })
      .Property("dependencyPaths", [](const B& self) { return self.dependencyPaths; })
      .Property("loaded", [](const B& self) { return self.loaded; })
      .Property("onProgressChange", [](const B& self) { return self.onProgressChange; })
      .Property("num", [](const B& self) { return self.num; })
      .Property("allNum", [](const B& self) { return self.allNum; })
      // The bundles open already are the manager's: they are not waited for.
      .Method("Init",
              [](B& self, std::string path, std::vector<std::string> dependencyPaths, B::LoadedAction loaded,
                 B::ProgressAction onProgressChange) {
                self.Init(std::move(path), std::move(dependencyPaths), std::move(loaded), std::move(onProgressChange),
                          [](const std::string& name) { return AssetBundleManager::Instance().bundleLoaded(name); });
              })
      .Method("contains", &B::contains)
      .Method("AddLoadedNum", &B::AddLoadedNum)
      .Method("GetProgress", &B::GetProgress)
      .Method("IsAllLoaded", &B::IsAllLoaded);
}

void ExportBundles(LuaEnv& env) {
  ExportBundleLoadInfo(env);

  using ABM = AssetBundleManager;
  env.Class<AssetBundleManager>("AssetBundleManager")
      .Singleton(&ABM::Instance)
      .Static("NormalizeBundleName", &ABM::NormalizeBundleName)
      .StaticProperty("offSet", &ABM::offSet)
      .Property("currentVersion", &ABM::currentVersion)
      .Property("recordLoadedBundles", &ABM::recordLoadedBundles)
      .Property("assetBundleVersionPath", &ABM::assetBundleVersionPath)
      .Property("assetsLoaded", &ABM::assetsLoaded)
      .Property("assetBundleDic", &ABM::assetBundleDic)
      .Method("Init", [](ABM& self, bool record) { self.Init(record); })
      .Method("LoadMainAsset", &ABM::LoadMainAsset)
      .Method("LoadMainAssetAsync", &ABM::LoadMainAssetAsync)
      .Method("LoadAllAsync",
              [](ABM& self, std::string path, ABM::LoadedAction onAllLoaded, ABM::ProgressAction onProgressChange) {
                return self.LoadAllAsync(std::move(path), std::move(onAllLoaded), std::move(onProgressChange));
              })
      .Method("LoadAll", &ABM::LoadAll)
      .Method("Unload", &ABM::Unload)
      .Method("bundleLoaded", &ABM::bundleLoaded)
      .Method("StopAssetsLoad", &ABM::StopAssetsLoad)
      .Method("PrintAssetBundleDic", &ABM::PrintAssetBundleDic)
      .Method("SaveRecord", &ABM::SaveRecord)
      .Method("SetDownAction",
              [](ABM& self, ResourcesLua::ScriptSpeedAction action) {
                self.SetDownAction(ResourcesLua::SpeedActionOf(std::move(action)));
              })
      .Method("DownAsset",
              [](ABM& self, std::string assetBundleName) { return self.DownAsset(std::move(assetBundleName)); });

  using P = AssetBundlePath;
  env.Class<AssetBundlePath>("AssetBundlePath")
      .Constructor<>()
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
