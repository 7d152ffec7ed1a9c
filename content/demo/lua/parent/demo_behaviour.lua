-- A module-style script behaviour: the object "ScriptedObject" of the start scene carries a
-- LuaBehaviourBase bound to this module, which runs once per object and hands back its table.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local behaviour = {}
local updates = 0

local function Log(text)
  DebugHelper.Log(Start, "behaviour: " .. text)
end

function behaviour.Awake(self, go)
  Log("Awake on " .. go.name .. ", transform given: " .. tostring(self.transform ~= nil))
end

function behaviour.OnEnable(self, go)
  Log("OnEnable")
end

function behaviour.Start(self, go)
  Log("Start at frame " .. Time.frameCount)
end

function behaviour.Update(self, go)
  updates = updates + 1
  if updates == 1 then Log("first Update at frame " .. Time.frameCount) end
  -- A few frames in, the object ends itself; the engine destroys it at the end of the frame.
  if updates == 10 then
    Log("Update " .. updates .. ": destroying " .. go.name)
    GameObject.Destroy(go)
  end
end

function behaviour.OnDisable(self, go)
  Log("OnDisable")
end

function behaviour.OnDestroy(self, go)
  Log("OnDestroy after " .. updates .. " updates")
end

return behaviour
