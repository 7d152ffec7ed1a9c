// A fixture whose tests drive the exports from Lua chunks: `Base`'s set-up (a Player and its data folder,
// usually), then a Lua environment with every export registered. The environment goes before `Base` tears
// down, so no script value outlives the objects it refers to.
//
//   class MyLuaTest : public test::ExportsFixture<> {};
//   class MyWebLuaTest : public test::ExportsFixture<test::WebTest> {};
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace test {

template <class Base = PlayerFixture>
class ExportsFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    m_env = std::make_unique<engine::lua::LuaEnv>();
    RegisterAllExports(*m_env);
    EXPECT_EQ(lua_gettop(m_env->State()), 0) << "registration left values on the Lua stack";
  }
  void TearDown() override {
    m_env.reset();
    Base::TearDown();
  }

  engine::lua::LuaEnv& env() { return *m_env; }
  // The chunk's first result as text, with the stack checked (RunSnippet).
  std::string Run(const std::string& code) { return RunSnippet(*m_env, code); }

 private:
  std::unique_ptr<engine::lua::LuaEnv> m_env;
};

}  // namespace test
