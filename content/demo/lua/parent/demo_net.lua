-- The demo's talk with the game server: connect to the address in the run's settings ("demo.gameServer"
-- and "demo.gamePort": the data folder's settings.json with the client's --set overrides over it;
-- scripts/demo sets the port dev-server got), send a login frame once connected and log the reply.
-- Without a port in the settings, or without a server, that is logged and the demo goes on. Beside it,
-- the login-server list comes from the update server (demo_serverlist).
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local demo_serverlist = require "demo_serverlist"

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

-- The server's address and port, or nil, nil and why there is none.
local function ReadAddress()
  local port = Application.GetSetting("demo.gamePort")
  if port == nil then return nil, nil, "no game server in the settings (demo.gamePort)" end
  if math.type(port) ~= "integer" or port < 1 or port > 65535 then
    return nil, nil, "demo.gamePort " .. tostring(port) .. " is no port; no game server"
  end
  local ip = Application.GetSetting("demo.gameServer")
  if type(ip) ~= "string" or ip == "" then ip = "127.0.0.1" end
  return ip, port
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
  demo_serverlist.Start()
  local ip, port, none = ReadAddress()
  if not ip then
    Log(none)
    state = "done"
    return
  end
  -- The key both sides start from; a real server hands it out at login.
  local key = ProtoCompromise.Instance
  key.k1, key.k2, key.k3 = 1, 2, 3
  Log("connecting to " .. ip .. ":" .. port)
  NetworkHelper.ConnectGameServer(ip, port)
  state = "connecting"
  since = Time.time
end

function demo_net.Update()
  if state == "connecting" then
    if MapServer.Instance:IsConnected() then
      NetworkHelper.Send("demo", LOGIN_REQUEST)
      Log("login sent")
      state = "waiting"
      since = Time.time
    elseif Time.time - since > PATIENCE then
      Log("no game server answered; going on without it")
      MapServer.Instance:DisConnect()
      state = "done"
    end
  elseif state == "waiting" and Time.time - since > PATIENCE then
    Log("no login reply; going on without it")
    state = "done"
  end
end

function demo_net.Done()
  return state == "done" and demo_serverlist.Done()
end

function demo_net.Stop()
  MapServer.Instance:DisConnect()
end

return demo_net
