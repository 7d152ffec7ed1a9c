// Shared by the binder's tests: a fresh environment per test, a console-log capture, and a check that
// every host call leaves the Lua stack as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/lua/Lua.h"

namespace test {

// The message of the LuaError that running `code` raises ("" when it raises none).
inline std::string ErrorOf(engine::lua::LuaEnv& env, const std::string& code) {
  try {
    env.DoString(code);
  } catch (const engine::lua::LuaError& error) {
    return error.what();
  }
  return std::string();
}

// A chunk and a piece of the error it must raise.
struct ErrorCase {
  const char* code;
  const char* message;
};

template <std::size_t N>
void ExpectErrors(engine::lua::LuaEnv& env, const ErrorCase (&cases)[N]) {
  for (const ErrorCase& c : cases) {
    const std::string error = ErrorOf(env, c.code);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.code << "\n" << error;
  }
}

class LuaTest : public ::testing::Test {
 protected:
  LuaTest() : m_env(std::make_unique<engine::lua::LuaEnv>()) {}
  void TearDown() override {
    if (!m_env->IsDisposed()) {
      EXPECT_EQ(lua_gettop(L()), 0) << "a host call left values on the Lua stack";
    }
  }

  engine::lua::LuaEnv& env() { return *m_env; }
  lua_State* L() { return m_env->State(); }
  engine::LogCapture& log() { return m_log; }

  // Runs `call` and checks that the Lua stack is where it was, also when the call throws.
  template <class Call>
  decltype(auto) Balanced(Call&& call) {
    struct Check {
      lua_State* L;
      int top;
      ~Check() {
        if (L) {
          EXPECT_EQ(lua_gettop(L), top) << "the Lua stack is unbalanced";
        }
      }
    } check{L(), L() ? lua_gettop(L()) : 0};
    return std::forward<Call>(call)();
  }

  // Runs a chunk for its first result, balanced.
  template <class T>
  T Eval(const std::string& code) {
    return Balanced([&] { return env().DoString(code).at(0).template As<T>(); });
  }
  void Run(const std::string& code) {
    Balanced([&] { env().DoString(code); });
  }

  std::string ErrorOf(const std::string& code) {
    return Balanced([&] { return test::ErrorOf(env(), code); });
  }

 private:
  engine::LogCapture m_log;
  std::unique_ptr<engine::lua::LuaEnv> m_env;
};

}  // namespace test
