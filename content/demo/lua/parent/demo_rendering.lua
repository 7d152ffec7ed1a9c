-- The demo's rendering helpers in the world scene: the scene buffer SetRes made (its reduction and
-- size), the quad GetRes placed in front of the main camera, the water's reflection camera kept for the
-- main camera, and the city hall the Rotator turns.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_rendering = {}

local function log(text)
  DebugHelper.Log(Start, "rendering: " .. text)
end

function demo_rendering.OnWorldSceneLoaded()
  TimeTaskManager.Instance:AddTask(function()
    local buffer = SetRes.SceneBuffer
    log(string.format("pixelScale %d, scene buffer %d x %d", SetRes.pixelScale, buffer.width, buffer.height))
    local quad = GameObject.Find("Main Camera/Buffer Quad")
    log("the buffer quad is placed: " .. tostring(quad:GetComponent("GetRes").resSet))
    local water = GameObject.Find("Water"):GetComponent("MirrorReflection")
    local camera = Camera.main
    local name = "Mirror Refl Camera id" .. water:GetInstanceID() .. " for " .. camera:GetInstanceID()
    local reflection = GameObject.Find(name)
    log("the mirror renders through its camera for the main camera: " .. tostring(reflection ~= nil))
    local yaw = GameObject.Find("CityHall").transform.eulerAngles.y
    log("the city hall has turned: " .. tostring(yaw > 0))
  end, 1, "rendering check")
end

return demo_rendering
