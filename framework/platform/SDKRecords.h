// The plain records the scripts fill and hand to the channel SDK facade (a role, a payment order, an
// SDK login, the channel's data) or keep for their own login and payment flows, and the enumerations of
// publishing channels and login-check servers. Strings without a first value start as nil for the
// scripts. Exported to the scripts; plain values, any thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/system/DateTime.h"

// A role and its account, sent with payments and the analytics logs.
struct GameInfo {
  std::optional<std::string> accountId;
  std::optional<std::string> roleId;
  std::optional<std::string> roleName;
  std::optional<std::string> roleLevel;
  std::optional<std::string> vipLevel;
  int userMoney = 0;
  std::optional<std::string> zoneId;
  std::optional<std::string> zoneName;
  std::optional<std::string> roleCTime;
  std::optional<std::string> roleLevelMTime;
  std::optional<std::string> guildId;
  std::optional<std::string> guildName;
  std::optional<std::string> guildLevel;
  std::optional<std::string> guildLeader;
  std::optional<std::string> extraData;

  // The zone as a number, 0 when the text is no decimal integer (ParseDecimalInt).
  int zoneIdInt() const;
  // The level as a number, 1 when the text is no decimal integer: a role has at least the first level.
  int roleLevelInt() const;
};

// One payment order.
struct UserPayInfo {
  int price = 0;
  int count = 1;
  std::string productName;
  std::string fixProductDiyId;
  std::string callbackUrl;
  std::string orderNum;
  std::string ext;
  std::string moneyCardNum;
  std::string appProductID;
  std::string giveYuanBaoShu;
  int gameMoney = 0;
};

// What an SDK login answers. The token and the verification text are credentials: nothing logs them.
struct SDKLoginInfo {
  std::string userId;
  std::string token;
  std::string gameId;
  std::string verifyInfo;
};

// The account SDK's login record.
struct BraskLoginInfo : SDKLoginInfo {
  std::optional<std::string> slotOpenid;
  std::optional<std::string> sdkParam;
  engine::DateTime loginTime;
  int loginStatus = 0;
  int sdkId = 0;
  int childId = 0;
  std::optional<std::string> dataJson;
};

struct BraskLoginResult {
  std::optional<std::string> result;
  std::optional<std::string> msg;
};

// The publishing channel's data.
struct PlatformInfo {
  std::optional<std::string> payType;
  std::optional<std::string> groupId;
  std::optional<std::string> gameId;
  std::optional<std::string> chId;
  std::optional<std::string> dcChannel;
};

// One channel build of the game.
struct ChannelBuildInfo {
  int channel = 0;  // a CHANNEL_TYPE value
  std::optional<std::string> des;
  std::optional<std::string> productName;
  std::optional<std::string> version;
  int versionCode = 0;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> iconPath;
  std::optional<std::string> logoPath;
  std::optional<std::string> publishInfo;
};

enum class CHANNEL_TYPE : int {
  Editor = 0,
  HuaWei = 101,
  Oppo = 102,
  Vivo = 103,
  TapTap = 104,
  Kalmet = 201,
  Wendrol = 303,
  TianYi = 9999,
  TianYi1 = 202,
  DouYu = 203,
  Quick = 204,
  TovarinQuick = 401,
};
// In declaration order.
engine::EnumNameTable<CHANNEL_TYPE> ChannelTypeNames();

// Which server checks a login token.
enum class SlotTokenCheckServer : int { Release = 0, Test = 1 };
engine::EnumNameTable<SlotTokenCheckServer> SlotTokenCheckServerNames();
