// The Lua environment: one lua_State with the standard libraries, the binder's registry tables and
// its exported classes. Host code reaches the scripts only through it and the references it hands out.
//
// - Chunks run from memory, in text mode only; so do the scripts' own load, loadfile, dofile and the
//   file searcher of require: precompiled chunks are never loaded (Lua does not verify them).
// - Native modules (luaopen-style openers) are opened at their first require.
// - Extra searchers give require the text of modules kept elsewhere (the host's asset bundles).
// - Tick() is the per-frame maintenance: it releases the host objects the scripts no longer reference
//   once game time has moved on since the last tick, so not while the time scale is 0.
// - Dispose() closes the state. Every reference into it goes dead: a call through one does nothing and
//   logs once, and nothing touches the closed state again.
// Main thread only (the thread that made the environment).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/ClassBuilder.h"
#include "engine/lua/EnvCore.h"
#include "engine/lua/Export.h"
#include "engine/lua/Function.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/Table.h"
#include "engine/lua/Value.h"

namespace engine::lua {

class LuaEnv {
 public:
  // Given the module name as written in the require; answers the module's text, or nothing to let
  // the other searchers try. An exception is an error of the require.
  using ModuleSource = std::function<std::optional<std::string>(std::string_view moduleName)>;

  // Exports engine::Object as "engine.Object" (name, GetInstanceID, IsNull), so that every engine
  // object can be pushed even before its own class is exported.
  LuaEnv();
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  void Dispose();
  bool IsDisposed() const { return !m_core->L; }
  // Whether Lua code of this environment is running now: a host function called by a script asks so
  // before it disposes the environment, which must wait until the script has returned.
  bool IsRunning() const;
  // The main thread's state; null once disposed.
  lua_State* State() const { return m_core->L; }

  // `opener` pushes the module's value, as a luaopen_ function does; it runs at the first require.
  void RegisterNativeModule(std::string_view name, lua_CFunction opener);
  // Consulted after the native modules and before Lua's own searchers, in the order added.
  void AddSearcher(ModuleSource source);

  // Runs `code` as a chunk named `chunkName` (Lua's convention: "@name" reads as a file name, "=name"
  // as is) with `env` as its _ENV, or the globals; returns its results. A LuaError with the traceback
  // when it fails to compile or to run.
  std::vector<Value> DoString(std::string_view code, std::string_view chunkName = "chunk", const Table& env = Table());

  Table Globals() const;
  Table NewTable() const;
  // The value at a dotted global path ("NetMessageMgr.Process"); a missing table on the way reads as
  // nil, like a missing field.
  template <class T>
  T Get(std::string_view path) const;
  // As Get, but the function remembers its path for the error of a call when it is missing.
  template <class Signature>
  Function<Signature> GetFunction(std::string_view path) const;
  // Makes the tables on the way.
  template <class T>
  void Set(std::string_view path, const T& value);
  // A host function at a dotted global path; a second one at the same path is an overload.
  template <class F>
  void ExportFunction(std::string_view path, F fn);

  // The class's builder; the base, if any, must be exported first. Exporting T again returns its
  // builder (and, under another name, publishes the class there too).
  template <class T, class Base = void>
  ClassBuilder<T> Class(std::string_view name);
  // A table of the enum's values by name, at the dotted global path.
  template <class E>
  EnumBuilder<E> Enum(std::string_view name);

  // The per-frame maintenance; true when it ran. It runs when the game time (engine::Time) is more
  // than the tick interval past the last tick.
  bool Tick();
  float TickInterval() const { return m_tickInterval; }
  void SetTickInterval(float seconds) { m_tickInterval = seconds; }
  double LastTickTime() const { return m_lastTickTime; }
  // What a tick does, now: releases the host objects the scripts let go of and the registry slots of
  // references dropped on other threads.
  void ReleaseUnreferenced();

 private:
  // The state, or a LuaError naming `what` when the environment is disposed.
  lua_State* Require(std::string_view what) const;

  std::unique_ptr<detail::EnvCore> m_core;
  int m_hostSearchers = 0;
  double m_lastTickTime = 0.0;
  float m_tickInterval = 0.0f;
};

template <class T>
T LuaEnv::Get(std::string_view path) const {
  lua_State* L = Require("read of a global");
  detail::StackRestore restore(L);
  lua_pushglobaltable(L);
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    const std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
    lua_pushlstring(L, segment.data(), segment.size());
    detail::GetField(L, -2);
    lua_remove(L, -2);
    if (dot == std::string_view::npos || lua_isnil(L, -1)) break;
    start = dot + 1;
  }
  return detail::Read<T>(L, -1, [path] { return "global '" + std::string(path) + "'"; });
}

template <class Signature>
Function<Signature> LuaEnv::GetFunction(std::string_view path) const {
  Function<Signature> function = Get<Function<Signature>>(path);
  function.SetName(std::string(path));
  return function;
}

template <class T>
void LuaEnv::Set(std::string_view path, const T& value) {
  lua_State* L = Require("write of a global");
  detail::StackRestore restore(L);
  Stack<detail::StackKey<T>>::Push(L, value);
  detail::SetPath(L, path);
}

template <class F>
void LuaEnv::ExportFunction(std::string_view path, F fn) {
  lua_State* L = Require("export of a function");
  detail::StackRestore restore(L);
  detail::PushFunction<F, false>(L, std::move(fn), m_core->Intern(std::string(path)));
  detail::SetPath(L, path);
}

template <class T, class Base>
ClassBuilder<T> LuaEnv::Class(std::string_view name) {
  return detail::ExportClass<T, Base>(Require("export of a class"), name);
}

template <class E>
EnumBuilder<E> LuaEnv::Enum(std::string_view name) {
  static_assert(std::is_enum_v<E>, "Enum exports enumerations");
  lua_State* L = Require("export of an enum");
  return EnumBuilder<E>(L, detail::EnumTable(L, name));
}

}  // namespace engine::lua
