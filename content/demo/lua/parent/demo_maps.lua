-- The demo's map queries: once the world scene has loaded, read the map list and every map file,
-- make the scene's map current and ask it about its NPCs, a portal and the safe area.
local Once = require("demo_once")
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
  demo_maps.QueryWorld()
end

-- The square's navigation mesh (an L round the city hall's block), its colliders and the clock.
function demo_maps.QueryWorld()
  local stopped, x, y, z, nx, ny, nz = LuaCallBridge.NavMeshRayCast(Vector3(0, 0, 0), Vector3(20, 0, 25), NavMesh.AllAreas)
  log(string.format("walk from (0, 0, 0) to (20, 0, 25) stopped: %s at (%g, %g, %g) facing (%g, %g, %g)",
                    tostring(stopped), x, y, z, nx, ny, nz))
  local sample = Helpers.SamplePosition(Vector3(35, 0, 0), 10, NavMesh.AllAreas)
  log("nearest mesh point to (35, 0, 0): " .. point(sample.position))

  local path = NavMeshPath()
  NavMesh.CalculatePath(Vector3(0, 0, 0), Vector3(20, 0, 25), NavMesh.AllAreas, path)
  local corners = {}
  for i = 0, #path.corners - 1 do
    corners[#corners + 1] = string.format("(%g, %g, %g)", LuaCallBridge.GetNavPathCornerByIndex(path, i))
  end
  log("path corners " .. table.concat(corners, " "))

  local agent = GameObject.Find("Walker"):GetComponent("NavMeshAgent")
  agent:SetDestination(Vector3(20, 0, 25))
  for _, seconds in ipairs({ 0.25, 0.5 }) do
    Once(function()
      log(string.format("walker after %gs heads on from (%.1f, %.1f, %.1f)", seconds, LuaCallBridge.GetAgentNextPos(agent)))
    end, seconds, "walker " .. seconds)
  end

  local camera = Camera.main
  local crate = GameObject.Find("Crate").transform
  local hit = Helpers.Raycast(camera:ScreenPointToRay(camera:WorldToScreenPoint(crate.position)), 500, -1)
  log("a tap on the crate's screen point hits " .. (hit.collider and hit.collider.gameObject.name or "nothing"))

  log("AddMilliseconds(0): " .. table.concat({ LuaSystemInfo.AddMilliseconds(0) }, " "))

  Helpers.ShowDeadSceneEffect(true)
  log("dead-scene effect on: " .. tostring(Helpers.colorCur.enabled) .. ", saturation " .. Helpers.colorCur.saturation)
  Helpers.ShowDeadSceneEffect(false)
  log("dead-scene effect off: " .. tostring(not Helpers.colorCur.enabled))
end

return demo_maps
