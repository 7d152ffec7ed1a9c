#include "framework/scripting/LuaManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/content/Assets.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/lua/PbModule.h"
#include "engine/lua/RapidJsonModule.h"
#include "framework/core/FileTrees.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ResourceManager.h"

namespace {

constexpr const char* kModuleMapAsset = "LuaPathList";

// The desktop development editor reads the packaged folder as it lies; a device only has the map that
// the packer wrote.
bool RunsInDesktopEditor() {
  const engine::RuntimePlatform platform = engine::Application::platform();
  return platform == engine::RuntimePlatform::WindowsEditor || platform == engine::RuntimePlatform::OSXEditor;
}

}  // namespace

LuaManager::LuaManager() : ignoreModule{"emmy_core", "lua_util", "lua_routine"} {}

LuaManager::~LuaManager() = default;

void LuaManager::SetExportInstaller(ExportInstaller installer) { s_exportInstaller = std::move(installer); }

void LuaManager::Init() {
  // A second Init (the scripts may call it) replaces the environment: the one it had goes the way
  // Destroy lets it go.
  RetireEnvironment();
  luaEnv = std::make_unique<engine::lua::LuaEnv>();
  InitLibrary();
  if (s_exportInstaller)
    s_exportInstaller(*luaEnv);
  else
    engine::Debug::LogWarning("LuaManager.Init: no exports are installed; the scripts see only Lua's own libraries");

  luaFilePathDic.clear();
  LoadBaseMap();
  PatchSearchPath();

  luaEnv->AddSearcher([this](std::string_view moduleName) { return GetBytes(moduleName); });
}

void LuaManager::InitLibrary() {
  engine::lua::LuaEnv& env = Env("LuaManager.InitLibrary");
  env.RegisterNativeModule("rapidjson", &engine::lua::OpenRapidJson);
  env.RegisterNativeModule("pb", &engine::lua::OpenPb);
  // Every module's text comes from the bundles. A Lua file or a native library found on the default
  // search paths (the working folder among them) would be code that no bundle or patch vouches for,
  // loaded from wherever the process happens to run; the standard searchers stay, with nothing to search.
  env.Set("package.path", std::string());
  env.Set("package.cpath", std::string());
}

void LuaManager::LoadBaseMap() {
  if (RunsInDesktopEditor()) {
    luaFilePathDic = FileTrees::GetBundleLuaPath(AssetBundlePath::GetStreamingBundlePath(), "");
    return;
  }
  const auto asset = engine::Resources::Load<engine::TextAsset>(kModuleMapAsset);
  if (!asset)
    throw std::runtime_error(std::string("LuaManager.Init: the module map \"") + kModuleMapAsset +
                             "\" is not among the built-in resources; no script module can be found");
  nlohmann::json map;
  try {
    map = engine::ParseJsonText(asset->text());
  } catch (const engine::JsonTextError& error) {
    throw std::runtime_error(std::string("LuaManager.Init: the module map \"") + kModuleMapAsset +
                             "\" is not JSON: " + error.what());
  }
  if (!map.is_object())
    throw std::runtime_error(std::string("LuaManager.Init: the module map \"") + kModuleMapAsset +
                             "\" is not a JSON object");
  for (const auto& [module, path] : map.items()) {
    if (!path.is_string())
      throw std::runtime_error(std::string("LuaManager.Init: the module map \"") + kModuleMapAsset +
                               "\" gives module \"" + module + "\" a value that is no bundle path: " + path.dump());
    luaFilePathDic[module] = path.get<std::string>();
  }
}

void LuaManager::PatchSearchPath() {
  for (auto& [module, path] : FileTrees::GetBundleLuaPath(AssetBundleManager::Instance().assetBundleVersionPath, ""))
    luaFilePathDic[module] = std::move(path);
}

std::optional<std::string> LuaManager::GetBytes(std::string_view fileName) {
  const std::string name = engine::bundle::LowerAscii(fileName);
  const auto found = luaFilePathDic.find(name);
  if (found == luaFilePathDic.end()) {
    if (std::find(ignoreModule.begin(), ignoreModule.end(), name) == ignoreModule.end())
      engine::Debug::LogError(name + " not contained in luaFilePathDic");
    return std::nullopt;
  }
  const std::string& path = found->second;
  const std::shared_ptr<engine::Object> asset = ResourceManager::LoadAsset(path);
  const auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
  // The cached loader goes either way; while `text` is held here the bundle stays open, so the module
  // bundle keeps its count as the loader intends.
  try {
    ResourceManager::UnLoadAsset(path);
  } catch (const std::out_of_range&) {
  }
  if (!text)
    throw std::runtime_error(
        "module '" + name + "': " +
        (asset ? "the asset at \"" + path + "\" is no text asset" : "no asset could be loaded from \"" + path + "\""));
  const std::vector<std::uint8_t>& bytes = text->bytes();
  return std::string(bytes.begin(), bytes.end());
}

engine::lua::LuaEnv* LuaManager::GetUniqueEnv() {
  if (!HasInstance()) return nullptr;
  return Instance().luaEnv.get();
}

engine::lua::LuaEnv& LuaManager::Env(std::string_view caller) const {
  if (!luaEnv || luaEnv->IsDisposed())
    throw engine::lua::LuaError(std::string(caller) + ": the Lua environment is not set up (Init) or is disposed");
  return *luaEnv;
}

engine::lua::Value LuaManager::Require(std::string_view moduleName) const {
  const auto require = Env("require").GetFunction<engine::lua::Value(std::string)>("require");
  return require(std::string(moduleName));
}

engine::lua::Table LuaManager::GetLuaModule(std::string_view moduleName) {
  const engine::lua::Value module = Require(moduleName);
  if (!module.Is<engine::lua::Table>()) return engine::lua::Table();
  return module.As<engine::lua::Table>();
}

engine::lua::Table LuaManager::GetLuaSingleton(std::string_view moduleName) {
  const engine::lua::Value module = Require(moduleName);
  // Indexing anything but a table fails in Lua too; say which module it was.
  if (!module.Is<engine::lua::Table>())
    throw engine::lua::LuaError("module '" + std::string(moduleName) + "' gave no table, so it has no Instance()");
  const auto instance = module.As<engine::lua::Table>().GetFunction<engine::lua::Value()>(std::string("Instance"));
  const engine::lua::Value singleton = instance();
  if (!singleton.Is<engine::lua::Table>()) return engine::lua::Table();
  return singleton.As<engine::lua::Table>();
}

std::vector<engine::lua::Value> LuaManager::DoFile(std::string_view fileName, std::string_view chunkName,
                                                   const engine::lua::Table& env) {
  engine::lua::LuaEnv& lua = Env("LuaManager.DoFile");
  const std::optional<std::string> text = GetBytes(fileName);
  if (!text)
    throw engine::lua::LuaError("LuaManager.DoFile: module '" + std::string(fileName) + "' is not in the module map");
  return lua.DoString(*text, chunkName, env);
}

void LuaManager::Update() {
  if (!luaEnv || luaEnv->IsDisposed()) return;
  const float now = engine::Time::time();
  if (!(now - lastTickTime > tickInterval)) return;
  luaEnv->Tick();
  lastTickTime = now;
}

void LuaManager::RetireEnvironment() {
  if (!luaEnv) return;
  if (luaEnv->IsRunning()) {
    // The script that asked is still running in it (on its main thread or in a script routine's
    // coroutine); its environment goes once it has returned.
    std::shared_ptr<engine::lua::LuaEnv> pending(std::move(luaEnv));
    engine::MainThreadQueue::Post([pending] { pending->Dispose(); });
    return;
  }
  luaEnv->Dispose();
  luaEnv.reset();
}

void LuaManager::Destroy() {
  RetireEnvironment();
  SingleInstance<LuaManager>::Destroy();
}
