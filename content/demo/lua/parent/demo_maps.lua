-- The demo's map queries: once the world scene has loaded, read the map list and every map file,
-- make the scene's map current and ask it about its NPCs, a portal and the safe area.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_maps = {}

local function log(text)
  DebugHelper.Log(Start, "maps: " .. text)
end

local function point(v)
  return string.format("(%g, %g, %g)", v.x, v.y, v.z)
end

-- The map id whose scene is `sceneName`, or nil.
local function MapOfScene(group, sceneName)
  for _, id in ipairs(group:GetSceneMapList()) do
    if group:Get(math.tointeger(tonumber(id)) or -1) == sceneName then return id end
  end
end

function demo_maps.OnWorldSceneLoaded(sceneName)
  local group = LoadSceneGroup.Instance
  group:LoadFile("Xml/SceneGroup")
  local data = XmlConfigMapData.Instance
  data:InitAllXmlConfigMap()
  local mapId = MapOfScene(group, sceneName)
  if not mapId then
    log("no map shows the scene " .. tostring(sceneName))
    return
  end
  data:SetMapXml(mapId)
  local map = data.curMapConfig
  log("scene " .. sceneName .. " is map " .. mapId)

  local npcs = map:Get(NpcXmlConfig):GetDataList(0)
  log(#npcs .. " NPCs")
  for _, npc in ipairs(npcs) do
    log("  NPC " .. npc.id .. " of country " .. npc.country .. " stands at " .. point(npc.position))
  end

  local portals = map:Get("PortalXmlConfig")
  local portal = portals:GetPortal(41, 0, 1)
  if portal then
    local x, y, z = portal:GetPos()
    log(string.format("portal %d at (%g, %g, %g) holds (41, 0, 1); it sends players to %s", portal.id, x, y, z,
                      point(portal.bornPosition)))
  end
  log("a portal at (0, 0, 0): " .. tostring(portals:GetPortal(0, 0, 0) ~= nil))

  for _, spot in ipairs({ Vector3(10, 0, 10), Vector3(10, 5, 20), Vector3(25, 0, 10) }) do
    log("safe area holds " .. point(spot) .. ": " .. tostring(data:IsInSafeAreaXml(spot)))
  end
  log("grass area at (-25, -25): " .. map:Get("GrassAreaXmlConfig"):GetGrassId(Vector2(-25, -25)))
end

return demo_maps
