-- The script side of the game-server connection: the host asks its singleton to reconnect when the
-- connection breaks. The demo only says so.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local NetworkHelper = {}
local instance = {}

function instance.DoReconnect(self)
  DebugHelper.Log(Start, "net: the game server connection broke")
end

function NetworkHelper.Instance()
  return instance
end

return NetworkHelper
