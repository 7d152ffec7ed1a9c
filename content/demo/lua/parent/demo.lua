-- The demo's first script module: called by the client once its Lua host is up.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local rapidjson = require "rapidjson"

local demo = {}

function demo.Hello(who)
  local answer = rapidjson.decode('{"greeting": "hello", "frames": 3}')
  DebugHelper.Log(Start, "lua: " .. answer.greeting .. " from " .. who .. ", frame " .. Time.frameCount ..
                         ", content version " .. ApplicationSettings.Version)
  -- A device fact from the Java side (the desktop's stand-in off a phone).
  local tools = AndroidTools.Instance
  DebugHelper.Log(Start, "lua: device " .. tools:GetDeviceModel() .. ", Android " .. tools:GetDeviceAndroidVersion() ..
                         ", battery " .. tools:GetBatteryPerent() .. "%")
  return answer.frames
end

return demo
