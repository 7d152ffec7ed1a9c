-- The demo's rendering helpers in the world scene: the scene buffer SetRes made (its reduction and
-- size), the quad GetRes placed in front of the main camera, the water's reflection camera kept for the
-- main camera (hidden: GameObject.Find does not see it) and its texture, and the city hall the Rotator
-- turns. The water's shader declares its properties' kinds, which the scripts read through the shader
-- utility's methods they put in.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_rendering = {}

local function log(text)
  DebugHelper.Log(Start, "rendering: " .. text)
end

local kinds = { [0] = "colour", "vector", "float", "range", "texture" }

-- A device lacks the editor's shader utility: these read the shader's own declarations instead.
local function fill_shader_utility()
  local methods = ShaderPropertyInterface.methods
  methods.GetPropertyCount = function(shader) return shader:GetPropertyCount() end
  methods.GetPropertyType = function(shader, index) return shader:GetPropertyType(index) end
  methods.GetPropertyName = function(shader, index) return shader:GetPropertyName(index) end
end

local function log_water_material()
  local material = GameObject.Find("Water"):GetComponent("MeshRenderer").sharedMaterial
  local S = ShaderPropertyInterface
  local tint = S.GetProperty(material, 0)
  local textures = S.GetTextures(material)
  log(string.format("the water's shader %s has %d properties, %s a %s of blue %.1f, %s a %s %d wide",
    material.shader.name, S.GetPropertyCount(material), S.GetPropertyName(material, 0),
    kinds[S.GetPropertyType(material, 0)], tint.b, S.GetPropertyName(material, 2),
    kinds[S.GetPropertyType(material, 2)], textures[1].width))
end

function demo_rendering.OnWorldSceneLoaded()
  -- Kept while the scene runs: materials find their shader among the loaded ones.
  demo_rendering.waterShader = ResourceManager.LoadAsset("Shaders/MirrorWater", nil)
  fill_shader_utility()
  Once(function()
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
    log_water_material()
  end, 1, "rendering check")
end

return demo_rendering
