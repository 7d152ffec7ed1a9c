// Runs a chunk the way the binding tests do: its first result as text ("<none>" without one, "error: "
// and the message when it raises), with a check that the Lua stack is where it was.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lua/Lua.h"

namespace test {

// A row of a snippet table: what it shows, the chunk, and the text RunSnippet should give.
struct SnippetCase {
  const char* name;
  const char* code;
  const char* expected;
};

inline std::string RunSnippet(engine::lua::LuaEnv& env, const std::string& code) {
  lua_State* L = env.State();
  const int top = lua_gettop(L);
  std::string result;
  try {
    const std::vector<engine::lua::Value> values = env.DoString(code);
    result = values.empty() ? std::string("<none>") : values.front().As<std::string>();
  } catch (const engine::lua::LuaError& error) {
    result = std::string("error: ") + error.what();
  }
  EXPECT_EQ(lua_gettop(L), top) << code;
  return result;
}

}  // namespace test
