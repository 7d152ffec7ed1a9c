// A plain lua_State with the standard libraries, for the native modules' tests: they open their
// module with luaL_requiref, as the environment does at the first require, and run chunks in text mode.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::lua::test {

class LuaModuleTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kChunkName = "chunk:";

  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    // show(v): a value as text that tells integers from floats and lists table keys in order.
    ASSERT_EQ(Eval(R"(
      function show(v)
        if type(v) == "string" then return string.format("%q", v) end
        if type(v) ~= "table" then return tostring(v) end
        local parts, keys = {}, {}
        for i = 1, #v do parts[i] = show(v[i]) end
        for k in pairs(v) do
          if math.type(k) ~= "integer" or k < 1 or k > #v then keys[#keys + 1] = k end
        end
        table.sort(keys, function(a, b) return show(a) < show(b) end)
        for _, k in ipairs(keys) do
          local name = type(k) == "string" and k:match("^[%a_][%w_]*$") and k or "[" .. show(k) .. "]"
          parts[#parts + 1] = name .. "=" .. show(v[k])
        end
        return "{" .. table.concat(parts, ",") .. "}"
      end
      return "ready")"),
              "ready");
  }
  void TearDown() override {
    EXPECT_EQ(lua_gettop(L), 0) << "a call left values on the stack";
    lua_close(L);
  }

  // Opens a module into the global `name`; the opener must push exactly the module.
  void Open(const char* name, lua_CFunction opener) {
    luaL_requiref(L, name, opener, 1);
    ASSERT_EQ(lua_gettop(L), 1);
    ASSERT_EQ(lua_type(L, -1), LUA_TTABLE);
    lua_pop(L, 1);
  }

  void SetGlobal(const char* name, std::string_view bytes) {
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, name);
  }

  // Runs a chunk and answers its one result as text (a string as its bytes), or "error: <message>".
  std::string Eval(std::string_view chunk) {
    const int top = lua_gettop(L);
    std::string result;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=chunk", "t") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      result = "error: ";
    }
    std::size_t length = 0;
    const char* text = luaL_tolstring(L, -1, &length);
    std::string_view value(text, length);
    // Where in the chunk an error was raised says nothing about the module.
    if (!result.empty() && value.starts_with(kChunkName)) value.remove_prefix(value.find(": ") + 2);
    result += value;
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), top) << chunk;
    return result;
  }

  // Calls module.function with string arguments through the C API and answers how many results it
  // left, which must be all it left: the stack is as it was once they are popped.
  int CallWithStrings(const char* module, const char* function, std::initializer_list<std::string_view> arguments) {
    const int top = lua_gettop(L);
    lua_getglobal(L, module);
    lua_getfield(L, -1, function);
    lua_remove(L, -2);
    for (std::string_view argument : arguments) lua_pushlstring(L, argument.data(), argument.size());
    const int status = lua_pcall(L, static_cast<int>(arguments.size()), LUA_MULTRET, 0);
    const int results = status == LUA_OK ? lua_gettop(L) - top : -1;
    lua_settop(L, top);
    return results;
  }

  lua_State* L = nullptr;
};

}  // namespace engine::lua::test
