#include "engine/lua/LuaEnv.h"

#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::lua {
namespace {

int Panic(lua_State* L) {
  // An error outside every protected call: the binder never makes one, so this is a bug or memory
  // exhaustion. Lua aborts when this returns.
  const char* message = lua_tostring(L, -1);
  const std::string line = std::string("Lua panic: ") + (message ? message : "(error object is not a string)");
  Debug::LogError(line);
  // Also where a log capture cannot swallow it: the process ends right after.
  std::fprintf(stderr, "%s\n", line.c_str());
  return 0;
}

// The scripts' load(chunk, chunkname, mode, env) and loadfile(filename, mode, env) with the mode
// forced to text. Upvalues: Lua's function, the position of its mode argument.
int LoadText(lua_State* L) {
  const auto mode = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  if (lua_gettop(L) < mode) lua_settop(L, mode);
  lua_pushliteral(L, "t");
  lua_replace(L, mode);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int DoFileText(lua_State* L) {
  const char* file = luaL_optstring(L, 1, nullptr);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, file, "t") != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

// require's searcher of Lua files on package.path, loading text only. Upvalue: the package table.
int SearchLuaFileText(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "searchpath");
  lua_pushstring(L, name);
  lua_getfield(L, lua_upvalueindex(1), "path");
  if (!lua_isstring(L, -1)) return luaL_error(L, "'package.path' must be a string");
  lua_call(L, 2, 2);
  if (lua_isnil(L, -2)) return 1;  // the searched paths, as the message
  const char* file = lua_tostring(L, -2);
  if (luaL_loadfilex(L, file, "t") != LUA_OK)
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file, lua_tostring(L, -1));
  lua_pushstring(L, file);
  return 2;
}

void WrapLoader(lua_State* L, const char* name, int modeArgument) {
  lua_getglobal(L, name);
  lua_pushinteger(L, modeArgument);
  lua_pushcclosure(L, &LoadText, 2);
  lua_setglobal(L, name);
}

void RestrictToText(lua_State* L) {
  WrapLoader(L, "load", 3);
  WrapLoader(L, "loadfile", 2);
  lua_pushcfunction(L, &DoFileText);
  lua_setglobal(L, "dofile");
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, &SearchLuaFileText, 1);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);
}

enum class Found { No, Loaded, LoadFailed, Threw };

// Every C++ step of the search, in a frame of its own: its locals are gone before anything is raised.
Found SearchHost(lua_State* L, const LuaEnv::ModuleSource& source, const char* name) noexcept {
  try {
    std::optional<std::string> text = source(name);
    if (!text) return Found::No;
    const std::string chunkName = std::string("@") + name;
    return luaL_loadbufferx(L, text->data(), text->size(), chunkName.c_str(), "t") == LUA_OK ? Found::Loaded
                                                                                             : Found::LoadFailed;
  } catch (const std::exception& error) {
    lua_pushfstring(L, "error loading module '%s' from the host: %s", name, error.what());
  } catch (...) {
    lua_pushfstring(L, "error loading module '%s' from the host", name);
  }
  return Found::Threw;
}

// The searcher behind AddSearcher. Upvalue: the ModuleSource.
int HostSearch(lua_State* L) noexcept {
  const char* name = luaL_checkstring(L, 1);
  const auto* source = static_cast<const detail::Owned<LuaEnv::ModuleSource>*>(lua_touserdata(L, lua_upvalueindex(1)));
  switch (SearchHost(L, source->value, name)) {
    case Found::No: lua_pushfstring(L, "no module '%s' in the host's modules", name); return 1;
    case Found::Loaded: lua_pushstring(L, name); return 2;
    case Found::LoadFailed:
      return luaL_error(L, "error loading module '%s' from the host:\n\t%s", name, lua_tostring(L, -1));
    case Found::Threw: return lua_error(L);
  }
  return 0;
}

}  // namespace

LuaEnv::LuaEnv() : m_core(std::make_unique<detail::EnvCore>()) {
  lua_State* L = luaL_newstate();
  if (!L) throw LuaError("cannot create a Lua state: out of memory");
  *static_cast<detail::EnvCore**>(lua_getextraspace(L)) = m_core.get();
  m_core->L = L;
  try {
    m_core->handle = std::make_shared<detail::StateHandle>();
    m_core->handle->L = L;
    m_core->handle->mainThread = std::this_thread::get_id();
    lua_atpanic(L, &Panic);
    luaL_openlibs(L);
    RestrictToText(L);

    lua_createtable(L, 0, 0);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    m_core->objectCache = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &detail::FinalizerGc);
    lua_setfield(L, -2, "__gc");
    m_core->finalizerMeta = luaL_ref(L, LUA_REGISTRYINDEX);

    Class<engine::Object>("engine.Object")
        .Property("name", &engine::Object::name, &engine::Object::SetName)
        .Method("GetInstanceID", &engine::Object::GetInstanceID);
  } catch (...) {
    Dispose();
    throw;
  }
}

LuaEnv::~LuaEnv() { Dispose(); }

void LuaEnv::Dispose() {
  lua_State* L = m_core->L;
  if (!L) return;
  if (!m_core->handle) {
    lua_close(L);
    m_core->L = nullptr;
    return;
  }
  detail::StateHandle& handle = *m_core->handle;
  {
    std::lock_guard lock(handle.deferredMutex);
    handle.acceptsDeferred = false;
    handle.deferredUnrefs.clear();
  }
  // Dead from here on for every reference: script finalizers that lua_close runs may still call host
  // code, and that code must not reach into a state being closed.
  handle.L = nullptr;
  lua_close(L);
  m_core->L = nullptr;
  // The shared objects the scripts held; released last, when no host destructor can reach Lua.
  std::vector<std::shared_ptr<void>> released;
  released.swap(m_core->pendingRelease);
}

bool LuaEnv::IsRunning() const {
  lua_State* L = m_core->L;
  if (!L) return false;
  lua_Debug frame;
  if (lua_getstack(L, 0, &frame) != 0) return true;
  return m_core->handle && m_core->handle->runningRoutineSteps > 0;
}

lua_State* LuaEnv::Require(std::string_view what) const {
  if (!m_core->L) throw LuaError(std::string(what) + " in a disposed Lua environment");
  return m_core->L;
}

void LuaEnv::RegisterNativeModule(std::string_view name, lua_CFunction opener) {
  lua_State* L = m_core->L;
  if (!L) {
    Debug::LogError("Lua: native module '" + std::string(name) + "' not registered: the environment is disposed");
    return;
  }
  detail::StackRestore restore(L);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcfunction(L, opener);
  lua_rawset(L, -3);
}

void LuaEnv::AddSearcher(ModuleSource source) {
  lua_State* L = m_core->L;
  if (!L) {
    Debug::LogError("Lua: module searcher not added: the environment is disposed");
    return;
  }
  detail::StackRestore restore(L);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_getfield(L, -1, LUA_LOADLIBNAME);
  lua_getfield(L, -1, "searchers");
  const int searchers = lua_gettop(L);
  // After the preload searcher (the native modules) and the host searchers added before.
  const int position = 2 + m_hostSearchers;
  for (auto i = static_cast<lua_Integer>(lua_rawlen(L, searchers)); i >= position; --i) {
    lua_rawgeti(L, searchers, i);
    lua_rawseti(L, searchers, i + 1);
  }
  detail::PushOwned(L, std::move(source));
  lua_pushcclosure(L, &HostSearch, 1);
  lua_rawseti(L, searchers, position);
  ++m_hostSearchers;
}

std::vector<Value> LuaEnv::DoString(std::string_view code, std::string_view chunkName, const Table& env) {
  lua_State* L = Require("DoString");
  detail::StackRestore restore(L);
  lua_pushcfunction(L, &detail::Traceback);
  const int handler = lua_gettop(L);
  const std::string name(chunkName);
  if (luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t") != LUA_OK)
    throw LuaError(detail::ErrorText(L, -1));
  if (!env.IsNil()) {
    env.Push(L);
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  detail::ProtectedCall(L, 0, LUA_MULTRET, handler);
  std::vector<Value> results;
  results.reserve(static_cast<std::size_t>(lua_gettop(L) - handler));
  for (int i = handler + 1; i <= lua_gettop(L); ++i) results.push_back(Value::At(L, i));
  return results;
}

Table LuaEnv::Globals() const {
  lua_State* L = Require("read of the globals");
  lua_pushglobaltable(L);
  Table globals = Table::At(L, -1);
  lua_pop(L, 1);
  return globals;
}

Table LuaEnv::NewTable() const {
  lua_State* L = Require("new table");
  lua_createtable(L, 0, 0);
  Table table = Table::At(L, -1);
  lua_pop(L, 1);
  return table;
}

bool LuaEnv::Tick() {
  if (!m_core->L) return false;
  const double now = Time::timeAsDouble();
  if (!(now - m_lastTickTime > m_tickInterval)) return false;
  m_lastTickTime = now;
  ReleaseUnreferenced();
  return true;
}

void LuaEnv::ReleaseUnreferenced() {
  lua_State* L = m_core->L;
  if (!L) return;
  std::vector<int> refs;
  {
    std::lock_guard lock(m_core->handle->deferredMutex);
    refs.swap(m_core->handle->deferredUnrefs);
  }
  for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
  // Releasing runs host destructors, which may let go of more; those wait for the next tick.
  std::vector<std::shared_ptr<void>> released;
  released.swap(m_core->pendingRelease);
}

}  // namespace engine::lua
