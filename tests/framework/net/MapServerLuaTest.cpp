// [MapServer] The scripts' face: connect, send, ask and disconnect from Lua, the stack balanced; the
// connection workers as scripts make and drive them; handlers that send or connect anew while the
// received messages drain.
#include "framework/net/mapserver_lua.h"

#include "GameServerFixture.h"
#include "framework/entry/Exports.h"
#include "support/LuaSnippet.h"

namespace {

using test::GameFrame;

class MapServerLuaTest : public test::GameServerFixture {
 protected:
  void SetUp() override {
    GameServerFixture::SetUp();
    RegisterAllExports(Lua());
  }
  engine::lua::LuaEnv& Lua() { return *LuaManager::Instance().luaEnv; }

  std::string Run(const std::string& code) { return test::RunSnippet(Lua(), code); }
};

TEST_F(MapServerLuaTest, ScriptsConnectSendAndDisconnect) {
  EXPECT_EQ(Run("return tostring(MapServer.Instance:IsConnected())"), "false");
  Run("MapServer.Instance:ConnectionServer('127.0.0.1', " + std::to_string(m_server.Port()) + ")");
  ASSERT_TRUE(PumpUntil([&] { return Run("return tostring(MapServer.Instance:IsConnected())") == "true"; }));
  EXPECT_EQ(Run("return tostring(MapServer.Instance:Send('\\xAA\\0\\xBB', 7))"), "true");
  EXPECT_EQ(Run("return tostring(MapServer.Instance:ImmediatelySend('', 65535))"), "true");
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 2; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{7, {0xAA, 0x00, 0xBB}}, {65535, {}}}));
  Run("MapServer.Instance:DisConnect()");
  EXPECT_EQ(Run("return tostring(MapServer.Instance:Send('x', 1))"), "false");
}

TEST_F(MapServerLuaTest, AMessageTypeOutsideSixteenBitsIsAnError) {
  for (const char* type : {"-1", "65536"})
    EXPECT_NE(Run(std::string("return MapServer.Instance:Send('x', ") + type + ")").find("outside 0..65535"),
              std::string::npos)
        << type;
}

using test::SnippetCase;

// A worker that a script makes runs on the script's own thread: it connects, greets, flushes and splits
// when the script calls it.
TEST_F(MapServerLuaTest, ScriptsMakeAndDriveAConnectionOfTheirOwn) {
  // Raw bytes that a script sends past the scrambler then read as they are.
  SetKey(0, 0, 0);
  Run("PORT = " + std::to_string(m_server.Port()));
  const SnippetCase cases[] = {
      {"the singleton under its second name", "return tostring(MapServerConnectionInstance.Instance:IsConnected())",
       "false"},
      {"every member is there",
       "local c = MapServerConnection()\n"
       "for _, name in ipairs{'Stop', 'Init', 'Work', 'UnInit', 'ConnectServer', 'Connect', 'receiveData', "
       "'SendData', 'InvokeProcessNetWorkException', 'IsConnected', 'Send', 'ImmediatelySend', 'ConnectFail', "
       "'ConnectSucceed', 'GetConnectType'} do\n"
       "  if type(c[name]) ~= 'function' then return name end\n"
       "end\n"
       "return 'all'",
       "all"},
      {"the two kinds",
       "return '[' .. NetWork.SocketClientConnection():GetConnectType() .. '] ' .. "
       "MapServerConnection():GetConnectType()",
       "[] MapServer"},
      {"the scripts' own time field",
       "local c = MapServerConnection(); local before = c.m_currentTime.Year\n"
       "c.m_currentTime = DateTime.Parse('1/2/2020 3:04:05 AM'); return before .. ' ' .. c.m_currentTime.Year",
       "1 2020"},
      {"a request, then the cycle connects and greets",
       "C = MapServerConnection(); C:ConnectServer('127.0.0.1', PORT); C:Work(); return tostring(C:IsConnected())",
       "true"},
      {"a batched frame, raw bytes, a frame at once",
       "local queued = C:Send('\\1', 9); local flushed = C:SendData()\n"
       "local raw = C:SendData('\\5\\0\\8\\0\\2tail', 5); local now = C:ImmediatelySend('\\3', 10)\n"
       "return tostring(queued and flushed and raw and now)",
       "true"},
      {"raw bytes shorter than the length asked", "return C:SendData('ab', 3)", "error: "},
      {"a reconnect request", "C:InvokeProcessNetWorkException(); return 'asked'", "asked"},
  };
  for (const SnippetCase& c : cases) {
    const std::string result = Run(c.code);
    if (std::string_view(c.expected) == "error: ")
      EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.name << ": " << result;
    else
      EXPECT_EQ(result, c.expected) << c.name;
  }
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 3; }));
  EXPECT_EQ(m_server.Greeting(), (std::vector<std::uint8_t>{0x74, 0x00, 0x63, 0x00, 0x70, 0x00}));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{9, {1}}, {8, {2}}, {10, {3}}}));
  Pump();
  EXPECT_EQ(m_reconnects, 1);

  // What arrives is cut and queued by the script's own cycle.
  m_server.SendFrame(11, std::vector<std::uint8_t>{'o', 'k'});
  ASSERT_TRUE(PumpUntil([&] {
    Run("C:Work()");
    return !m_received.empty();
  }));
  EXPECT_EQ(m_received[0].type, 11);
  EXPECT_EQ(Run("C:UnInit(); return tostring(C:IsConnected())"), "false");
  EXPECT_TRUE(test::WaitUntil([&] { return !m_server.IsPeerOpen(); }));
}

// The hook comes bound to the scripts' "NetworkHelper" singleton; a script may hand its own connection
// another, which the reconnect request then calls on the main thread.
TEST_F(MapServerLuaTest, AConnectionAsksTheReconnectHookTheScriptsGaveIt) {
  EXPECT_EQ(Run("local c = MapServerConnection()\n"
                "return type(c.processNetWorkException) .. ' ' .. "
                "tostring(c.scriptTable == require('NetworkHelper').Instance())"),
            "function true");
  Run("C = MapServerConnection(); TOLD = nil\n"
      "C.scriptTable = { name = 'mine' }\n"
      "C.processNetWorkException = function(t) TOLD = t.name end\n"
      "C:InvokeProcessNetWorkException()");
  EXPECT_EQ(Run("return tostring(TOLD)"), "nil") << "the request runs with the action queue, not at once";
  Pump();
  EXPECT_EQ(Run("return tostring(TOLD)"), "mine");
  EXPECT_EQ(m_reconnects, 0);
}

// The drain runs handlers on the main thread, which then takes the connection's locks: a handler that
// sends, or that drops the connection and connects anew, must neither block the drain nor lose a frame.
TEST_F(MapServerLuaTest, HandlersThatSendOrConnectAnewDuringTheDrainGetTheirFramesThrough) {
  Run("PORT = " + std::to_string(m_server.Port()) + R"(
    NetMessageMgr.Process = function(t, s)
      HostRecord(t, s)
      if t == 1 then
        NetworkHelper.Send('q' .. s, 2)
        NetworkHelper.ImmediatelySend('n' .. s, 3)
      elseif t == 4 then
        NetworkHelper.ImmediatelySend('bye', 5)
        NetworkHelper.ConnectGameServer('127.0.0.1', PORT)
      end
    end)");
  ConnectAndWait();
  m_server.SendFrame(1, std::vector<std::uint8_t>{'a'});
  ASSERT_TRUE(PumpUntil([&] { return m_server.FrameCount() == 2; }));
  m_server.SendFrame(4);
  ASSERT_TRUE(PumpUntil([&] { return m_server.Connections() == 2 && m_server.Greeting().size() == 6; }));
  ASSERT_TRUE(PumpUntil([&] { return Server().IsConnected(); }));
  m_server.SendFrame(1, std::vector<std::uint8_t>{'b'});
  ASSERT_TRUE(PumpUntil([&] { return m_server.FrameCount() == 5; }));
  EXPECT_EQ(m_server.Frames(),
            (std::vector<GameFrame>{
                {2, {'q', 'a'}}, {3, {'n', 'a'}}, {5, {'b', 'y', 'e'}}, {2, {'q', 'b'}}, {3, {'n', 'b'}}}));
  ASSERT_EQ(m_received.size(), 3u);
  EXPECT_EQ(m_reconnects, 0) << "the connection the scripts dropped asked them to reconnect";
}

}  // namespace
