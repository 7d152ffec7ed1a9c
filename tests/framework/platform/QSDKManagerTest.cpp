// The channel SDK facade as the scripts use it: every call through the binding to a recording SDK in
// place of the default one, the login flag, the kept product of a payment, the listener's life, and the
// credentials that must never reach a log.
#include "framework/platform/QSDKManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/DebugLogSaveFile.h"
#include "framework/core/DebugManager.h"
#include "framework/entry/Exports.h"
#include "framework/platform/QSDK.h"
#include "framework/platform/QSDKListener.h"
#include "framework/resources/AssetBundlePath.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

std::string Text(const std::string& value) { return value; }
std::string Text(std::int64_t value) { return std::to_string(value); }

template <class... A>
std::string Call(const char* name, const A&... args) {
  std::string text = std::string(name) + "(";
  bool first = true;
  ((text += (first ? "" : ",") + Text(args), first = false), ...);
  return text + ")";
}

// Writes down every call it gets, with its arguments as it got them, and answers with texts that name it.
class RecordingSdk : public QSDK {
 public:
  std::vector<std::string> calls;
  int channel = 0;

  void Login() override { calls.push_back(Call("Login")); }
  void Logout() override { calls.push_back(Call("Logout")); }
  bool SupportLogout() const override { return true; }
  int Platform() const override { return 3; }
  int channelType() const override { return channel; }
  void Exit() override { calls.push_back(Call("Exit")); }
  void OnExitRealse() override { calls.push_back(Call("OnExitRealse")); }
  bool IsChannelHasExitDialog() const override { return true; }
  std::string GetPayName() const override { return "pay name"; }
  void SendLoginLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                    const std::string& roleLevel, const std::string& vipLevel, int userMoney, const std::string& zoneId,
                    const std::string& zoneName, const std::string& roleCTime, const std::string& roleLevelMTime,
                    const std::string& guildId, const std::string& guildName, const std::string& guildLevel,
                    const std::string& guildLeader, const std::string& extraData, const std::string& gameVer) override {
    calls.push_back(Call("SendLoginLog", accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName,
                         roleCTime, roleLevelMTime, guildId, guildName, guildLevel, guildLeader, extraData, gameVer));
  }
  void SendPayLog(const std::string& userId, int userMoney, int userLv, const std::string& gameVer,
                  const std::string& orderId, const std::string& orderPayType, int orderPrice,
                  const std::string& orderType, int orderGetCount) override {
    calls.push_back(Call("SendPayLog", userId, userMoney, userLv, gameVer, orderId, orderPayType, orderPrice, orderType,
                         orderGetCount));
  }
  void SendRoleInfo(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                    const std::string& roleLevel, const std::string& vipLevel, int userMoney, const std::string& zoneId,
                    const std::string& zoneName, const std::string& roleCTime, const std::string& roleLevelMTime,
                    const std::string& guildId, const std::string& guildName, const std::string& guildLevel,
                    const std::string& guildLeader, const std::string& fightData,
                    const std::string& extraData) override {
    calls.push_back(Call("SendRoleInfo", accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName,
                         roleCTime, roleLevelMTime, guildId, guildName, guildLevel, guildLeader, fightData, extraData));
  }
  void SendRegisterLog(const std::string& userId) override { calls.push_back(Call("SendRegisterLog", userId)); }
  void SendIOSPayLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                     int roleLevel, int vipLevel, int userMoney, int zoneId, const std::string& zoneName,
                     std::int64_t roleCTime, std::int64_t roleLevelMTime, int guildId, const std::string& guildName,
                     int guildLevel, const std::string& guildLeader, const std::string& diyChId,
                     const std::string& orderId, int payType, const std::string& productName, int productCount,
                     int orderPrice, std::int64_t orderCtime, std::int64_t orderStime) override {
    calls.push_back(Call("SendIOSPayLog", accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName,
                         roleCTime, roleLevelMTime, guildId, guildName, guildLevel, guildLeader, diyChId, orderId,
                         payType, productName, productCount, orderPrice, orderCtime, orderStime));
  }
  void Pay(const UserPayInfo& orderInfo, const GameInfo* gameRoleInfo) override {
    calls.push_back(Call("Pay", orderInfo.fixProductDiyId, orderInfo.productName, orderInfo.price, orderInfo.count,
                         gameRoleInfo ? "role " + gameRoleInfo->roleId.value_or("nil") : std::string("no role")));
  }
  std::string GetLogoResName() const override { return "logo"; }
  std::string GetLoadingTex() const override { return "loading"; }
  std::string GetLoginTex() const override { return "login"; }
  engine::Vector2 GetLogoResSize() const override { return {256.0f, 128.0f}; }
  std::string GetUrlSchemes() const override { return "vostrel://"; }
};

// A channel's listener.
class CountingListener : public QSDKListener {
  ENGINE_COMPONENT(CountingListener)

 public:
  int* posts = nullptr;
  void PostSDKAcount() override { ++*posts; }
};

class QSDKManagerTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    m_sdk = std::make_shared<RecordingSdk>();
    QSDKManager::Instance().SetSDK(m_sdk);
  }

  std::string Run(const std::string& code) { return ExportsFixture::Run("local m = QSDKManager.Instance\n" + code); }
  RecordingSdk& sdk() { return *m_sdk; }

 private:
  std::shared_ptr<RecordingSdk> m_sdk;
};

TEST_F(QSDKManagerTest, EveryForwarderHandsTheSdkItsArgumentsExactlyInTheSdksOrder) {
  struct Case {
    const char* chunk;
    const char* result;
    const char* call;  // "" when the SDK is only asked
  };
  const Case cases[] = {
      {"m:SendRoleInfo('extra', 'acc', 'role', 'name', '12', '3', 500, 'z7', 'zone', 'ct', 'mt', 'g1', 'guild', 'g5', "
       "'fight', 'leader')",
       "<none>", "SendRoleInfo(acc,role,name,12,3,500,z7,zone,ct,mt,g1,guild,g5,leader,fight,extra)"},
      {"m:SendLoginLog('1.2.0', 'extra', 'acc', 'role', 'name', '12', '3', -7, 'z7', 'zone', 'ct', 'mt', 'g1', "
       "'guild', 'g5', 'leader')",
       "<none>", "SendLoginLog(acc,role,name,12,3,-7,z7,zone,ct,mt,g1,guild,g5,leader,extra,1.2.0)"},
      {"m:SendPayLog('user', 2147483647, 40, '1.2.0', 'order', 'card', -2147483648, 'gold', 60)", "<none>",
       "SendPayLog(user,2147483647,40,1.2.0,order,card,-2147483648,gold,60)"},
      {"m:SendRegisterLog('user \\u{738B}')", "<none>", "SendRegisterLog(user \xE7\x8E\x8B)"},
      // 64-bit times above 2^53 stay exact integers all the way.
      {"m:SendIOSPayLog('acc', 'role', 'name', 12, 3, 500, 7, 'zone', 9007199254740993, -9007199254740995, 41, "
       "'guild', 5, 'leader', 'diy', 'order', 2, 'gold', 60, 600, 9223372036854775807, -9223372036854775807 - 1)",
       "<none>",
       "SendIOSPayLog(acc,role,name,12,3,500,7,zone,9007199254740993,-9007199254740995,41,guild,5,leader,diy,order,2,"
       "gold,60,600,9223372036854775807,-9223372036854775808)"},
      {"m:Logout()", "<none>", "Logout()"},
      {"m:Exit()", "<none>", "Exit()"},
      {"m:OnExitRealse()", "<none>", "OnExitRealse()"},
      {"return tostring(m:SupportLogout())", "true", ""},
      {"return tostring(m:IsChannelHasExitDialog())", "true", ""},
      {"return m:GetPayName()", "pay name", ""},
      {"return m:GetLogoResName() .. ' ' .. m:GetLoadingTex() .. ' ' .. m:GetLoginTex()", "logo loading login", ""},
      {"local size = m:GetLogoResSize() return size.x .. 'x' .. size.y", "256.0x128.0", ""},
      {"return m:GetUrlScheme()", "vostrel://", ""},
      {"return m.Platform", "3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    sdk().calls.clear();
    EXPECT_EQ(Run(c.chunk), c.result);
    const std::vector<std::string> expected =
        std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
    EXPECT_EQ(sdk().calls, expected);
  }
}

TEST_F(QSDKManagerTest, TheFixedAnswersNeedNoSdk) {
  EXPECT_EQ(Run("return tostring(m:UseSdk()) .. tostring(m:UseThirdPartyPay()) .. tostring(m:UseIOSSDK()) .. "
                "tostring(m:SupportShowAccountCenter()) .. '[' .. m:GetDiyChId() .. m:GetTalkingDataAppId() .. "
                "m:GetTalkingDataChId() .. ']' .. m.CallBackHandler"),
            "truetruefalsefalse[]SDKHandler");
  EXPECT_EQ(Run("m:Init() m:ShowAccountCenter()"), "<none>");
  EXPECT_TRUE(sdk().calls.empty());
}

TEST_F(QSDKManagerTest, LoginForwardsUntilTheScriptsSetIsLogin) {
  EXPECT_EQ(Run("m:Login() m.IsLogin = true m:Login() m:Login() return tostring(m.IsLogin)"), "true");
  EXPECT_EQ(sdk().calls, std::vector<std::string>{"Login()"});
  EXPECT_EQ(Run("m.IsLogin = false m:Login()"), "<none>");
  EXPECT_EQ(sdk().calls.size(), 2u);
}

TEST_F(QSDKManagerTest, APaymentIsForwardedThenItsProductKept) {
  EXPECT_EQ(Run("return '[' .. m:GetProductID() .. '][' .. m:GetProductName() .. ']'"), "[][]");
  EXPECT_EQ(Run("local order = UserPayInfo()\n"
                "order.fixProductDiyId = 'gold60' order.productName = 'Gold' order.price = 600\n"
                "local role = GameInfo() role.roleId = 'r1'\n"
                "m:Pay(order, role)\n"
                "order.fixProductDiyId = 'changed later'\n"
                "return m:GetProductID() .. ' ' .. m:GetProductName() .. ' ' .. m.fixProductDiyId"),
            "gold60 Gold gold60");
  // A role is not needed: it goes to the SDK as none.
  EXPECT_EQ(Run("local order = UserPayInfo() order.fixProductDiyId = 'gold6' m:Pay(order) m:Pay(order, nil)"),
            "<none>");
  EXPECT_EQ(sdk().calls, (std::vector<std::string>{"Pay(gold60,Gold,600,1,role r1)", "Pay(gold6,,0,1,no role)",
                                                   "Pay(gold6,,0,1,no role)"}));
}

TEST_F(QSDKManagerTest, APaymentWithoutAnOrderIsAnErrorThatSendsAndKeepsNothing) {
  Run("local order = UserPayInfo() order.fixProductDiyId = 'gold60' m:Pay(order)");
  sdk().calls.clear();
  for (const char* chunk : {"m:Pay(nil, GameInfo())", "m:Pay()", "m.SDK:Pay(nil)"}) {
    SCOPED_TRACE(chunk);
    const std::string result = Run(chunk);
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << result;
    EXPECT_NE(result.find("the order (UserPayInfo) is nil: nothing was paid"), std::string::npos) << result;
  }
  EXPECT_TRUE(sdk().calls.empty());
  EXPECT_EQ(QSDKManager::Instance().GetProductID(), "gold60");
}

TEST_F(QSDKManagerTest, ANilTextForALogIsAnErrorNamingTheArgumentAndSendsNothing) {
  const std::string result =
      Run("local g = GameInfo() m:SendRoleInfo('', 'acc', 'role', 'name', '1', '0', 0, '1', 'zone', '', '', '', "
          "g.guildName, '', '', '')");
  EXPECT_NE(result.find("bad argument #14 to 'QSDKManager.SendRoleInfo' (string expected, got nil)"), std::string::npos)
      << result;
  EXPECT_TRUE(sdk().calls.empty());
}

TEST_F(QSDKManagerTest, TheChannelAndTheRecordsAreTheSdksOwn) {
  sdk().channel = 204;
  sdk().platInfo.chId = "ch";
  EXPECT_EQ(QSDKManager::Instance().channelType(), 204);
  // The content addresses are built with the channel SDK's number.
  const std::string updateUrl = AssetBundlePath::updateUrl;
  AssetBundlePath::updateUrl = "http://u.example";
  EXPECT_EQ(AssetBundlePath::ServerFolder().rfind("http://u.example/Android/204/", 0), 0u)
      << AssetBundlePath::ServerFolder();
  AssetBundlePath::updateUrl = updateUrl;
  EXPECT_EQ(Run("m.LoginInfo.token = 'signed' m.SDK.LoginInfo.userId = 'u1' return m.channelType .. ' ' .. "
                "m.PlatInfo.chId .. ' ' .. m.SDK.platInfo.chId"),
            "204 ch ch");
  EXPECT_EQ(sdk().LoginInfo.token, "signed");
  EXPECT_EQ(sdk().LoginInfo.userId, "u1");

  // A record a script holds outlives the SDK it came from.
  EXPECT_EQ(Run("held = m.LoginInfo"), "<none>");
  QSDKManager::Instance().SetSDK(std::make_shared<QSDK>());
  EXPECT_EQ(Run("return held.token .. ' ' .. m.channelType .. ' [' .. m.LoginInfo.token .. ']'"), "signed 0 []");
  EXPECT_THROW(QSDKManager::Instance().SetSDK(nullptr), std::invalid_argument);
  EXPECT_EQ(QSDKManager::Instance().channelType(), 0);
}

TEST_F(QSDKManagerTest, AFreshManagerForwardsToTheDefaultSdk) {
  QSDKManager::Instance().Destroy();
  QSDKManager& manager = QSDKManager::Instance();
  ASSERT_NE(manager.SDK(), nullptr);
  const QSDK& sdk = *manager.SDK();
  EXPECT_EQ(typeid(sdk), typeid(QSDK));
  EXPECT_EQ(Run("m:Login() m:SendRoleInfo('', '', '', '', '', '', 0, '', '', '', '', '', '', '', '', '')\n"
                "return m.channelType .. ' ' .. tostring(m.IsLogin) .. tostring(m.IsLogout) .. ' [' .. "
                "m:GetUrlScheme() .. m:GetPayName() .. '] ' .. m.SDK.CallBackHandler .. ' ' .. tostring(m.SDK.go)"),
            "0 falsefalse [] SDKHandler nil");
}

TEST_F(QSDKManagerTest, TheListenerIsReachedOnlyWhileItsObjectLives) {
  int posts = 0;
  engine::GameObject* object = engine::GameObject::Create("ChannelListener");
  auto* listener = object->AddComponent<CountingListener>();
  listener->posts = &posts;
  QSDKManager& manager = QSDKManager::Instance();
  manager.listener = listener;
  manager.PostSDKAcount();
  EXPECT_EQ(posts, 1);

  manager.OnDestroy();
  EXPECT_EQ(manager.listener, nullptr);
  player().RunFrames(1, 0.02f);
  EXPECT_EQ(engine::GameObject::Find("ChannelListener"), nullptr);
  manager.PostSDKAcount();
  manager.OnDestroy();
  EXPECT_EQ(posts, 1);

  // A listener or an SDK object destroyed behind the manager's back counts as none too.
  EXPECT_EQ(Run("local go = GameObject.Create('ScriptListener')\n"
                "m.listener = go:AddComponent('QSDKListener')\n"
                "m.SDK.go = go\n"
                "m:PostSDKAcount()\n"
                "local before = tostring(m.SDK.go == go)\n"
                "GameObject.DestroyImmediate(go)\n"
                "m:PostSDKAcount() m:OnDestroy()\n"
                "return before .. ' ' .. tostring(m.listener) .. ' ' .. tostring(m.SDK.go)"),
            "true nil nil");
}

// Credentials and payment details pass through the facade to the SDK and nowhere else.
TEST_F(QSDKManagerTest, NoCredentialOrPaymentDetailReachesAnyLog) {
  using GameCommon::DebugTools::DebugHelper;
  using GameCommon::DebugTools::DebugLogSaveFile;
  using GameCommon::DebugTools::DebugManager;
  using GameCommon::DebugTools::DebugTypeEnum;
  DebugHelper::m_debug = DebugHelper::m_debugWarn = DebugHelper::m_debugError = true;
  DebugHelper::m_showInWindow = true;
  // Proves that the three places below are read: this line must show in each.
  DebugHelper::Log(DebugTypeEnum::Start, "guard control line");
  QSDKManager::Instance().SetSDK(std::make_shared<QSDK>());

  Run("m.LoginInfo.token = 'MARKER-token' m.LoginInfo.verifyInfo = 'MARKER-verify'\n"
      "m.IsLogin = false m:Login()\n"
      "local order = UserPayInfo()\n"
      "order.orderNum = 'MARKER-order' order.callbackUrl = 'https://MARKER-callback' order.ext = 'MARKER-ext'\n"
      "order.moneyCardNum = 'MARKER-card' order.fixProductDiyId = 'gold60'\n"
      "local role = GameInfo() role.extraData = 'MARKER-role'\n"
      "m:Pay(order, role) m.SDK:Pay(order, role)\n"
      "m:SendRoleInfo(m.LoginInfo.token, 'a', 'r', 'n', '1', '0', 0, '1', 'z', '', '', '', '', '', order.orderNum, "
      "'')\n"
      "m:SendLoginLog('1', m.LoginInfo.verifyInfo, 'a', 'r', 'n', '1', '0', 0, '1', 'z', '', '', '', '', '', '')\n"
      "m:SendPayLog('u', 0, 1, '1', order.orderNum, order.moneyCardNum, 6, order.ext, 1)\n"
      "m:SendIOSPayLog('a', 'r', 'n', 1, 0, 0, 1, 'z', 0, 0, 0, '', 0, '', order.callbackUrl, order.orderNum, 0, "
      "'', 1, 6, 0, 0)\n"
      "m:SendRegisterLog(m.LoginInfo.token)\n"
      "QSDKListener.MakePostData({ token = m.LoginInfo.token, order = order.orderNum })\n"
      "pcall(QSDKListener.MakePostData, { token = m.LoginInfo.token, bad = {} })\n"
      "pcall(m.Pay, m, nil, role)");
  player().RunFrames(2, 0.02f);

  std::vector<std::string> where;
  for (const auto& line : log().Lines()) where.push_back("console: " + line.text);
  for (int type = static_cast<int>(DebugTypeEnum::Start); type <= static_cast<int>(DebugTypeEnum::End); ++type)
    if (auto* data = DebugManager::Instance().GetData(static_cast<DebugTypeEnum>(type)))
      for (const auto& node : data->Snapshot()) where.push_back("store: " + node.GetData());
  if (std::filesystem::exists(DebugLogSaveFile::LogRoot()))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DebugLogSaveFile::LogRoot()))
      if (entry.is_regular_file()) {
        std::ifstream file(entry.path(), std::ios::binary);
        where.push_back("file: " + std::string(std::istreambuf_iterator<char>(file), {}));
      }

  for (const char* place : {"console: ", "store: ", "file: "}) {
    bool found = false;
    for (const std::string& text : where)
      found = found || (text.rfind(place, 0) == 0 && text.find("guard control line") != std::string::npos);
    EXPECT_TRUE(found) << place << "was not read";
  }
  for (const std::string& text : where) EXPECT_EQ(text.find("MARKER"), std::string::npos) << text;
  DebugHelper::m_showInWindow = false;
}

}  // namespace
