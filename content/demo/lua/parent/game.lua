-- The script entry module: the host's Game runs StartUp once the Lua host is up, then Update every
-- frame, FixedUpdate every physics step and Exit when the client quits.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local rapidjson = require "rapidjson"
local demo_net = require "demo_net"
local demo_pathtable = require "demo_pathtable"
local demo_debug = require "demo_debug"

local Game = {}

-- Long enough for the demo's own objects to show their lives first.
local quitAfter = 1.0
local frames = 0
local fixedSteps = 0
local quitting = false

function Game.StartUp()
  DebugHelper.Log(Start, "game: StartUp, version " .. ApplicationSettings.Version .. ", " ..
                         ApplicationSettings.gameFps .. " fps")
  local text = rapidjson.encode({ name = "demo", level = 3 })
  local back = rapidjson.decode(text)
  DebugHelper.Log(Start, "game: json round trip gives " .. back.name .. " level " .. back.level)
  -- The demo module answers the way it did when the C++ side called it.
  DebugHelper.Log(Start, "game: demo.Hello answered " .. require("demo").Hello("the game module"))
  -- Content first: what a patch changes is required only once the update check is over.
  require("demo_update").Run()
  require("demo_proto").Run()
  require("demo_pool").Run()
  demo_pathtable.Start()
  require("demo_ui").Start()
  require("demo_lists").Start()
  Once(function()
    DebugHelper.Log(Start, "game: timer fired at frame " .. frames)
  end, 0.3, "timer")
  demo_net.Start()
  -- The world scene, once the start scene's window has shown.
  require("demo_scene").Begin(0.3)
end

function Game.Update()
  frames = frames + 1
  demo_net.Update()
  require("demo_audio").Update()
  if not quitting and Time.time >= quitAfter and demo_net.Done() and require("demo_camera").Done() and
      require("demo_effects").Done() and demo_pathtable.Done() and require("demo_audio").Done() and
      demo_debug.Export() then
    quitting = true
    DebugHelper.Log(Start, "game: " .. frames .. " frames, " .. fixedSteps .. " fixed steps, quitting")
    Application.Quit()
  end
end

function Game.FixedUpdate()
  fixedSteps = fixedSteps + 1
end

function Game.Exit()
  demo_net.Stop()
  DebugHelper.Log(Start, "game: Exit after " .. frames .. " frames")
end

return Game
