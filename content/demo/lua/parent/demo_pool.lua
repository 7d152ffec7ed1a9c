-- The script object pool: an object template spawned with a script class bound to it, freed into its
-- pool (parked, inactive, under the pool's "Set" object) and spawned again, which reuses it.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_pool = {}

local function Log(text)
  DebugHelper.Log(Start, "pool: " .. text)
end

function demo_pool.Run()
  local pools = Common.Pool.Lua.PoolManager.Instance
  local item = pools:Spawn("UI/PoolItem", "demo_pooled")
  if item == nil then
    DebugHelper.LogError(Start, "pool: nothing spawned")
    return
  end
  Log("spawned " .. item.gameObject.name .. " bound to " .. item.m_scriptName .. ", loaded: " ..
      tostring(item.Module.loaded))
  pools:Free("UI/PoolItem", item)
  Log("freed, parked under " .. item.transform.parent.gameObject.name .. ", active: " ..
      tostring(item.gameObject.activeSelf))
  local again = pools:Spawn("UI/PoolItem", "demo_pooled")
  Log("spawned again: the same item " .. tostring(rawequal(again, item)) .. ", active: " ..
      tostring(again.gameObject.activeSelf))
end

return demo_pool
