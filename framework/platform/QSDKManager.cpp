/*
 * Carries each script call to the SDK or to the listener. Actions such as Login, Pay and the logs
 * go through Held(), whose temporary keeps the SDK alive until the call returns, even if SetSDK
 * runs inside it. The const queries use m_sdk directly and hold nothing, so an SDK must not have
 * itself replaced from inside one of them. The listener is separate state: setting an SDK neither
 * changes it nor touches the login flags or the last product.
 */
#include "framework/platform/QSDKManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Starts with a plain QSDK, so m_sdk is never null and the forwards need no check.
QSDKManager::QSDKManager() : m_sdk(std::make_shared<QSDK>()) {}

void QSDKManager::SetSDK(std::shared_ptr<QSDK> sdk) {
  // The test comes before the move, so a rejected null leaves the current SDK in place. Init is
  // not called on the new SDK here.
  if (!sdk) throw std::invalid_argument("QSDKManager.SDK: an SDK is needed; the current one stays");
  m_sdk = std::move(sdk);
}

void QSDKManager::Logout() { Held()->Logout(); }

bool QSDKManager::SupportLogout() const { return m_sdk->SupportLogout(); }

bool QSDKManager::IsChannelHasExitDialog() const { return m_sdk->IsChannelHasExitDialog(); }

void QSDKManager::Exit() { Held()->Exit(); }

void QSDKManager::OnExitRealse() { Held()->OnExitRealse(); }

std::string QSDKManager::GetPayName() const { return m_sdk->GetPayName(); }

void QSDKManager::SendPayLog(const std::string& userId, int userMoney, int userLv, const std::string& gameVer,
                             const std::string& orderId, const std::string& orderPayType, int orderPrice,
                             const std::string& orderType, int orderGetCount) {
  Held()->SendPayLog(userId, userMoney, userLv, gameVer, orderId, orderPayType, orderPrice, orderType, orderGetCount);
}

void QSDKManager::SendRegisterLog(const std::string& userId) { Held()->SendRegisterLog(userId); }

void QSDKManager::SendIOSPayLog(const std::string& accountId, const std::string& roleId, const std::string& roleName,
                                int roleLevel, int vipLevel, int userMoney, int zoneId, const std::string& zoneName,
                                std::int64_t roleCTime, std::int64_t roleLevelMTime, int guildId,
                                const std::string& guildName, int guildLevel, const std::string& guildLeader,
                                const std::string& diyChId, const std::string& orderId, int payType,
                                const std::string& productName, int productCount, int orderPrice,
                                std::int64_t orderCtime, std::int64_t orderStime) {
  Held()->SendIOSPayLog(accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName, roleCTime,
                        roleLevelMTime, guildId, guildName, guildLevel, guildLeader, diyChId, orderId, payType,
                        productName, productCount, orderPrice, orderCtime, orderStime);
}

std::string QSDKManager::GetLogoResName() const { return m_sdk->GetLogoResName(); }

std::string QSDKManager::GetLoadingTex() const { return m_sdk->GetLoadingTex(); }

std::string QSDKManager::GetLoginTex() const { return m_sdk->GetLoginTex(); }

engine::Vector2 QSDKManager::GetLogoResSize() const { return m_sdk->GetLogoResSize(); }

std::string QSDKManager::GetUrlScheme() const { return m_sdk->GetUrlSchemes(); }

// Only reads the flag; a successful login does not set it here. Until SetIsLogin(true) is called,
// each Login reaches the SDK again, and after a logout the flag has to be cleared before Login
// forwards anything.
void QSDKManager::Login() {
  if (m_isLogin) return;
  Held()->Login();
}

// The product is stored after the forward. If the SDK throws, the previous payment's product
// stays, and a callback that runs inside the SDK's Pay still reads the previous one. `orderInfo`
// must stay valid through the forward, since it is read again afterwards.
void QSDKManager::Pay(const UserPayInfo& orderInfo, const GameInfo* gameRoleInfo) {
  Held()->Pay(orderInfo, gameRoleInfo);
  fixProductDiyId = orderInfo.fixProductDiyId;
  productName = orderInfo.productName;
}

// Nearly all parameters are strings, so the compiler does not notice two swapped arguments; check
// any change against QSDK::SendRoleInfo by position.
void QSDKManager::SendRoleInfo(const std::string& extraData, const std::string& accountId, const std::string& roleId,
                               const std::string& roleName, const std::string& roleLevel, const std::string& vipLevel,
                               int userMoney, const std::string& zoneId, const std::string& zoneName,
                               const std::string& roleCTime, const std::string& roleLevelMTime,
                               const std::string& guildId, const std::string& guildName, const std::string& guildLevel,
                               const std::string& fightData, const std::string& guildLeader) {
  Held()->SendRoleInfo(accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName, roleCTime,
                       roleLevelMTime, guildId, guildName, guildLevel, guildLeader, fightData, extraData);
}

// Here guildLeader comes last and there is no fightData, unlike SendRoleInfo, so the two argument
// lists cannot be copied from one another.
void QSDKManager::SendLoginLog(const std::string& gameVer, const std::string& extraData, const std::string& accountId,
                               const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                               const std::string& vipLevel, int userMoney, const std::string& zoneId,
                               const std::string& zoneName, const std::string& roleCTime,
                               const std::string& roleLevelMTime, const std::string& guildId,
                               const std::string& guildName, const std::string& guildLevel,
                               const std::string& guildLeader) {
  Held()->SendLoginLog(accountId, roleId, roleName, roleLevel, vipLevel, userMoney, zoneId, zoneName, roleCTime,
                       roleLevelMTime, guildId, guildName, guildLevel, guildLeader, extraData, gameVer);
}

void QSDKManager::PostSDKAcount() {
  if (QSDKListener* current = listener.Get()) current->PostSDKAcount();
}

// Destroys the whole scene object, including any other components on it, not just the listener.
// Resetting the reference afterwards makes a second OnDestroy, or a later PostSDKAcount, do
// nothing. The SDK itself is kept.
void QSDKManager::OnDestroy() {
  if (QSDKListener* current = listener.Get()) engine::Object::Destroy(current->gameObject());
  listener.Reset();
}
