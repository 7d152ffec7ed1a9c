/*
 * Binds scene loading, asset bundles and the scene cache to a Lua environment, in three groups
 * that RegisterSceneLua runs one after the other. Scripts start and follow a load through the
 * SceneLoader instance, reach the bundles and versions kept by the SceneAssetLoader instance, and
 * use CacheScene through static functions. The groups name no base class of one another; the bases
 * they do name, Object and Behaviour, must already be registered.
 */
#include "framework/scene/scene_lua.h"

#include <memory>
#include <optional>
#include <string_view>

#include "engine/content/AssetBundle.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/lua/Lua.h"
#include "framework/scene/CacheScene.h"
#include "framework/scene/CacheSceneFinder.h"
#include "framework/scene/SceneAssetLoader.h"
#include "framework/scene/SceneLoader.h"

namespace {

using engine::lua::LuaEnv;

void ExportEngineFaces(LuaEnv& env) {
  // The bundles the scene holder keeps; no other export hands one out yet.
  using engine::AssetBundle;
  env.Class<AssetBundle, engine::Object>("AssetBundle")
      .Property("isStreamedSceneAssetBundle", &AssetBundle::isStreamedSceneAssetBundle)
      .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
      .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
      .Method("Unload", &AssetBundle::Unload);
  // Registered so that a script can give SceneLoaded its mode by name, as LoadSceneMode.Additive.
  env.Enum<engine::LoadSceneMode>("LoadSceneMode")
      .Value("Single", engine::LoadSceneMode::Single)
      .Value("Additive", engine::LoadSceneMode::Additive);
}

void ExportLoaders(LuaEnv& env) {
  using Scene::SceneLoader;
  // loadSceneOperation has a getter and no setter, so a script can watch the load but not replace
  // the operation.
  env.Class<SceneLoader>("Scene.SceneLoader")
      .Singleton(&SceneLoader::Instance)
      .Property("currentScene", &SceneLoader::currentScene)
      .Property("loadSceneOperation", [](const SceneLoader& self) { return self.loadSceneOperation; })
      // Read-only: the pending action belongs to the scene it was given for, which only LoadScene
      // records with it.
      .Property("action", [](const SceneLoader& self) { return self.action; })
      .Method("Init", &SceneLoader::Init)
      .Method("Destroy", &SceneLoader::Destroy)
      .Method("LoadScene", &SceneLoader::LoadScene)
      .Method("Loaded", &SceneLoader::Loaded)
      .Method("SceneLoaded",
              [](SceneLoader& self, std::string_view sceneName, std::optional<engine::LoadSceneMode> mode) {
                // A script may leave the mode out, which then counts as Single; a given Additive
                // is passed on unchanged.
                self.SceneLoaded(sceneName, mode.value_or(engine::LoadSceneMode::Single));
              });

  using Scene::SceneAssetLoader;
  env.Class<SceneAssetLoader, engine::Behaviour>("Scene.SceneAssetLoader")
      .Singleton(&SceneAssetLoader::Instance)
      .Property("ResourceVersionDic", &SceneAssetLoader::ResourceVersionDic)
      .Property("m_completeAction", &SceneAssetLoader::m_completeAction)
      .Property("RootVersion", &SceneAssetLoader::RootVersion)
      .Property("ShaderVersion", &SceneAssetLoader::ShaderVersion)
      .Property("rootBundle", &SceneAssetLoader::rootBundle)
      .Property("shaderBundle", &SceneAssetLoader::shaderBundle)
      .Property("ab", &SceneAssetLoader::ab)
      .Property("allDependencies", &SceneAssetLoader::allDependencies)
      .Method("UnLoadAssetBundle", &SceneAssetLoader::UnLoadAssetBundle);
}

void ExportCache(LuaEnv& env) {
  using SceneType = CacheSceneFinder::SceneType;
  env.Class<CacheSceneFinder, engine::Behaviour>("CacheSceneFinder").Property("m_type", &CacheSceneFinder::m_type);
  env.Enum<SceneType>("CacheSceneFinder.SceneType")
      .Value("None", SceneType::None)
      .Value("Login", SceneType::Login)
      .Value("Role", SceneType::Role);

  // Bound without a constructor or instance, because the cache is static state. Both property
  // lambdas return by value and have no setter, so a script reads a copy of _Dic and changes the
  // cache through functions such as Add and Clear.
  env.Class<CacheScene>("CacheScene")
      .Static("Load", &CacheScene::Load)
      .Static("Add", &CacheScene::Add)
      .Static("Clear", &CacheScene::Clear)
      .StaticProperty("_Dic", [] { return CacheScene::_Dic; })
      .StaticProperty("_currentType", [] { return CacheScene::_currentType; });
}

}  // namespace

void RegisterSceneLua(LuaEnv& env) {
  ExportEngineFaces(env);
  ExportLoaders(env);
  ExportCache(env);
}
