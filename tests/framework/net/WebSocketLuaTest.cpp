// [websocket_lua] The scripts drive the WebSocket transport: connect, send, read and write the last
// message, close; the Lua stack left as it was after every call.
#include <gtest/gtest.h>

#include <string>

#include "WebSocketFixture.h"
#include "framework/entry/Exports.h"
#include "support/LuaSnippet.h"

namespace {

using test::GameFrame;

class WebSocketLuaTest : public test::WebSocketFixture {
 protected:
  void SetUp() override {
    WebSocketFixture::SetUp();
    RegisterAllExports(Lua());
  }
  engine::lua::LuaEnv& Lua() { return *LuaManager::Instance().luaEnv; }
  std::string Run(const std::string& code) { return test::RunSnippet(Lua(), code); }
};

TEST_F(WebSocketLuaTest, ScriptsConnectSendReadTheLastMessageAndClose) {
  EXPECT_EQ(Run("W = WebSocketConnection.Instance; return tostring(W:Send('x', 1)) .. ' ' .. W.m_sendLength"),
            "false 0");
  Run("W:Connect('127.0.0.1', " + std::to_string(m_ws.Port()) + ")");
  ASSERT_TRUE(test::WaitUntil([&] { return Run("return tostring(W:IsConnected())") == "true"; }));
  EXPECT_EQ(Run("return tostring(W:Send('\\170\\0\\187', 7)) .. ' ' .. tostring(W:ImmediatelySend('', 65535))"),
            "true true");
  EXPECT_EQ(Run("return W.m_sendLength .. ' ' .. #W.m_sendData .. ' ' .. W.m_sendData:byte(5) .. W.m_sendData:byte(6)"),
            "6 6 255255");
  // The scripts' own copy; the next Send makes a new one.
  EXPECT_EQ(Run("W.m_sendLength = 2; W.m_sendData = 'ab'; return W.m_sendLength .. W.m_sendData"), "2ab");
  EXPECT_NE(Run("return W:Send('x', 65536)").find("outside 0..65535"), std::string::npos);
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 2; }));
  EXPECT_EQ(m_ws.Frames(), (std::vector<GameFrame>{{7, {0xAA, 0x00, 0xBB}}, {65535, {}}}));

  // What arrives reaches NetMessageMgr.Process as TCP data would.
  m_ws.SendMessage(test::GameTestServer::Frame(11, std::vector<std::uint8_t>{'o', 'k'}));
  ASSERT_TRUE(PumpUntil([&] { return !m_received.empty(); }));
  EXPECT_EQ(m_received[0].type, 11);

  Run("W:Init(); W:Connect('127.0.0.1', 0); W:Connect('127.0.0.1', 4294967296)");
  EXPECT_EQ(Failures(), 2u);
  Run("W:Close()");
  EXPECT_EQ(Run("return tostring(W:IsConnected())"), "false");
  ASSERT_TRUE(test::WaitUntil([&] { return !m_ws.IsPeerOpen(); }));
}

}  // namespace
