-- The demo's rendering helpers in the world scene: the scene buffer SetRes made (its reduction and
-- size), the quad GetRes placed in front of the main camera, the water's reflection camera kept for the
-- main camera (hidden: GameObject.Find does not see it) and its texture, and the city hall the Rotator
-- turns.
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
    local reflection = water:ReflectionCameraFor(camera)
    local texture = reflection and reflection.targetTexture
    log("the mirror renders through its camera for the main camera: " .. tostring(reflection ~= nil) ..
      (texture and string.format(", into %d x %d", texture.width, texture.height) or ""))
    log("the reflection camera is found by name: " .. tostring(reflection ~= nil and GameObject.Find(reflection.name) ~= nil))
    local yaw = GameObject.Find("CityHall").transform.eulerAngles.y
    log("the city hall has turned: " .. tostring(yaw > 0))
  end, 1, "rendering check")
end

return demo_rendering
