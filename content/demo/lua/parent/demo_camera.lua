-- The demo's world camera: the main camera of the world scene follows a runner across the square, then
-- the scripts switch it to the far preset, shake it, move it with an ease and play a bullet-time show
-- around the runner and a rival, logging the distance, the field of view and how often the cameras
-- told the characters' heads to follow ("CharacterManager"."UpdateAllHead").
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local CharacterManager = require "CharacterManager"

local demo_camera = {}

local expected = false
local finished = false

local function log(text)
  DebugHelper.Log(Start, "camera: " .. text)
end

local function heads()
  return CharacterManager.Instance().calls
end

-- Runs `fn` once `seconds` of real time from now: the show slows the game's time, not the demo's.
local function after(seconds, fn, name)
  Once(fn, seconds, name, true)
end

-- Called before the world scene is asked for: the client does not quit before the camera has shown
-- itself.
function demo_camera.Expect()
  expected = true
end

function demo_camera.Done()
  return not expected or finished
end

function demo_camera.OnWorldSceneLoaded()
  local cameraObject = GameObject.Find("Main Camera")
  local camera = cameraObject:GetComponent("Camera")
  local follow = cameraObject:GetComponent("CameraFollow")
  local show = cameraObject:GetComponent("CameraBulletTime")
  local runner = GameObject.Find("Runner").transform
  local rival = GameObject.Find("Rival").transform
  local function distance()
    return (cameraObject.transform.position - runner.position).magnitude
  end

  follow:SetTag(runner)
  -- The runner crosses the square in eight steps; the camera follows every one of them.
  TimeTaskManager.Instance:AddTask(function()
    runner.position = runner.position + Vector3(0.5, 0, 0)
  end, 0.4, 0.05, "runner", true)

  after(0.5, function()
    log(string.format("following the runner from %.1f away; UpdateAllHead called %d times", distance(), heads()))
    follow:SwitchConfig(CameraDistance.Far)
  end, "far preset")
  after(0.9, function()
    log(string.format("far preset: %.1f away, field of view %.0f", distance(), camera.fieldOfView))
    follow:ShakeStart(300, 20)
  end, "shake")
  after(1.3, function()
    log("shaken for 0.3 s; moving the camera over the square")
    follow:MoveCamera(Ease.Linear, Vector3(4, 12, -6), Vector3(50, 0, 0), 40, 0.3)
  end, "move")
  after(1.7, function()
    local p = cameraObject.transform.position
    log(string.format("moved to (%.0f, %.0f, %.0f), field of view %.0f", p.x, p.y, p.z, camera.fieldOfView))
    follow:ResetMoveCamera()
    camera.fieldOfView = 60
  end, "move back")
  after(1.8, function()
    show:StartPlayBulletTimeShow(runner, rival, 0.3, 0.4, 0.7, 999, 10, 0.5, 2, 1)
  end, "bullet time")
  after(2.0, function()
    log(string.format("bullet time: time scale %.1f, field of view %.1f", Time.timeScale, camera.fieldOfView))
  end, "in the show")
  after(3.0, function()
    log(string.format("after the show the view is back to %.0f at time scale %.0f, following from %.1f away",
                      camera.fieldOfView, Time.timeScale, distance()))
    log(string.format("UpdateAllHead called %d times", heads()))
    finished = true
  end, "show over")
end

return demo_camera
