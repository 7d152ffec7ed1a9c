/*
 * Moves table fields over the Lua stack: the caller leaves the key, and for a write the value, on
 * top, and GetField or SetField consumes them. A table without a metatable is accessed raw. Any
 * other goes through CallProtected, so that metamethods run under a traceback handler.
 */
#include "engine/lua/Table.h"

namespace engine::lua {
namespace detail {
namespace {

bool IsPlainTable(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) return false;
  if (!lua_getmetatable(L, index)) return true;
  lua_pop(L, 1);
  return false;
}

int GetFieldProtected(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetFieldProtected(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

// Runs `access` on (table, key[, value]) copied above a traceback handler; leaves its results.
void CallProtected(lua_State* L, lua_CFunction access, int table, int operands, int results) {
  // With two operands and a top of 5, first is 4: slots 4 and 5 are copied, and the originals stay
  // for the caller to drop.
  const int first = lua_gettop(L) - operands + 1;
  lua_pushcfunction(L, &Traceback);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, access);
  lua_pushvalue(L, table);
  for (int i = 0; i < operands; ++i) lua_pushvalue(L, first + i);
  ProtectedCall(L, operands + 1, results, handler);
  lua_remove(L, handler);
}

}  // namespace

void GetField(lua_State* L, int table) {
  table = lua_absindex(L, table);
  if (IsPlainTable(L, table)) {
    lua_rawget(L, table);
    return;
  }
  CallProtected(L, &GetFieldProtected, table, 1, 1);
  // Moves the result down over the original key, matching the raw path's stack height.
  lua_replace(L, -2);
}

void SetField(lua_State* L, int table) {
  table = lua_absindex(L, table);
  // lua_rawset raises an error for a nil or NaN key, and the raw path has no protected call around
  // it, so both are refused first.
  if (lua_isnil(L, -2)) throw LuaError("a table field cannot have a nil key");
  if (lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) != lua_tonumber(L, -2))
    throw LuaError("a table field cannot have a NaN key");
  if (IsPlainTable(L, table)) {
    lua_rawset(L, table);
    return;
  }
  CallProtected(L, &SetFieldProtected, table, 2, 0);
  lua_pop(L, 2);
}

}  // namespace detail

Table Table::At(lua_State* L, int index) {
  if (!lua_istable(L, index)) detail::ThrowTypeError(L, index, "table");
  return Table(detail::MakeSlot(L, index));
}

std::size_t Table::Length() const {
  lua_State* L = StateFor("length of a table");
  if (!L) return 0;
  Push(L);
  const std::size_t length = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return length;
}

}  // namespace engine::lua
