/*
 * Binds the channel SDK to Lua: the plain records, QSDK, its listener, the QSDKManager singleton,
 * two enumerations and SystemHardInfo. RegisterQSDKLua runs four export steps on one LuaEnv. Most
 * members are bound straight to their C++ counterparts; lambdas step in where an argument must be
 * checked or converted, a result kept alive or a field made read-only. An order passes through
 * RequireOrder before Pay, a form table through Stack<PostFields>::Get before MakePostData, and
 * the SDK's login and platform records leave through SharedRecord, which ties them to the QSDK
 * that holds them.
 */
#include "framework/platform/qsdk_lua.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/core/InsertionOrderedMap.h"
#include "framework/platform/QSDK.h"
#include "framework/platform/QSDKListener.h"
#include "framework/platform/QSDKManager.h"
#include "framework/platform/SDKRecords.h"
#include "framework/platform/SystemHardInfo.h"

namespace {

// A script's form fields: one table of text keys and values.
struct PostFields {
  // Filled by Stack<PostFields>::Get in sorted key order; the insertion order is what carries that
  // sorting on to MakePostData.
  InsertionOrderedMap<std::string> fields;
};

}  // namespace

// A table's enumeration order is the hash table's, so the fields go out in the byte order of their
// keys: the same table always gives the same text. A number is taken in its Lua text form (2 as "2",
// 2.5 as "2.5"); any other key or value is an error naming the key, as is a key given both as a number
// and as its text (1 and "1"), since only one of the two could be sent.
template <>
struct engine::lua::Stack<PostFields> {
  // Collects copies of all pairs, sorts them, then moves them into the map. For {b = 2, a = "x"}
  // the result is a="x", b="2", whatever order lua_next visited them in. The first bad key or
  // value ends the conversion with a ConversionError, so no partly filled result gets out.
  static PostFields Get(lua_State* L, int index) {
    // Made absolute because the pushes below would shift a relative index: -1 would mean the nil
    // key instead of the table.
    index = lua_absindex(L, index);
    if (!lua_istable(L, index)) detail::ThrowTypeError(L, index, "table of form fields");
    std::vector<std::pair<std::string, std::string>> pairs;
    // Matters for the throws inside the loop, which leave the key, the value and their copies on
    // the stack; a loop that runs to its end is already balanced.
    const detail::StackRestore restore(L);
    // A nil key tells lua_next to start at the first pair; on each turn it pops the old key and
    // pushes the next key and its value.
    lua_pushnil(L);
    while (lua_next(L, index)) {
      // Converted from copies: a number key turned into a string in place would lose lua_next its place.
      lua_pushvalue(L, -2);
      // The stack is now key, value, key copy from bottom to top, so -1 is the copy here and -2
      // the value in the check further down.
      if (!IsText(L, -1))
        throw ConversionError(
            index, "form field keys are strings or numbers, got a key of type " + std::string(luaL_typename(L, -1)));
      // Read before the value is checked, so that the error about a bad value can name its field.
      std::string key = TextAt(L, -1);
      if (!IsText(L, -2))
        throw ConversionError(index, "form field '" + key + "' is " + std::string(luaL_typename(L, -2)) +
                                         " (a string or a number expected)");
      // -2 is still the value here; its copy lands on top, and that copy is what TextAt converts.
      lua_pushvalue(L, -2);
      std::string value = TextAt(L, -1);
      pairs.emplace_back(std::move(key), std::move(value));
      // Drops the value copy, the key copy and the value, leaving just the original key on top,
      // which lua_next needs to go on.
      lua_pop(L, 3);
    }
    // std::string compares by bytes, not by number: the keys 9, 10 and "a" come out as "10", "9",
    // "a".
    std::sort(pairs.begin(), pairs.end());
    PostFields result;
    for (auto& [key, value] : pairs) {
      // Catches {[1] = "x", ["1"] = "y"}: Lua holds two separate keys, but both have become the
      // text "1" by now. Without the check the second Set would meet a key already present.
      if (result.fields.Contains(key))
        throw ConversionError(index, "form field '" + key + "' is given twice, as a number and as a string");
      result.fields.Set(std::move(key), std::move(value));
    }
    return result;
  }
  // Looks at the table type alone. A table with a bad field still passes here and then fails in
  // Get, where the error can name the field.
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }

 private:
  // Uses lua_type rather than lua_isstring or lua_isnumber to state the two accepted types
  // exactly; booleans, nil, tables and the rest are refused instead of being turned into text.
  static bool IsText(lua_State* L, int index) {
    const int type = lua_type(L, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
  }
  // Call it only after IsText has accepted the slot, as lua_tolstring gives null for other types.
  // It rewrites a number in that slot as a string, which is why Get passes copies. The explicit
  // length keeps zero bytes inside a Lua string.
  static std::string TextAt(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
};

namespace {

using engine::lua::LuaEnv;

// The order is read field by field, so a missing one is told before anything reaches the SDK.
const UserPayInfo& RequireOrder(const UserPayInfo* orderInfo) {
  // Both Pay bindings take the order as a pointer so that a nil argument arrives here and gets
  // this message. The role pointer is not checked here; it goes on to Pay as it came, null
  // included.
  if (!orderInfo) throw std::invalid_argument("the order (UserPayInfo) is nil: nothing was paid");
  return *orderInfo;
}

// The quoted names are what scripts write, so renaming one breaks scripts even though the C++
// still builds. zoneIdInt and roleLevelInt are const methods bound as properties without a setter:
// scripts read them without a call, and change them through zoneId and roleLevel.
void ExportRecords(LuaEnv& env) {
  env.Class<GameInfo>("GameInfo")
      .Constructor<>()
      .Property("accountId", &GameInfo::accountId)
      .Property("roleId", &GameInfo::roleId)
      .Property("roleName", &GameInfo::roleName)
      .Property("roleLevel", &GameInfo::roleLevel)
      .Property("vipLevel", &GameInfo::vipLevel)
      .Property("userMoney", &GameInfo::userMoney)
      .Property("zoneId", &GameInfo::zoneId)
      .Property("zoneName", &GameInfo::zoneName)
      .Property("roleCTime", &GameInfo::roleCTime)
      .Property("roleLevelMTime", &GameInfo::roleLevelMTime)
      .Property("guildId", &GameInfo::guildId)
      .Property("guildName", &GameInfo::guildName)
      .Property("guildLevel", &GameInfo::guildLevel)
      .Property("guildLeader", &GameInfo::guildLeader)
      .Property("extraData", &GameInfo::extraData)
      .Property("zoneIdInt", &GameInfo::zoneIdInt)
      .Property("roleLevelInt", &GameInfo::roleLevelInt);

  // The text fields here are plain strings, not optionals, so a new order reads as empty texts
  // rather than nil, with price 0 and count 1 until the script fills it.
  env.Class<UserPayInfo>("UserPayInfo")
      .Constructor<>()
      .Property("price", &UserPayInfo::price)
      .Property("count", &UserPayInfo::count)
      .Property("productName", &UserPayInfo::productName)
      .Property("fixProductDiyId", &UserPayInfo::fixProductDiyId)
      .Property("callbackUrl", &UserPayInfo::callbackUrl)
      .Property("orderNum", &UserPayInfo::orderNum)
      .Property("ext", &UserPayInfo::ext)
      .Property("moneyCardNum", &UserPayInfo::moneyCardNum)
      .Property("appProductID", &UserPayInfo::appProductID)
      .Property("giveYuanBaoShu", &UserPayInfo::giveYuanBaoShu)
      .Property("gameMoney", &UserPayInfo::gameMoney);

  env.Class<SDKLoginInfo>("SDKLoginInfo")
      .Constructor<>()
      .Property("userId", &SDKLoginInfo::userId)
      .Property("token", &SDKLoginInfo::token)
      .Property("gameId", &SDKLoginInfo::gameId)
      .Property("verifyInfo", &SDKLoginInfo::verifyInfo);

  // SDKLoginInfo is named as the base, so userId, token, gameId and verifyInfo are not listed
  // again here.
  env.Class<BraskLoginInfo, SDKLoginInfo>("BraskLoginInfo")
      .Constructor<>()
      .Property("slotOpenid", &BraskLoginInfo::slotOpenid)
      .Property("sdkParam", &BraskLoginInfo::sdkParam)
      .Property("loginTime", &BraskLoginInfo::loginTime)
      .Property("loginStatus", &BraskLoginInfo::loginStatus)
      .Property("sdkId", &BraskLoginInfo::sdkId)
      .Property("childId", &BraskLoginInfo::childId)
      .Property("dataJson", &BraskLoginInfo::dataJson);

  env.Class<BraskLoginResult>("BraskLoginResult")
      .Constructor<>()
      .Property("result", &BraskLoginResult::result)
      .Property("msg", &BraskLoginResult::msg);

  // A script can make its own PlatformInfo, but that is a separate object; the SDK's own is
  // reached through platInfo on QSDK or PlatInfo on QSDKManager.
  env.Class<PlatformInfo>("PlatformInfo")
      .Constructor<>()
      .Property("payType", &PlatformInfo::payType)
      .Property("groupId", &PlatformInfo::groupId)
      .Property("gameId", &PlatformInfo::gameId)
      .Property("chId", &PlatformInfo::chId)
      .Property("dcChannel", &PlatformInfo::dcChannel);

  // channel is bound as the int it is stored as, for example 104 for TapTap, so nothing here
  // checks that a number belongs to CHANNEL_TYPE.
  env.Class<ChannelBuildInfo>("ChannelBuildInfo")
      .Constructor<>()
      .Property("channel", &ChannelBuildInfo::channel)
      .Property("des", &ChannelBuildInfo::des)
      .Property("productName", &ChannelBuildInfo::productName)
      .Property("version", &ChannelBuildInfo::version)
      .Property("versionCode", &ChannelBuildInfo::versionCode)
      .Property("bundleIdentifier", &ChannelBuildInfo::bundleIdentifier)
      .Property("iconPath", &ChannelBuildInfo::iconPath)
      .Property("logoPath", &ChannelBuildInfo::logoPath)
      .Property("publishInfo", &ChannelBuildInfo::publishInfo);

  // The names and values come from the tables, so a new enumerator reaches the scripts only once
  // its table lists it.
  env.Enum<CHANNEL_TYPE>("CHANNEL_TYPE").Values(ChannelTypeNames());
  env.Enum<SlotTokenCheckServer>("SlotTokenCheckServer").Values(SlotTokenCheckServerNames());

  // Statics only, with no constructor for scripts. m_ip reads as empty until GetClientIP has found
  // an address, so a script wanting the address calls GetClientIP.
  env.Class<SystemHardInfo>("SystemHardInfo")
      .StaticProperty("m_ip", &SystemHardInfo::m_ip)
      .Static("GetClientIP", &SystemHardInfo::GetClientIP);
}

// The SDK's records are handed out sharing the SDK, so that a script keeps the record it holds even
// after C++ replaced the SDK, and writes reach the SDK's own record rather than a copy.
template <class Record>
std::shared_ptr<Record> SharedRecord(const std::shared_ptr<QSDK>& sdk, Record QSDK::*record) {
  // The aliasing constructor: the result points at the member but shares ownership of the whole
  // QSDK, so a held record keeps its SDK alive. sdk must not be null, since it is dereferenced to
  // find the member.
  return std::shared_ptr<Record>(sdk, &((*sdk).*record));
}

// No constructor is bound, so scripts get a QSDK from C++, for instance through QSDKManager's SDK
// property. LoginInfo and platInfo call shared_from_this, which throws std::bad_weak_ptr unless a
// shared_ptr owns the object. They have no setter: a script changes the fields of the record it
// gets, not the record as a whole.
void ExportSdk(LuaEnv& env) {
  env.Class<QSDK>("QSDK")
      .Property("LoginInfo", [](QSDK& sdk) { return SharedRecord(sdk.shared_from_this(), &QSDK::LoginInfo); })
      .Property("platInfo", [](QSDK& sdk) { return SharedRecord(sdk.shared_from_this(), &QSDK::platInfo); })
      .Property("go", &QSDK::go)
      .Property("CallBackHandler", &QSDK::CallBackHandler)
      .Property("SupportLogout", &QSDK::SupportLogout, &QSDK::SetSupportLogout)
      .Property("Platform", &QSDK::Platform, &QSDK::SetPlatform)
      .Property("channelType", &QSDK::channelType)
      .Method("Init", &QSDK::Init)
      .Method("Login", &QSDK::Login)
      .Method("Logout", &QSDK::Logout)
      .Method("SetListener", &QSDK::SetListener)
      .Method("Exit", &QSDK::Exit)
      .Method("OnExitRealse", &QSDK::OnExitRealse)
      .Method("IsChannelHasExitDialog", &QSDK::IsChannelHasExitDialog)
      .Method("GetPayName", &QSDK::GetPayName)
      .Method("SendLoginLog", &QSDK::SendLoginLog)
      .Method("SendPayLog", &QSDK::SendPayLog)
      .Method("SendRoleInfo", &QSDK::SendRoleInfo)
      .Method("SendRegisterLog", &QSDK::SendRegisterLog)
      .Method("SendIOSPayLog", &QSDK::SendIOSPayLog)
      .Method("Pay", [](QSDK& sdk, const UserPayInfo* orderInfo,
                        const GameInfo* gameRoleInfo) { sdk.Pay(RequireOrder(orderInfo), gameRoleInfo); })
      .Method("SupportShowAccountCenter", &QSDK::SupportShowAccountCenter)
      .Method("ShowAccountCenter", &QSDK::ShowAccountCenter)
      .Method("GetLogoResName", &QSDK::GetLogoResName)
      .Method("GetLoadingTex", &QSDK::GetLoadingTex)
      .Method("GetLoginTex", &QSDK::GetLoginTex)
      .Method("GetLogoResSize", &QSDK::GetLogoResSize)
      .Method("GetUrlSchemes", &QSDK::GetUrlSchemes);

  // Scripts can create one, but none of its members is bound here.
  env.Class<QCharInfoEventArgs>("QCharInfoEventArgs").Constructor<>();
}

// MakePostData is wrapped so that its table argument arrives as PostFields, already checked and
// sorted, and goes on as the map inside it.
void ExportListener(LuaEnv& env) {
  env.Class<QSDKListener, engine::Behaviour>("QSDKListener")
      .Method("onInitSuccess", &QSDKListener::onInitSuccess)
      .Method("onInitFailed", &QSDKListener::onInitFailed)
      .Method("onLoginSuccess", &QSDKListener::onLoginSuccess)
      .Method("onLoginFailed", &QSDKListener::onLoginFailed)
      .Method("onLogoutSuccess", &QSDKListener::onLogoutSuccess)
      .Method("onLogoutFailed", &QSDKListener::onLogoutFailed)
      .Method("onPaySuccess", &QSDKListener::onPaySuccess)
      .Method("onPayFailed", &QSDKListener::onPayFailed)
      .Method("onPayCancel", &QSDKListener::onPayCancel)
      .Method("onExitSuccess", &QSDKListener::onExitSuccess)
      .Method("onExitFailed", &QSDKListener::onExitFailed)
      .Method("PostSDKAcount", &QSDKListener::PostSDKAcount)
      .Static("MakePostData", [](const PostFields& args) { return QSDKListener::MakePostData(args.fields); });
}

// Some names differ from QSDK's and scripts depend on the difference: PlatInfo here but platInfo
// there, GetUrlScheme here but GetUrlSchemes there, and SupportLogout is a method here but a
// property there. LoginInfo and PlatInfo ask SDK() on each read, so after the SDK is replaced a
// new read gives the new record while one already held stays with the old SDK. fixProductDiyId and
// productName go through getters alone, which keeps scripts from assigning them.
void ExportManager(LuaEnv& env) {
  env.Class<QSDKManager>("QSDKManager")
      .Singleton(&QSDKManager::Instance)
      .Property("CallBackHandler", &QSDKManager::CallBackHandler)
      .Property("listener", &QSDKManager::listener)
      .Property("SDK", &QSDKManager::SDK)
      .Property("fixProductDiyId", [](const QSDKManager& manager) { return manager.fixProductDiyId; })
      .Property("productName", [](const QSDKManager& manager) { return manager.productName; })
      .Property("IsLogin", &QSDKManager::IsLogin, &QSDKManager::SetIsLogin)
      .Property("IsLogout", &QSDKManager::IsLogout, &QSDKManager::SetIsLogout)
      .Property("Platform", &QSDKManager::Platform)
      .Property("channelType", &QSDKManager::channelType)
      .Property("LoginInfo", [](const QSDKManager& manager) { return SharedRecord(manager.SDK(), &QSDK::LoginInfo); })
      .Property("PlatInfo", [](const QSDKManager& manager) { return SharedRecord(manager.SDK(), &QSDK::platInfo); })
      .Method("Init", &QSDKManager::Init)
      .Method("Login", &QSDKManager::Login)
      .Method("Logout", &QSDKManager::Logout)
      .Method("SupportLogout", &QSDKManager::SupportLogout)
      .Method("IsChannelHasExitDialog", &QSDKManager::IsChannelHasExitDialog)
      .Method("Exit", &QSDKManager::Exit)
      .Method("OnExitRealse", &QSDKManager::OnExitRealse)
      .Method("GetPayName", &QSDKManager::GetPayName)
      .Method("SendPayLog", &QSDKManager::SendPayLog)
      .Method("SendRegisterLog", &QSDKManager::SendRegisterLog)
      .Method("SendIOSPayLog", &QSDKManager::SendIOSPayLog)
      .Method("GetLogoResName", &QSDKManager::GetLogoResName)
      .Method("GetLoadingTex", &QSDKManager::GetLoadingTex)
      .Method("GetLoginTex", &QSDKManager::GetLoginTex)
      .Method("GetLogoResSize", &QSDKManager::GetLogoResSize)
      .Method("GetUrlScheme", &QSDKManager::GetUrlScheme)
      .Method("Pay", [](QSDKManager& manager, const UserPayInfo* orderInfo,
                        const GameInfo* gameRoleInfo) { manager.Pay(RequireOrder(orderInfo), gameRoleInfo); })
      .Method("GetProductID", &QSDKManager::GetProductID)
      .Method("GetProductName", &QSDKManager::GetProductName)
      .Method("SendRoleInfo", &QSDKManager::SendRoleInfo)
      .Method("SendLoginLog", &QSDKManager::SendLoginLog)
      .Method("PostSDKAcount", &QSDKManager::PostSDKAcount)
      .Method("OnDestroy", &QSDKManager::OnDestroy)
      .Method("UseSdk", &QSDKManager::UseSdk)
      .Method("UseThirdPartyPay", &QSDKManager::UseThirdPartyPay)
      .Method("UseIOSSDK", &QSDKManager::UseIOSSDK)
      .Method("SupportShowAccountCenter", &QSDKManager::SupportShowAccountCenter)
      .Method("ShowAccountCenter", &QSDKManager::ShowAccountCenter)
      .Method("GetDiyChId", &QSDKManager::GetDiyChId)
      .Method("GetTalkingDataAppId", &QSDKManager::GetTalkingDataAppId)
      .Method("GetTalkingDataChId", &QSDKManager::GetTalkingDataChId);
}

}  // namespace

// The records are registered first, ahead of the classes whose members take them or hand them out.
void RegisterQSDKLua(LuaEnv& env) {
  ExportRecords(env);
  ExportSdk(env);
  ExportListener(env);
  ExportManager(env);
}
