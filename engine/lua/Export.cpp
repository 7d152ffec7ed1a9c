#include "engine/lua/Export.h"

#include <exception>
#include <string>
#include <utility>

namespace engine::lua::detail {
namespace {

std::string DescribeCaught(const char* name, bool converting) {
  try {
    throw;
  } catch (const ConversionError& error) {
    if (converting)
      return "bad argument #" + std::to_string(error.index()) + " to '" + name + "' (" + error.what() + ")";
    return std::string(name) + ": " + error.what();
  } catch (const std::exception& error) {
    return std::string(name) + ": " + error.what();
  } catch (...) {
    return std::string(name) + ": unknown C++ exception";
  }
}

int Dispatch(lua_State* L, Entry* entry) {
  const int results = entry->invoke(L, entry);
  return results < 0 ? lua_error(L) : results;
}

// Raises "no overload of 'name' takes (number, string)". Plain C: it ends in lua_error.
int RaiseNoOverload(lua_State* L, const Entry& first) {
  luaL_Buffer buffer;
  const int given = lua_gettop(L);
  luaL_buffinit(L, &buffer);
  luaL_addstring(&buffer, "no overload of '");
  luaL_addstring(&buffer, first.name);
  luaL_addstring(&buffer, "' takes (");
  for (int i = 1; i <= given; ++i) {
    if (i > 1) luaL_addstring(&buffer, ", ");
    const Box* box = BoxAt(L, i);
    luaL_addstring(&buffer, box ? box->cls->name.c_str() : luaL_typename(L, i));
  }
  luaL_addstring(&buffer, ")");
  luaL_pushresult(&buffer);
  return lua_error(L);
}

int DispatchOverload(lua_State* L, int entries) {
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, entries));
  Entry* first = nullptr;
  for (lua_Integer i = 1; i <= count; ++i) {
    lua_rawgeti(L, entries, i);
    auto* entry = static_cast<Entry*>(lua_touserdata(L, -1));
    // Still reachable through the array while it runs; off the stack so that it sees its arguments only.
    lua_pop(L, 1);
    if (!first) first = entry;
    // A single entry reports its own, more precise, argument errors.
    if (count == 1 || entry->accepts(L)) return Dispatch(L, entry);
  }
  if (!first) return luaL_error(L, "no constructor is exported for this class");
  return RaiseNoOverload(L, *first);
}

}  // namespace

int PushCaughtError(lua_State* L, const char* name, bool converting) noexcept {
  // The message is built and pushed here, in C++; the caller's trampoline raises it once this frame
  // and the one that called the host are gone.
  try {
    const std::string message = DescribeCaught(name, converting);
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
  } catch (...) {
    lua_pushstring(L, name);
    lua_pushliteral(L, ": error while reporting a C++ exception");
  }
  lua_concat(L, 2);
  return -1;
}

int Thunk(lua_State* L) noexcept { return Dispatch(L, static_cast<Entry*>(lua_touserdata(L, lua_upvalueindex(1)))); }

int OverloadThunk(lua_State* L) noexcept { return DispatchOverload(L, lua_upvalueindex(1)); }

int ConstructThunk(lua_State* L) noexcept {
  lua_remove(L, 1);
  return DispatchOverload(L, lua_upvalueindex(1));
}

int EqualityThunk(lua_State* L) noexcept {
  auto* entry = static_cast<Entry*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (!entry->accepts(L)) {
    lua_pushboolean(L, false);
    return 1;
  }
  return Dispatch(L, entry);
}

int FinalizerGc(lua_State* L) noexcept {
  auto* finalized = static_cast<Finalized*>(lua_touserdata(L, 1));
  if (auto destroy = std::exchange(finalized->destroy, nullptr)) destroy(finalized);
  return 0;
}

void StoreFunction(lua_State* L, int table, std::string_view key) {
  table = lua_absindex(L, table);
  const int added = lua_gettop(L);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, table);
  const lua_CFunction existing = lua_iscfunction(L, -1) ? lua_tocfunction(L, -1) : nullptr;
  const bool exported = lua_iscfunction(L, added) && lua_tocfunction(L, added) == &Thunk;
  if (!exported || (existing != &Thunk && existing != &OverloadThunk)) {
    lua_pop(L, 1);
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, table);
    return;
  }
  // The entries array of an overloaded name is shared by its closure: appending to it is enough.
  if (existing == &Thunk) {
    lua_createtable(L, 2, 0);
    lua_getupvalue(L, -2, 1);
    lua_rawseti(L, -2, 1);
  } else {
    lua_getupvalue(L, -1, 1);
  }
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_getupvalue(L, added, 1);
  lua_rawseti(L, -2, count + 1);
  if (existing == &Thunk) {
    lua_pushcclosure(L, &OverloadThunk, 1);
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, table);
  }
  lua_settop(L, added - 1);
}

}  // namespace engine::lua::detail
