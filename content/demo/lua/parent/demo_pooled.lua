-- The script class of the demo's pooled object: each pooled item gets a PoolSpawBase bound to a new
-- instance of it.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local DemoPooled = {}
DemoPooled.__index = DemoPooled

function DemoPooled.new()
  return setmetatable({}, DemoPooled)
end

function DemoPooled:Awake(go)
  DebugHelper.Log(Start, "pooled: Awake on " .. go.name)
end

function DemoPooled:OnLoad(go)
  self.loaded = true
  DebugHelper.Log(Start, "pooled: OnLoad on " .. go.name)
end

return DemoPooled
