-- The demo's talk with the game server: connect to the address in the run's settings ("demo.gameServer"
-- and "demo.gamePort": the data folder's settings.json with the client's --set overrides over it;
-- scripts/demo sets the port dev-server got), send a login frame once connected and log the reply; then
-- log in again over WebSocket ("demo.wsPort") and log that reply too. Without a port in the settings,
-- or without a server, that is logged and the demo goes on. Beside it, the login-server list comes from
-- the update server (demo_serverlist), a NetWEM handler logs the connection event the scripts raise,
-- and the reachability watcher logs the network state it starts from.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local demo_serverlist = require "demo_serverlist"

local LOGIN_REQUEST = 1001
local LOGIN_REPLY = 1002
-- How long the demo waits for the connect and then for the reply, in seconds.
local PATIENCE = 0.5

local demo_net = {}
-- idle, connecting, waiting (the TCP reply), ws-connecting, ws-waiting, done
local state = "idle"
local since = 0
local ip = "127.0.0.1"

local function Log(text)
  DebugHelper.Log(Start, "net: " .. text)
end

-- The port of a setting, or nil and why there is none.
local function ReadPort(setting, what)
  local port = Application.GetSetting(setting)
  if port == nil then return nil, "no " .. what .. " in the settings (" .. setting .. ")" end
  if math.type(port) ~= "integer" or port < 1 or port > 65535 then
    return nil, setting .. " " .. tostring(port) .. " is no port; no " .. what
  end
  return port
end

-- The key both sides start each login from; a real server hands it out at login.
local function SetKey()
  local key = ProtoCompromise.Instance
  key.k1, key.k2, key.k3 = 1, 2, 3
end

local function StartWebSocket()
  local port, none = ReadPort("demo.wsPort", "WebSocket server")
  if not port then
    Log(none)
    state = "done"
    return
  end
  SetKey()
  Log("connecting over WebSocket to " .. ip .. ":" .. port)
  WebSocketConnection.Instance:Connect(ip, port)
  state = "ws-connecting"
  since = Time.time
end

NetMessageMgr = NetMessageMgr or {}
function NetMessageMgr.Process(msgType, payload)
  if msgType == LOGIN_REPLY and state == "waiting" then
    Log("login answered: " .. payload)
    MapServer.Instance:DisConnect()
    StartWebSocket()
  elseif msgType == LOGIN_REPLY and state == "ws-waiting" then
    Log("login answered over WebSocket: " .. payload)
    WebSocketConnection.Instance:Close()
    state = "done"
  else
    Log("message " .. msgType .. " of " .. #payload .. " bytes")
  end
end

function demo_net.Start()
  demo_serverlist.Start()
  NetWorkConnectCheck.Instance.onNetWorkConnectChange:Add(function(code)
    Log("network change " .. code)
  end)
  NetWEM.Instance:AddEvent(NetWorkEventEnum.MapServerConnection_Succeed, function()
    Log("NetWEM: MapServerConnection_Succeed")
  end)
  local server = Application.GetSetting("demo.gameServer")
  if type(server) == "string" and server ~= "" then ip = server end
  local port, none = ReadPort("demo.gamePort", "game server")
  if not port then
    Log(none)
    StartWebSocket()
    return
  end
  SetKey()
  Log("connecting to " .. ip .. ":" .. port)
  NetworkHelper.ConnectGameServer(ip, port)
  state = "connecting"
  since = Time.time
end

function demo_net.Update()
  if state == "connecting" then
    if MapServer.Instance:IsConnected() then
      NetWEM.Instance:OnEvent(NetWorkEventEnum.MapServerConnection_Succeed)
      NetworkHelper.Send("demo", LOGIN_REQUEST)
      Log("login sent")
      state = "waiting"
      since = Time.time
    elseif Time.time - since > PATIENCE then
      Log("no game server answered; going on without it")
      MapServer.Instance:DisConnect()
      StartWebSocket()
    end
  elseif state == "waiting" and Time.time - since > PATIENCE then
    Log("no login reply; going on without it")
    MapServer.Instance:DisConnect()
    StartWebSocket()
  elseif state == "ws-connecting" then
    if WebSocketConnection.Instance:IsConnected() then
      WebSocketConnection.Instance:Send("demo", LOGIN_REQUEST)
      Log("login sent over WebSocket")
      state = "ws-waiting"
      since = Time.time
    elseif Time.time - since > PATIENCE then
      Log("no WebSocket server answered; going on without it")
      WebSocketConnection.Instance:Close()
      state = "done"
    end
  elseif state == "ws-waiting" and Time.time - since > PATIENCE then
    Log("no login reply over WebSocket; going on without it")
    WebSocketConnection.Instance:Close()
    state = "done"
  end
end

function demo_net.Done()
  return state == "done" and demo_serverlist.Done()
end

function demo_net.Stop()
  MapServer.Instance:DisConnect()
  WebSocketConnection.Instance:Close()
end

return demo_net
