// [net_lua] the frames, the scrambler and the message queue as the scripts reach them, the Lua stack
// left as it was after every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessageQueueSupport.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "support/LuaSnippet.h"

namespace {

// Registers the full set of exports in the Lua state that MessageQueueTest creates, then checks
// classes by the string a snippet returns. The base TearDown looks at the stack once more, which
// catches values left by the snippets themselves.
class NetLuaTest : public test::MessageQueueTest {
 protected:
  void SetUp() override {
    MessageQueueTest::SetUp();
    // Must follow the base SetUp, which creates the environment that env() dereferences.
    RegisterAllExports(env());
    // A fatal failure in SetUp keeps the test body from running, so leftovers of the registration
    // are not blamed on a snippet.
    ASSERT_EQ(lua_gettop(env().State()), 0) << "registration left values on the Lua stack";
  }

  std::string Run(const std::string& code) { return test::RunSnippet(env(), code); }
};

using test::SnippetCase;

// All cases run in one Lua state, and singletons and LuaMessage.action carry over between them.
// That is why the scrambler cases set k1 to k3 first, and why later handler cases call InitAction,
// assign action or set it to nil: otherwise the handler bound by an earlier case could be the one
// that runs.
TEST_F(NetLuaTest, ScriptsReachEachClass) {
  // Splitter case: of the 8 bytes, 6 form a frame of type 1 with "xy"; the remaining 5, 0 is the
  // length of a second frame, which the next three bytes complete as type 2 with "z". In the case
  // that reads the held bytes, 8 minus 6 leaves 2, and byte 9 now stands first because the tail
  // moved to the front; the script sees the whole 409600-byte buffer, not just the held part.
  // Scrambler: 3 payload bytes make a 7-byte frame, so a 6-byte target gives 0 and k1 stays 1.
  const SnippetCase cases[] = {
      {"message properties, bytes as one string",
       "local m = LuaMessage(); m.LuaMsgType = 5; m.Stream = 'a\\0b'; return m.LuaMsgType .. ':' .. #m.Stream", "5:3"},
      {"scrambler golden frame",
       "local p = ProtoCompromise.Instance; p.k1, p.k2, p.k3 = 1, 1, 1\n"
       "local b, n = p:EncrytBytes('\\170\\187\\204', 1, string.rep('\\0', 16), 0)\n"
       "return n .. ':' .. string.format('%02X%02X%02X', b:byte(3), b:byte(4), b:byte(7)) .. ':' .. p.k1 .. ',' .. "
       "p.k2",
       "7:AAAC60:171,172"},
      {"scrambler refuses what does not fit, state kept",
       "local p = ProtoCompromise.Instance; p.k1, p.k2, p.k3 = 1, 1, 1\n"
       "local b, n = p:EncrytBytes('abc', 1, string.rep('\\0', 6), 0)\n"
       "return n .. ':' .. #b .. ':' .. p.k1",
       "0:6:1"},
      {"scrambler reset", "local p = ProtoCompromise.Instance; p.k2 = 9; p:Reset(); return p.k1 + p.k2 + p.k3", "0"},
      {"splitter to the queue to the handler",
       "local got = {}\n"
       "NetMessageMgr = { Process = function(t, s) got[#got + 1] = t .. '=' .. s end }\n"
       "local c = NetWork.MessageCreater(); c:Init()\n"
       "c:AddMessage('\\6\\0\\1\\0xy\\5\\0', 8)\n"
       "local sound = c:Work()\n"
       "c:AddMessage('\\2\\0z', 3); c:Work()\n"
       "c:ParseMessage(3, 'p')\n"
       "MessageProcesser.Instance:Update()\n"
       "return tostring(sound) .. ' ' .. table.concat(got, ' ') .. ' ' .. NetWork.MessageCreater.TYPESIZE",
       "true 1=xy 2=z 3=p 2"},
      {"a script message through the queue",
       "local got\n"
       "NetMessageMgr = { Process = function(t, s) got = t .. s end }; LuaMessage.InitAction()\n"
       "local m = LuaMessage(); m.LuaMsgType = 4; m.Stream = 'w'\n"
       "MessageProcesser.Instance:AddMessage(m); MessageProcesser.Instance:Update()\n"
       "return got",
       "4w"},
      {"a handler the scripts bind themselves",
       "local got\n"
       "LuaMessage.action = function(t, s) got = t .. s end\n"
       "local m = LuaMessage(); m.LuaMsgType = 6; m.Stream = 'v'; m:Process()\n"
       "return got .. ' ' .. tostring(LuaMessage.action ~= nil)",
       "6v true"},
      {"unbound, the queue binds NetMessageMgr.Process again",
       "local got\n"
       "NetMessageMgr = { Process = function(t, s) got = 'mgr' .. t end }; LuaMessage.action = nil\n"
       "local m = LuaMessage(); m.LuaMsgType = 8; m:Process(); return got",
       "mgr8"},
      {"what the splitter holds, and the last payload it cut",
       "local c = NetWork.MessageCreater()\n"
       "local before = tostring(c.m_messageArr)\n"
       "c:Init(); c:AddMessage('\\6\\0\\1\\0xy\\9\\0', 8); c:Work()\n"
       "local held = c.m_messageArr\n"
       "return before .. ' ' .. #held .. ' ' .. c.m_messageLength .. ' ' .. string.byte(held, 1) .. ' ' .. "
       "c.m_stream .. ' ' .. tostring(next(c.m_MessageClassNameTable))",
       "nil 409600 2 9 xy nil"},
      {"the network helper's instance", "return tostring(NetworkHelper() ~= nil)", "true"},
      {"splitter reports a broken stream",
       "local c = NetWork.MessageCreater(); c:Init(); c:AddMessage('\\0\\0', 2); return tostring(c:Work())", "false"},
      {"hooks do nothing",
       "NetworkHelper.NotReachable(); NetworkHelper.ConnectGameServerSuccessful(); "
       "NetworkHelper.ConnectGameServerFailed(); NetworkHelper.NetworkException({}); NetworkHelper.RepeatLogin(); "
       "return 'ok'",
       "ok"},
  };
  // EXPECT lets the remaining cases run after a mismatch, but a failed case may leave state behind
  // that upsets a later one, so look at the first failure first.
  for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
}

}  // namespace
