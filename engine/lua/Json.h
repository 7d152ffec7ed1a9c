// JSON values (nlohmann::json) pushed into Lua as the script would have decoded them: objects and
// arrays as tables (array element i at index i + 1), strings, booleans, integers as Lua integers,
// other numbers as Lua floats, null as nil. Push only: scripts hand JSON in as text.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

template <>
struct Stack<nlohmann::json> {
  // Arrays and objects nested deeper than kMaxDepth levels (a value that came from outside: a settings
  // file) are a LuaError rather than a C stack that grows with the input. The bound of every JSON
  // document the client reads, so whatever was read can be handed on.
  static constexpr int kMaxDepth = kMaxJsonDepth;
  static void Push(lua_State* L, const nlohmann::json& value);
};

}  // namespace engine::lua
