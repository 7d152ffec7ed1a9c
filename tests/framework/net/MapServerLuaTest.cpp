// [MapServer] The scripts' face: connect, send, ask and disconnect from Lua, the stack balanced.
#include "framework/net/mapserver_lua.h"

#include "GameServerFixture.h"
#include "support/LuaSnippet.h"

namespace {

using test::GameFrame;

class MapServerLuaTest : public test::GameServerFixture {
 protected:
  void SetUp() override {
    GameServerFixture::SetUp();
    RegisterMapServerLua(Lua());
  }
  engine::lua::LuaEnv& Lua() { return *LuaManager::Instance().luaEnv; }

  std::string Run(const std::string& code) { return test::RunSnippet(Lua(), code); }
};

TEST_F(MapServerLuaTest, ScriptsConnectSendAndDisconnect) {
  EXPECT_EQ(Run("return tostring(MapServer.Instance():IsConnected())"), "false");
  Run("MapServer.Instance():ConnectionServer('127.0.0.1', " + std::to_string(m_server.Port()) + ")");
  ASSERT_TRUE(PumpUntil([&] { return Run("return tostring(MapServer.Instance():IsConnected())") == "true"; }));
  EXPECT_EQ(Run("return tostring(MapServer.Instance():Send('\\xAA\\0\\xBB', 7))"), "true");
  EXPECT_EQ(Run("return tostring(MapServer.Instance():ImmediatelySend('', 65535))"), "true");
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 2; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{7, {0xAA, 0x00, 0xBB}}, {65535, {}}}));
  Run("MapServer.Instance():DisConnect()");
  EXPECT_EQ(Run("return tostring(MapServer.Instance():Send('x', 1))"), "false");
}

TEST_F(MapServerLuaTest, AMessageTypeOutsideSixteenBitsIsAnError) {
  for (const char* type : {"-1", "65536"})
    EXPECT_NE(Run(std::string("return MapServer.Instance():Send('x', ") + type + ")").find("outside 0..65535"),
              std::string::npos)
        << type;
}

}  // namespace
