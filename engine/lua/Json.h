// JSON values (nlohmann::json) pushed into Lua as the script would have decoded them: objects and
// arrays as tables (array element i at index i + 1), strings, booleans, integers as Lua integers,
// other numbers as Lua floats, null as nil. Push only: scripts hand JSON in as text.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/lua/Stack.h"

namespace engine::lua {

template <>
struct Stack<nlohmann::json> {
  // Nesting deeper than kMaxDepth (a value that came from outside: a settings file) is a LuaError
  // rather than a C stack that grows with the input.
  static constexpr int kMaxDepth = 64;
  static void Push(lua_State* L, const nlohmann::json& value);
};

}  // namespace engine::lua
