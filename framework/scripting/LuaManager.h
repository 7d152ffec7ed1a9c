// The client's one Lua environment and the only road from host code into the scripts: it knows where
// every module's text lives (the module map), feeds that text to require from the asset bundles, and
// hands out module tables, singletons and typed functions. Exported to the scripts.
//
// "None" is the binder's nil: an empty Table or Function. Script errors reach the host caller as
// engine::lua::LuaError. Main thread only: every call into the environment comes from engine callbacks,
// routines or the scripts themselves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/Function.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/Table.h"
#include "engine/lua/Value.h"
#include "framework/core/SingleInstance.h"

namespace LuaManagerDetail {
// The signature inside a Function type, so that the look-ups can name the function by its field.
template <class T>
struct FunctionSignature;
template <class Signature>
struct FunctionSignature<engine::lua::Function<Signature>> {
  using type = Signature;
};
}  // namespace LuaManagerDetail

class LuaManager : public SingleInstance<LuaManager> {
 public:
  LuaManager();
  ~LuaManager() override;
  LuaManager(const LuaManager&) = delete;
  LuaManager& operator=(const LuaManager&) = delete;

  // What Init hands every new environment: the classes of every subsystem exported to the scripts.
  // Installed once at start-up by the layer that knows them all (the entry's RegisterFrameworkComponents);
  // the host itself sits below most of what it exports.
  using ExportInstaller = std::function<void(engine::lua::LuaEnv&)>;
  static void SetExportInstaller(ExportInstaller installer);

  // Creates the environment, registers the native modules and every export, builds the module map and
  // installs GetBytes as a searcher of require. Throws std::runtime_error when the device's module map
  // ("LuaPathList") is missing or unreadable: without it no script can be found. An environment made
  // by an earlier Init is disposed as Destroy disposes it.
  void Init() override;
  // Disposes the environment and forgets the singleton. Called by a script (a script routine's
  // included), the disposal waits until that script has returned (the next main-thread queue flush),
  // because closing a state that is still running Lua would pull the stack out from under it.
  void Destroy() override;

  // Native modules opened at their first require: "rapidjson" and "pb".
  void InitLibrary();
  // Lays the version download folder's modules over the map: a downloaded module wins over a packaged
  // one.
  void PatchSearchPath();
  // The maintenance tick, while game time moves on.
  void Update();

  // Null before Init and after Destroy.
  static engine::lua::LuaEnv* GetUniqueEnv();

  // The module's table (require's, so the same table every time), or none when its result is no table.
  engine::lua::Table GetLuaModule(std::string_view moduleName);
  // The module's Instance() result, or none when that is no table.
  engine::lua::Table GetLuaSingleton(std::string_view moduleName);
  // T is an engine::lua::Function<...>; none when the module (or singleton) is none or lacks the field.
  template <class T>
  T GetLuaFunction(std::string_view moduleName, std::string_view functionName);
  template <class T>
  T GetLuaFunctionFromSingleton(std::string_view moduleName, std::string_view functionName);

  // Runs the module's text as a new chunk in `env` (the globals when none), bypassing require's cache:
  // every call gives new results. A LuaError when the module is not in the map.
  std::vector<engine::lua::Value> DoFile(std::string_view fileName, std::string_view chunkName,
                                         const engine::lua::Table& env = engine::lua::Table());

  // The module loader: the text of the module, looked up by its lower-cased name, or none to let the
  // other searchers try. Throws std::runtime_error when a mapped module's bundle or text cannot be had.
  std::optional<std::string> GetBytes(std::string_view fileName);

  std::unique_ptr<engine::lua::LuaEnv> luaEnv;
  float lastTickTime = 0.0f;
  float tickInterval = 0.0f;
  // Lower-case module name → bundle path of the text asset that holds it.
  std::map<std::string, std::string> luaFilePathDic;
  // Looked up without complaint when missing: a debugger module, and the names the binder's utility
  // and routine-bridge modules would have, which are not module files of ours.
  std::vector<std::string> ignoreModule;

 private:
  static inline ExportInstaller s_exportInstaller;

  // The base map: the built-in "LuaPathList" on a device, the packaged folder's scan in the desktop
  // editor.
  void LoadBaseMap();
  engine::lua::LuaEnv& Env(std::string_view caller) const;
  // Lets go of the environment: disposed now, or once the script running in it has returned.
  void RetireEnvironment();
  // require(moduleName), called with the name as an argument so that no name can change the call.
  engine::lua::Value Require(std::string_view moduleName) const;
};

template <class T>
T LuaManager::GetLuaFunction(std::string_view moduleName, std::string_view functionName) {
  const engine::lua::Table module = GetLuaModule(moduleName);
  if (module.IsNil()) return T();
  return module.GetFunction<typename LuaManagerDetail::FunctionSignature<T>::type>(std::string(functionName));
}

template <class T>
T LuaManager::GetLuaFunctionFromSingleton(std::string_view moduleName, std::string_view functionName) {
  const engine::lua::Table singleton = GetLuaSingleton(moduleName);
  if (singleton.IsNil()) return T();
  return singleton.GetFunction<typename LuaManagerDetail::FunctionSignature<T>::type>(std::string(functionName));
}
