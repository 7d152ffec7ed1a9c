-- The SDK side of the demo: the host's SDK listener hands every result to the singleton's
-- OnGetEngineMessage; the headless client has no SDK, so nothing arrives, but the binding holds.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local SDKManager = {}
local instance = {}

function instance.OnGetEngineMessage(...)
  DebugHelper.Log(Start, "sdk: message " .. tostring(select(select("#", ...), ...)))
end

function SDKManager.Instance()
  return instance
end

return SDKManager
