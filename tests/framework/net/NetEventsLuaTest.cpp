// [netevents_lua] The network event channel, the reachability watcher and the second action-queue run
// as the scripts reach them, the Lua stack left as it was after every call.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"

namespace {

// Runs Lua snippets against the exported network classes and compares the string each returns.
// Handlers written in Lua leave their traces through Note, and Got hands them back joined by
// spaces, so order and number of calls show in one string.
class NetEventsLuaTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    // These are globals because separate Run calls share them, while a snippet's locals end with
    // it. Got empties the list as it reads, so a later check does not see earlier notes.
    Run("E = NetWorkEventEnum; W = NetWEM.Instance; got = {}\n"
        "function Note(text) got[#got + 1] = text end\n"
        "function Got() local text = table.concat(got, ' '); got = {}; return text end");
  }
  void TearDown() override {
    // Reachability is set through a static call, outside the fixture's own objects, and the tests
    // change it; it is put back for whatever runs next.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ExportsFixture::TearDown();
  }
};

using test::SnippetCase;

// The cases share one channel and one Lua state, so their order matters. The final Clear case
// raises two keys whose handlers were added by the "no arguments" and "arity" cases; without
// those, its empty result would prove nothing. A new case should use a key of its own or expect
// the handlers already there.
TEST_F(NetEventsLuaTest, ScriptsRaiseAndHandleNetworkEvents) {
  // In the enum case five numbers are joined without a separator, so they read 0, 2, 9, 0 and 1.
  // In the arity case an explicit nil counts as an argument: ('x', nil) reaches the two-argument
  // handler, while 'y' alone and the empty raise do not. In the removal case f, g, f becomes f, g
  // after one RemoveEvent and g after the second, hence "f g / g".
  const SnippetCase cases[] = {
      {"the enums",
       "return E.GlobalServerConnection_Succeed .. E.MapServerConnection_Succeed .. "
       "E.ChangeMap_MessageGet .. CheckState.Null .. CheckState.InternetReachability",
       "02901"},
      {"one channel", "return tostring(rawequal(NetWEM.Instance, W))", "true"},
      {"no arguments by default",
       "W:AddEvent(E.MapServerConnection_Succeed, function() Note('up') end)\n"
       "W:OnEvent(E.MapServerConnection_Succeed); W:OnEvent(E.MapServerConnection_Succeed, 1); return Got()",
       "up"},
      {"arguments by arity, only to the handlers of that count",
       "W:AddEvent(E.DisConnection, function(a, b) Note(a .. '+' .. tostring(b)) end, 2)\n"
       "W:OnEvent(E.DisConnection, 'x', nil); W:OnEvent(E.DisConnection, 'y'); W:OnEvent(E.DisConnection)\n"
       "W:OnEvent(E.DisConnection, 'z', 4); return Got()",
       "x+nil z+4"},
      {"four arguments",
       "W:AddEvent(E.ChangeMap_MessageGet, function(a, b, c, d) Note(a .. b .. c .. d) end, 4)\n"
       "W:OnEvent(E.ChangeMap_MessageGet, 1, 2, 3, 4); return Got()",
       "1234"},
      {"a removal drops the last registration of that function",
       "local f = function() Note('f') end\n"
       "W:AddEvent(E.NoNetConnection, f); W:AddEvent(E.NoNetConnection, function() Note('g') end)\n"
       "W:AddEvent(E.NoNetConnection, f)\n"
       "W:RemoveEvent(E.NoNetConnection, f); W:OnEvent(E.NoNetConnection); local once = Got()\n"
       "W:RemoveEvent(E.NoNetConnection, f); W:OnEvent(E.NoNetConnection); return once .. ' / ' .. Got()",
       "f g / g"},
      {"a function never added, or added with another arity, removes nothing",
       "local f = function(a) Note('one ' .. a) end\n"
       "W:AddEvent(E.WIFIConnection, f, 1)\n"
       "W:RemoveEvent(E.WIFIConnection, function(a) end, 1); W:RemoveEvent(E.WIFIConnection, f)\n"
       "W:OnEvent(E.WIFIConnection, 'a'); W:RemoveEvent(E.WIFIConnection, f, 1)\n"
       "W:OnEvent(E.WIFIConnection, 'b'); return Got()",
       "one a"},
      {"a key keeps the argument count of its handlers",
       "W:AddEvent(E.DataConnection, function() end)\n"
       "local ok, err = pcall(W.AddEvent, W, E.DataConnection, function(a) end, 1)\n"
       "return tostring(ok) .. ' ' .. tostring(err:find('take other arguments', 1, true) ~= nil)",
       "false true"},
      {"arities outside 0..4 and handlers that are no function",
       "local a = pcall(W.AddEvent, W, E.DataConnection, function() end, 5)\n"
       "local b = pcall(W.AddEvent, W, E.DataConnection, function() end, -1)\n"
       "local c = pcall(W.AddEvent, W, E.DataConnection, 'text')\n"
       "local d = pcall(W.AddEvent, W, E.DataConnection, nil)\n"
       "return tostring(a or b or c or d)",
       "false"},
      {"a failing handler is logged and the next still runs",
       "W:AddEvent(E.Connection_Check_Succeed, function() error('nope') end)\n"
       "W:AddEvent(E.Connection_Check_Succeed, function() Note('next') end)\n"
       "W:OnEvent(E.Connection_Check_Succeed); return Got()",
       "next"},
      {"Clear drops every key",
       "W:Clear(); W:OnEvent(E.MapServerConnection_Succeed); W:OnEvent(E.DisConnection, 'x', 'y'); return Got()", ""},
  };
  for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
  // Counted after the loop, so it covers the whole table: one raise of one failing handler gives
  // one line. The key's name runs straight into "ex is".
  EXPECT_EQ(ErrorCount("action run error, eventName is Connection_Check_Succeedex is "), 1u);
  EXPECT_EQ(ErrorCount("nope"), 1u);
}

TEST_F(NetEventsLuaTest, ScriptsWatchReachabilityAndRunTheQueueAgain) {
  using R = engine::NetworkReachability;
  // OnChange has a name so that it can be handed to Remove later; the second handler is anonymous
  // and stays subscribed to the end.
  Run("C = NetWorkConnectCheck.Instance\n"
      "function OnChange(code) Note('code ' .. code) end\n"
      "C.onNetWorkConnectChange:Add(OnChange)\n"
      "C.onNetWorkConnectChange:Add(function(code) Note('other ' .. code) end)");
  // The first frame runs the behaviour's Start, which takes the local network as the state to
  // compare with. Without it the switch below could be read as the initial state and raise
  // nothing.
  player().RunFrame(0.02f);
  EXPECT_EQ(Run("return tostring(C.currentReachability == NetworkReachability.ReachableViaLocalAreaNetwork)"), "true");
  engine::Application::SetInternetReachability(R::ReachableViaCarrierDataNetwork);
  player().RunFrame(0.02f);
  // From wifi to carrier data is code 4, and the handlers run in the order they were added.
  EXPECT_EQ(Run("return Got()"), "code 4 other 4");
  Run("C.onNetWorkConnectChange:Remove(OnChange); C.onNetWorkConnectChange:Remove(function() end)");
  // Of two handlers one is left: the second Remove passes a fresh function, which equals no
  // registered one.
  EXPECT_EQ(Run("return C.onNetWorkConnectChange.Count"), "1");
  engine::Application::SetInternetReachability(R::NotReachable);
  player().RunFrame(0.02f);
  // Losing the carrier network is code 3, and OnChange no longer hears it.
  EXPECT_EQ(Run("return Got()"), "other 3");
  // The event outlives its behaviour's object for a script that keeps it.
  Run("E2 = C.onNetWorkConnectChange");
  // C belongs to the old Player, so from here the script uses E2 and a newly fetched
  // NetworkCheck.Instance.
  RestartPlayer();
  // The anonymous handler from before the restart and the one added here make 2.
  EXPECT_EQ(Run("E2:Add(function() end); return E2.Count"), "2");

  // The new Player took the reachability of its settings again.
  EXPECT_EQ(Run("local n = NetworkCheck.Instance\n"
                "ActionList.Instance:Add(function() Note('ran') end)\n"
                "return tostring(n:InternetReachability() == NetworkReachability.ReachableViaLocalAreaNetwork)"),
            "true");
  // NetworkCheck was fetched before this frame, so it is there to run the queued action; one "ran"
  // means the action ran once.
  player().RunFrame(0.02f);
  EXPECT_EQ(Run("return Got()"), "ran");
}

}  // namespace
