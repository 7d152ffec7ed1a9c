// The operations a publishing channel's SDK offers the game (login, payment, the analytics logs, the
// account centre, the exit dialog), each with a default that does nothing or answers a fixed value. No
// channel SDK is built into this client, so the defaults are what runs: every call is accepted and has
// no effect. A channel's SDK derives from QSDK and is set as QSDKManager's SDK. Exported to the scripts.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "framework/platform/SDKRecords.h"

class QSDKListener;

// Shared with the scripts, which hold its login and platform records as they hold the SDK itself:
// replacing the manager's SDK never leaves them a dangling record.
class QSDK : public std::enable_shared_from_this<QSDK> {
 public:
  virtual ~QSDK() = default;

  SDKLoginInfo LoginInfo;
  PlatformInfo platInfo;
  // The channel SDK's scene object, if it has one; a destroyed one counts as none.
  engine::Ref<engine::GameObject> go;
  std::string CallBackHandler = "SDKHandler";

  virtual void Init() {}
  virtual void Login() {}
  virtual void Logout() {}
  virtual bool SupportLogout() const { return m_supportLogout; }
  virtual void SetSupportLogout(bool value) { m_supportLogout = value; }
  // The default keeps no listener.
  virtual void SetListener(QSDKListener* listener) {}
  virtual int Platform() const { return m_platform; }
  virtual void SetPlatform(int value) { m_platform = value; }
  virtual int channelType() const { return 0; }
  virtual void Exit() {}
  virtual void OnExitRealse() {}
  virtual bool IsChannelHasExitDialog() const { return false; }
  virtual std::string GetPayName() const { return {}; }
  virtual void SendLoginLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                            const std::string& roleLevel, const std::string& vipLevel, int userMoney,
                            const std::string& zoneId, const std::string& zoneName, const std::string& roleCTime,
                            const std::string& roleLevelMTime, const std::string& guildId, const std::string& guildName,
                            const std::string& guildLevel, const std::string& guildLeader, const std::string& extraData,
                            const std::string& gameVer) {}
  virtual void SendPayLog(const std::string& userId, int userMoney, int userLv, const std::string& gameVer,
                          const std::string& orderId, const std::string& orderPayType, int orderPrice,
                          const std::string& orderType, int orderGetCount) {}
  virtual void SendRoleInfo(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                            const std::string& roleLevel, const std::string& vipLevel, int userMoney,
                            const std::string& zoneId, const std::string& zoneName, const std::string& roleCTime,
                            const std::string& roleLevelMTime, const std::string& guildId, const std::string& guildName,
                            const std::string& guildLevel, const std::string& guildLeader, const std::string& fightData,
                            const std::string& extraData) {}
  virtual void SendRegisterLog(const std::string& userId) {}
  virtual void SendIOSPayLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                             int roleLevel, int vipLevel, int userMoney, int zoneId, const std::string& zoneName,
                             std::int64_t roleCTime, std::int64_t roleLevelMTime, int guildId,
                             const std::string& guildName, int guildLevel, const std::string& guildLeader,
                             const std::string& diyChId, const std::string& orderId, int payType,
                             const std::string& productName, int productCount, int orderPrice, std::int64_t orderCtime,
                             std::int64_t orderStime) {}
  // `gameRoleInfo` may be null: a payment need not name a role.
  virtual void Pay(const UserPayInfo& orderInfo, const GameInfo* gameRoleInfo) {}
  virtual bool SupportShowAccountCenter() const { return false; }
  virtual void ShowAccountCenter() {}
  virtual std::string GetLogoResName() const { return {}; }
  virtual std::string GetLoadingTex() const { return {}; }
  virtual std::string GetLoginTex() const { return {}; }
  virtual engine::Vector2 GetLogoResSize() const { return {}; }
  virtual std::string GetUrlSchemes() const { return {}; }

 private:
  bool m_supportLogout = false;
  int m_platform = 0;
};

// The argument of role-information events; none are raised yet.
class QCharInfoEventArgs {};
