-- The notice window's view, opened over the login window.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local UINotice = {}

function UINotice.OnLoad(self, go) DebugHelper.Log(Start, "ui: " .. go.name .. " OnLoad") end
function UINotice.OnShow(self, go) DebugHelper.Log(Start, "ui: " .. go.name .. " OnShow") end
function UINotice.OnClose(self, go) DebugHelper.Log(Start, "ui: " .. go.name .. " OnClose") end
function UINotice.OnVisible(self) DebugHelper.Log(Start, "ui: " .. self.gameObject.name .. " OnVisible") end
function UINotice.OnInVisible(self) DebugHelper.Log(Start, "ui: " .. self.gameObject.name .. " OnInVisible") end

return UINotice
