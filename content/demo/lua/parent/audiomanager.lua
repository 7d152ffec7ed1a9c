-- The audio singleton as far as the demo needs it: the button sound of every accepted click, played
-- through the audio manager.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local AudioManager = {}
local instance = {}

function instance.PlayButtonSound(self, go)
  DebugHelper.Log(Start, "ui: button sound for " .. (go and go.name or "a button that is gone"))
  if go then require("demo_audio").Click(go) end
end

function AudioManager.Instance() return instance end

return AudioManager
