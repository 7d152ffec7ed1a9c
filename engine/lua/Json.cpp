/*
 * Converts a JSON tree to Lua values by recursion: Push starts PushAt at depth 0, and each call
 * that returns leaves one value on the Lua stack. The loops over objects and arrays then store
 * that value in the table below it. A LuaError leaves partly built tables behind, so the stack top
 * is the caller's to restore.
 */
#include "engine/lua/Json.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine::lua {
namespace {

// `depth` counts the arrays and objects around `value`.
void PushAt(lua_State* L, const nlohmann::json& value, int depth) {
  // The outermost container has depth 0, so kMaxDepth nested ones fit and the next throws; scalars
  // pass at the limit because they don't recurse.
  if (value.is_structured() && depth >= Stack<nlohmann::json>::kMaxDepth)
    throw LuaError("a JSON value nested deeper than " + std::to_string(Stack<nlohmann::json>::kMaxDepth) +
                   " levels has no Lua conversion");
  // A table, a key and a value per level.
  if (!lua_checkstack(L, 3)) throw LuaError("Lua stack overflow pushing a JSON value");
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      lua_createtable(L, 0, static_cast<int>(value.size()));
      // Plain iterators, not items(): nothing with a destructor may sit in this frame when a Lua
      // allocation error jumps over it.
      for (auto it = value.begin(); it != value.end(); ++it) {
        // A nil field and an absent one are the same in a Lua table.
        if (it->is_null()) continue;
        const std::string& key = it.key();
        lua_pushlstring(L, key.data(), key.size());
        PushAt(L, *it, depth + 1);
        lua_rawset(L, -3);
      }
      return;
    case nlohmann::json::value_t::array: {
      lua_createtable(L, static_cast<int>(value.size()), 0);
      lua_Integer i = 0;
      for (const nlohmann::json& element : value) {
        PushAt(L, element, depth + 1);
        // The index advances past nulls too, so [7,null,9] gives t[1] = 7 and t[3] = 9 with a hole
        // between.
        lua_rawseti(L, -2, ++i);
      }
      return;
    }
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case nlohmann::json::value_t::boolean: lua_pushboolean(L, value.get<bool>()); return;
    case nlohmann::json::value_t::number_integer: lua_pushinteger(L, value.get<std::int64_t>()); return;
    case nlohmann::json::value_t::number_unsigned: {
      const auto n = value.get<std::uint64_t>();
      // With a 64-bit lua_Integer, 2^63 would wrap to a negative integer, so it goes as a float,
      // which may round.
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<lua_Integer>::max()))
        lua_pushinteger(L, static_cast<lua_Integer>(n));
      else
        lua_pushnumber(L, static_cast<lua_Number>(n));
      return;
    }
    case nlohmann::json::value_t::number_float: lua_pushnumber(L, value.get<double>()); return;
    case nlohmann::json::value_t::binary: {
      const auto& bytes = value.get_binary();
      lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
      return;
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: lua_pushnil(L); return;
  }
  lua_pushnil(L);
}

}  // namespace

void Stack<nlohmann::json>::Push(lua_State* L, const nlohmann::json& value) { PushAt(L, value, 0); }

}  // namespace engine::lua
