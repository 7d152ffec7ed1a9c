-- The demo's talk with the game server: connect to the address in the run's settings ("demo.gameServer"
-- and "demo.gamePort", served by dev-server), send a login frame once connected and log the reply.
-- Without a server the failed connect is logged and the demo goes on.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local rapidjson = require "rapidjson"

local LOGIN_REQUEST = 1001
local LOGIN_REPLY = 1002
-- How long the demo waits for the connect and then for the reply, in seconds.
local PATIENCE = 0.5

local demo_net = {}
local state = "idle"
local since = 0

local function Log(text)
  DebugHelper.Log(Start, "net: " .. text)
end

local function ReadAddress()
  local file = io.open(Application.dataPath .. "/settings.json", "rb")
  if not file then return nil end
  local settings = rapidjson.decode(file:read("a"))
  file:close()
  local demo = settings and settings.demo
  if not demo or not demo.gamePort then return nil end
  return demo.gameServer or "127.0.0.1", demo.gamePort
end

NetMessageMgr = NetMessageMgr or {}
function NetMessageMgr.Process(msgType, payload)
  if msgType == LOGIN_REPLY then
    Log("login answered: " .. payload)
    state = "done"
  else
    Log("message " .. msgType .. " of " .. #payload .. " bytes")
  end
end

function demo_net.Start()
  local ip, port = ReadAddress()
  if not ip then
    Log("no game server in the settings")
    state = "done"
    return
  end
  -- The key both sides start from; a real server hands it out at login.
  local key = ProtoCompromise.Instance()
  key.k1, key.k2, key.k3 = 1, 2, 3
  Log("connecting to " .. ip .. ":" .. port)
  NetworkHelper.ConnectGameServer(ip, port)
  state = "connecting"
  since = Time.time
end

function demo_net.Update()
  if state == "connecting" then
    if MapServer.Instance():IsConnected() then
      NetworkHelper.Send("demo", LOGIN_REQUEST)
      Log("login sent")
      state = "waiting"
      since = Time.time
    elseif Time.time - since > PATIENCE then
      Log("no game server answered; going on without it")
      MapServer.Instance():DisConnect()
      state = "done"
    end
  elseif state == "waiting" and Time.time - since > PATIENCE then
    Log("no login reply; going on without it")
    state = "done"
  end
end

function demo_net.Done()
  return state == "done"
end

function demo_net.Stop()
  MapServer.Instance():DisConnect()
end

return demo_net
