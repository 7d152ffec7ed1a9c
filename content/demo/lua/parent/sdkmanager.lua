-- The SDK side of the demo: the host's SDK listener hands every result to the singleton's
-- OnGetEngineMessage; the headless client has no SDK, so nothing arrives, but the binding holds.
-- When the host binds it, the singleton walks the channel SDK facade once: a login token, the role,
-- a payment, and a form text. The client's SDK accepts everything and does nothing (there is no login
-- to show), and the token, a credential, goes to the SDK and into no log.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local SDKManager = {}
local instance = {}
local shown = false

function instance.OnGetEngineMessage(...)
  DebugHelper.Log(Start, "sdk: message " .. tostring(select(select("#", ...), ...)))
end

local function ShowChannelSdk()
  local manager = QSDKManager.Instance
  manager.LoginInfo.token = "demo-token-7f3a9c"
  local role = GameInfo()
  role.accountId = "demo-account"
  role.roleId = "10001"
  role.roleName = "Demo"
  role.roleLevel = "3"
  role.zoneId = " 1 "
  role.zoneName = "Demo zone"
  manager:SendRoleInfo("", role.accountId, role.roleId, role.roleName, role.roleLevel, "0", 0, role.zoneId,
                       role.zoneName, "0", "0", "", "", "", "", "")
  local order = UserPayInfo()
  order.fixProductDiyId = "gold60"
  order.productName = "60 gold"
  order.price = 6
  order.ext = manager.LoginInfo.token
  manager:Pay(order, role)
  DebugHelper.Log(Start, "sdk: channel " .. manager.channelType .. ", paid for " .. manager:GetProductID() ..
                         " as level " .. role.roleLevelInt .. " in zone " .. role.zoneIdInt)
  DebugHelper.Log(Start, "sdk: post data " .. QSDKListener.MakePostData({ note = "gold&gems", item = "gold60" }))
  local address = SystemHardInfo.GetClientIP()
  DebugHelper.Log(Start, "sdk: client address " .. (address ~= "" and address or "none"))
end

function SDKManager.Instance()
  if not shown then
    shown = true
    ShowChannelSdk()
  end
  return instance
end

return SDKManager
