-- The login window's view: told of its moments by the UI manager; its button logs the clicks that
-- got through the click lock.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local UILogin = {}

function UILogin.OnLoad(self, go)
  DebugHelper.Log(Start, "ui: " .. go.name .. " OnLoad")
  local button = go.transform:Find("LoginButton").gameObject
  Helpers.SetPreListenerEvent(button, function(g) DebugHelper.Log(Start, "ui: pre-click " .. g.name) end, true)
  Helpers.SetListenerEvent(button, function(g) DebugHelper.Log(Start, "ui: click " .. g.name) end, true)
end

function UILogin.OnShow(self, go) DebugHelper.Log(Start, "ui: " .. go.name .. " OnShow") end
function UILogin.OnClose(self, go) DebugHelper.Log(Start, "ui: " .. go.name .. " OnClose") end
function UILogin.OnVisible(self) DebugHelper.Log(Start, "ui: " .. self.gameObject.name .. " OnVisible") end
function UILogin.OnInVisible(self) DebugHelper.Log(Start, "ui: " .. self.gameObject.name .. " OnInVisible") end

return UILogin
