-- The demo's world scene: once the start-up has shown its window, the scene loader opens the scene's
-- bundle and loads it in place of the start scene; then the map queries run, the gate's trigger
-- sends the traveller who stands in it to the far side of the map, and the world camera shows itself.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_scene = {}

local worldScene = "City"

local function log(text)
  DebugHelper.Log(Start, "scene: " .. text)
end

local function point(v)
  return string.format("(%g, %g, %g)", v.x, v.y, v.z)
end

local function OnWorldSceneLoaded()
  local loader = Scene.SceneLoader.Instance
  log(loader.currentScene .. " is in; its bundle parent/scenes/city is open: " ..
      tostring(AssetBundleManager.Instance:bundleLoaded("parent/scenes/city")))
  require("demo_maps").OnWorldSceneLoaded(worldScene)
  require("demo_camera").OnWorldSceneLoaded()
  require("demo_characters").OnWorldSceneLoaded()
  require("demo_effects").OnWorldSceneLoaded()
  require("demo_rendering").OnWorldSceneLoaded()

  local traveller = GameObject.Find("Portal/Traveller")
  log("the traveller stands in the gate at " .. point(traveller.transform.position))
  Once(function()
    log("after the gate's trigger the traveller stands at " .. point(traveller.transform.position))
  end, 0.1, "teleport check")
end

-- Loads the world scene `delay` seconds from now.
function demo_scene.Begin(delay)
  require("demo_camera").Expect()
  require("demo_effects").Expect()
  Once(function()
    log("loading " .. worldScene .. " from its bundle")
    Scene.SceneLoader.Instance:LoadScene(worldScene, OnWorldSceneLoaded)
  end, delay, "world scene")
end

return demo_scene
