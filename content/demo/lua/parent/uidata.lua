-- The UI's script singleton: every accepted widget click reaches its click hook first.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local UIData = {}
local instance = {}

function instance.SetClickCallBack(self, go) DebugHelper.Log(Start, "ui: click hook for " .. (go and go.name or "a button that is gone")) end

function UIData.Instance() return instance end

return UIData
