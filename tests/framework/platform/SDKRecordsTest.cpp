// The records the scripts fill for the channel SDK, the form text its listener posts, and the device
// address the framework works out from the network interfaces.
#include "framework/platform/SDKRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/NetworkInterfaces.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "framework/platform/QSDKListener.h"
#include "framework/platform/SystemHardInfo.h"
#include "support/LuaSnippet.h"
#include "support/ProcessReset.h"

namespace {

class SDKRecordsTest : public test::ProcessResetTest {
 protected:
  void SetUp() override { RegisterAllExports(m_env); }
  std::string Run(const std::string& code) { return test::RunSnippet(m_env, code); }

 private:
  engine::lua::LuaEnv m_env;
};

TEST_F(SDKRecordsTest, ZoneAndLevelReadTheirTextAsOneStrictDecimalInteger) {
  struct Case {
    std::optional<std::string> text;
    int zone;
    int level;
  };
  const Case cases[] = {
      {"12", 12, 12},
      {"abc", 0, 1},
      {"", 0, 1},
      {std::nullopt, 0, 1},
      {" 42 ", 42, 42},
      {"\t+42\n", 42, 42},
      {"042", 42, 42},
      {"-3", -3, -3},
      {"0", 0, 0},
      {"12a", 0, 1},
      {"1.5", 0, 1},
      {"1,000", 0, 1},
      {"0x1A", 0, 1},
      {"1 2", 0, 1},
      {"+-3", 0, 1},
      {"-", 0, 1},
      {"\xEF\xBC\x91", 0, 1},  // a full-width digit one
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483647 - 1},
      {"2147483648", 0, 1},
      {"-2147483649", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("nil"));
    GameInfo info;
    info.zoneId = c.text;
    info.roleLevel = c.text;
    EXPECT_EQ(info.zoneIdInt(), c.zone);
    EXPECT_EQ(info.roleLevelInt(), c.level);
  }
  EXPECT_EQ(Run("local info = GameInfo() info.zoneId = ' 42 ' info.roleLevel = 'x' "
                "return info.zoneIdInt .. ' ' .. info.roleLevelInt"),
            "42 1");
}

TEST_F(SDKRecordsTest, RecordsStartAsTheScriptsExpectThem) {
  struct Case {
    const char* chunk;
    const char* expected;
  };
  const Case cases[] = {
      {"local g = GameInfo() return tostring(g.accountId) .. tostring(g.zoneId) .. tostring(g.extraData) .. "
       "g.userMoney",
       "nilnilnil0"},
      {"local o = UserPayInfo() return o.price .. o.count .. o.gameMoney .. '[' .. o.productName .. o.fixProductDiyId "
       ".. o.callbackUrl .. o.orderNum .. o.ext .. o.moneyCardNum .. o.appProductID .. o.giveYuanBaoShu .. ']'",
       "010[]"},
      {"local l = SDKLoginInfo() return '[' .. l.userId .. l.token .. l.gameId .. l.verifyInfo .. ']'", "[]"},
      {"local b = BraskLoginInfo() return '[' .. b.token .. ']' .. tostring(b.slotOpenid) .. b.loginStatus .. "
       "b.loginTime.Year .. tostring(b.dataJson)",
       "[]nil01nil"},
      {"local r = BraskLoginResult() return tostring(r.result) .. tostring(r.msg)", "nilnil"},
      {"local p = PlatformInfo() return tostring(p.payType) .. tostring(p.dcChannel)", "nilnil"},
      {"local c = ChannelBuildInfo() return c.channel .. c.versionCode .. tostring(c.publishInfo)", "00nil"},
      // A nil string field stays settable both ways.
      {"local g = GameInfo() g.guildName = 'g' g.guildName = nil return tostring(g.guildName)", "nil"},
      {"local b = BraskLoginInfo() local now = DateTime.Now b.loginTime = now b.token = 't' "
       "return tostring(b.loginTime.Ticks == now.Ticks) .. b.token",
       "truet"},
      {"return CHANNEL_TYPE.Editor .. ' ' .. CHANNEL_TYPE.TianYi .. ' ' .. CHANNEL_TYPE.TovarinQuick .. ' ' .. "
       "SlotTokenCheckServer.Release .. SlotTokenCheckServer.Test",
       "0 9999 401 01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
}

TEST_F(SDKRecordsTest, PostDataEscapesEveryByteThatCouldChangeTheFields) {
  struct Case {
    InsertionOrderedMap<std::string> args;
    const char* text;
  };
  const Case cases[] = {
      {{{"a", "1"}, {"b", "2"}}, "a=1&b=2"},
      {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
      {{}, ""},
      {{{"k", "x&y=z"}}, "k=x%26y%3Dz"},
      {{{"a b", "c+d"}}, "a%20b=c%2Bd"},
      {{{"k", ""}, {"k2", "%26"}}, "k=&k2=%2526"},
      {{{"name", "\xE7\x8E\x8B"}}, "name=%E7%8E%8B"},
      {{{"", ""}}, "="},
      {{{"safe", "AZaz09-._~"}, {"ctl", std::string("\0\n\x7F", 3)}}, "safe=AZaz09-._~&ctl=%00%0A%7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(QSDKListener::MakePostData(c.args), c.text) << c.text;
}

TEST_F(SDKRecordsTest, ScriptsPostATableInTheByteOrderOfItsKeys) {
  struct Case {
    const char* table;
    const char* expected;
  };
  const Case cases[] = {
      {"{ b = '2', a = '1', B = '0' }", "B=0&a=1&b=2"},
      {"{}", ""},
      {"{ k = 'x&y=z' }", "k=x%26y%3Dz"},
      {"{ name = '\\u{738B}' }", "name=%E7%8E%8B"},
      {"{ n = 5, f = 2.5, g = 2.0, [10] = 'ten', [9] = 'nine' }", "10=ten&9=nine&f=2.5&g=2.0&n=5"},
      {"{ 'first', 'second' }", "1=first&2=second"},
      {"{ flag = true }", "error: "},
      {"{ nested = {} }", "error: "},
      {"{ [true] = 'x' }", "error: "},
      {"{ [1] = 'a', ['1'] = 'b' }", "error: "},
  };
  for (const Case& c : cases) {
    const std::string result = Run(std::string("return QSDKListener.MakePostData(") + c.table + ")");
    if (std::string(c.expected) == "error: ")
      EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.table << " gave " << result;
    else
      EXPECT_EQ(result, c.expected) << c.table;
  }
  // The same table gives the same text every time, whatever its hash order.
  EXPECT_EQ(Run("local t = {} for i = 1, 40 do t['k' .. i] = i end\n"
                "local first = QSDKListener.MakePostData(t)\n"
                "for i = 1, 20 do t['k' .. i] = nil end for i = 1, 20 do t['k' .. i] = i end\n"
                "return tostring(first == QSDKListener.MakePostData(t))"),
            "true");
  // An error names the key, never the values around it.
  const std::string bad = Run("return QSDKListener.MakePostData({ token = 'secret', flag = true })");
  EXPECT_NE(bad.find("form field 'flag' is boolean"), std::string::npos) << bad;
  EXPECT_EQ(bad.find("secret"), std::string::npos) << bad;
  EXPECT_NE(Run("return QSDKListener.MakePostData({ [{}] = 1 })").find("got a key of type table"), std::string::npos);
  EXPECT_NE(Run("return QSDKListener.MakePostData({ [1] = 'a', ['1'] = 'b' })").find("form field '1' is given twice"),
            std::string::npos);
  EXPECT_NE(Run("return QSDKListener.MakePostData('a=1')").find("table of form fields expected"), std::string::npos);
}

// The process reset forgets the address and the installed interfaces.
using ClientIpTest = test::ProcessResetTest;

engine::NetworkInterface Interface(const char* name, bool up, bool loopback, std::vector<std::string> addresses) {
  engine::NetworkInterface device;
  device.name = name;
  device.up = up;
  device.loopback = loopback;
  device.ipv4Addresses = std::move(addresses);
  return device;
}

TEST_F(ClientIpTest, AnUpInterfaceThatIsNotTheLoopbackGivesTheAddressAndIsKept) {
  const auto loopback = Interface("lo", true, true, {"127.0.0.1"});
  const auto wifi = Interface("wlan0", true, false, {"192.168.1.5"});
  const auto wifiDown = Interface("wlan0", false, false, {"192.168.1.5"});
  const auto ethernet = Interface("eth0", true, false, {"10.0.0.2"});
  const auto ethernetDown = Interface("eth0", false, false, {"10.0.0.2"});
  const auto bare = Interface("rmnet0", true, false, {});
  struct Case {
    const char* name;
    std::vector<engine::NetworkInterface> interfaces;
    const char* address;
    std::size_t walksForTwoCalls;
  };
  const Case cases[] = {
      {"loopback then WiFi", {loopback, wifi}, "192.168.1.5", 1},
      {"WiFi then loopback", {wifi, loopback}, "192.168.1.5", 1},
      {"WiFi down, Ethernet up", {wifiDown, ethernet}, "10.0.0.2", 1},
      {"WiFi up, Ethernet down", {wifi, ethernetDown}, "192.168.1.5", 1},
      {"two up: the last", {ethernet, wifi}, "192.168.1.5", 1},
      {"two addresses on one: the last",
       {Interface("wlan0", true, false, {"192.168.1.5", "192.168.1.9"})},
       "192.168.1.9",
       1},
      {"loopback alone", {loopback}, "127.0.0.1", 1},
      {"no IPv4 address", {bare, Interface("lo", true, true, {})}, "", 2},
      {"no interface", {}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemHardInfo::m_ip.clear();
    engine::NetworkInterfaces::Install(c.interfaces);
    EXPECT_EQ(SystemHardInfo::GetClientIP(), c.address);
    EXPECT_EQ(SystemHardInfo::GetClientIP(), c.address);
    EXPECT_EQ(engine::NetworkInterfaces::Walks(), c.walksForTwoCalls);
  }
}

TEST_F(ClientIpTest, ScriptsReadTheAddressAndMayForgetIt) {
  engine::NetworkInterfaces::Install(std::vector{Interface("wlan0", true, false, {"192.168.1.5"})});
  engine::lua::LuaEnv env;
  RegisterAllExports(env);
  EXPECT_EQ(test::RunSnippet(env,
                             "local first = SystemHardInfo.GetClientIP()\n"
                             "SystemHardInfo.m_ip = ''\n"
                             "return first .. ' ' .. SystemHardInfo.GetClientIP() .. ' ' .. SystemHardInfo.m_ip"),
            "192.168.1.5 192.168.1.5 192.168.1.5");
  EXPECT_EQ(engine::NetworkInterfaces::Walks(), 2u);
}

}  // namespace
