-- The demo's login-server list: fetched from the update server of this run ("demo.updateUrl" of the
-- run's settings; scripts/demo points it at dev-server) through WebRequestMgr, read into the server-list
-- records and logged. Without an address, or without an answer, that is logged and the demo goes on.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

-- Seconds the request may take.
local PATIENCE = 5

local demo_serverlist = {}
local done = false

local function Finish(text)
  -- A time-out that is also a network error reports twice; the first word stands.
  if done then return end
  done = true
  DebugHelper.Log(Start, "net: server list: " .. text)
end

local function Describe(list)
  local groups = list.Groups
  if #groups == 0 then return "no groups" end
  local first = groups[1]
  local text = #groups .. " groups, first " .. first.Name
  local servers = first.Servers
  if #servers > 0 then
    local ip, port = servers[1]:SpitUrl()
    text = text .. " (" .. servers[1].Info .. " at " .. ip .. ":" .. port .. ")"
  end
  return text
end

function demo_serverlist.Start()
  local base = Application.GetSetting("demo.updateUrl")
  if type(base) ~= "string" or base == "" then
    Finish("no update server in the settings (demo.updateUrl)")
    return
  end
  local data = WebRequestData(base .. "/serverlist",
    function(response)
      local ok, list = pcall(ServerListResponse.FromJson, response.ResponseTxt)
      Finish(ok and Describe(list) or ("unreadable: " .. list))
    end,
    function(response) Finish("failed: " .. response.error) end,
    function(response) Finish("failed with HTTP " .. response.responseCode) end,
    function() Finish("no answer within " .. PATIENCE .. " s") end)
  data.timeout = PATIENCE
  CoroutineHelper.Instance:StartCoroutine(WebRequestMgr.WebRequestGet(data))
end

function demo_serverlist.Done()
  return done
end

return demo_serverlist
