// The facade the scripts reach the channel SDK through: it forwards to its SDK (a QSDK, whose defaults
// accept every call and do nothing, since no channel SDK is built in; C++ may put a channel's SDK in its
// place) and keeps what the game asks of it between calls: the login flags and the product of the last
// payment. The content addresses read the channel number from it. Made on first access; exported to
// the scripts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "framework/core/SingleInstance.h"
#include "framework/platform/QSDK.h"
#include "framework/platform/QSDKListener.h"
#include "framework/platform/SDKRecords.h"

class QSDKManager : public SingleInstance<QSDKManager> {
 public:
  QSDKManager();

  std::string CallBackHandler = "SDKHandler";
  // The channel SDK's listener, if it has one; a destroyed one counts as none.
  engine::Ref<QSDKListener> listener;
  // The product of the last payment.
  std::string fixProductDiyId;
  std::string productName;

  const std::shared_ptr<QSDK>& SDK() const { return m_sdk; }
  // Throws std::invalid_argument for a null SDK: the facade always has one to forward to.
  void SetSDK(std::shared_ptr<QSDK> sdk);

  // Set by the scripts. While IsLogin is set, Login forwards nothing.
  bool IsLogin() const { return m_isLogin; }
  void SetIsLogin(bool value) { m_isLogin = value; }
  bool IsLogout() const { return m_isLogout; }
  void SetIsLogout(bool value) { m_isLogout = value; }

  // Read from the SDK.
  int Platform() const { return m_sdk->Platform(); }
  int channelType() const { return m_sdk->channelType(); }
  SDKLoginInfo& LoginInfo() { return m_sdk->LoginInfo; }
  PlatformInfo& PlatInfo() { return m_sdk->platInfo; }

  // Forwarded to the SDK as they stand.
  void Logout();
  bool SupportLogout() const;
  bool IsChannelHasExitDialog() const;
  void Exit();
  void OnExitRealse();
  std::string GetPayName() const;
  void SendPayLog(const std::string& userId, int userMoney, int userLv, const std::string& gameVer,
                  const std::string& orderId, const std::string& orderPayType, int orderPrice,
                  const std::string& orderType, int orderGetCount);
  void SendRegisterLog(const std::string& userId);
  void SendIOSPayLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                     int roleLevel, int vipLevel, int userMoney, int zoneId, const std::string& zoneName,
                     std::int64_t roleCTime, std::int64_t roleLevelMTime, int guildId, const std::string& guildName,
                     int guildLevel, const std::string& guildLeader, const std::string& diyChId,
                     const std::string& orderId, int payType, const std::string& productName, int productCount,
                     int orderPrice, std::int64_t orderCtime, std::int64_t orderStime);
  std::string GetLogoResName() const;
  std::string GetLoadingTex() const;
  std::string GetLoginTex() const;
  engine::Vector2 GetLogoResSize() const;
  std::string GetUrlScheme() const;

  void Login();
  // Forwards, then keeps the order's product for GetProductID and GetProductName.
  void Pay(const UserPayInfo& orderInfo, const GameInfo* gameRoleInfo);
  // Empty until the first payment.
  const std::string& GetProductID() const { return fixProductDiyId; }
  const std::string& GetProductName() const { return productName; }

  // In the scripts' argument orders, forwarded in the SDK's. SendRoleInfo takes extraData first and
  // fightData before guildLeader, and forwards the three last as guildLeader, fightData, extraData;
  // SendLoginLog takes gameVer and extraData first and forwards them last as extraData, gameVer.
  void SendRoleInfo(const std::string& extraData, const std::string& accountId, const std::string& roleId,
                    const std::string& roleName, const std::string& roleLevel, const std::string& vipLevel,
                    int userMoney, const std::string& zoneId, const std::string& zoneName, const std::string& roleCTime,
                    const std::string& roleLevelMTime, const std::string& guildId, const std::string& guildName,
                    const std::string& guildLevel, const std::string& fightData, const std::string& guildLeader);
  void SendLoginLog(const std::string& gameVer, const std::string& extraData, const std::string& accountId,
                    const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                    const std::string& vipLevel, int userMoney, const std::string& zoneId, const std::string& zoneName,
                    const std::string& roleCTime, const std::string& roleLevelMTime, const std::string& guildId,
                    const std::string& guildName, const std::string& guildLevel, const std::string& guildLeader);

  // The listener's, when there is one.
  void PostSDKAcount();
  // Destroys the listener's scene object, when there is a listener, and forgets it.
  void OnDestroy();

  // Fixed answers.
  void Init() override {}
  bool UseSdk() const { return true; }
  bool UseThirdPartyPay() const { return true; }
  bool UseIOSSDK() const { return false; }
  bool SupportShowAccountCenter() const { return false; }
  void ShowAccountCenter() {}
  std::string GetDiyChId() const { return {}; }
  // The TalkingData analytics service's ids.
  std::string GetTalkingDataAppId() const { return {}; }
  std::string GetTalkingDataChId() const { return {}; }

 private:
  // The SDK held for the length of a forward, so that an SDK that replaces itself from inside a call
  // finishes that call.
  std::shared_ptr<QSDK> Held() const { return m_sdk; }

  std::shared_ptr<QSDK> m_sdk;
  bool m_isLogin = false;
  bool m_isLogout = false;
};
