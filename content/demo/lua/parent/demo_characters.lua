-- The demo's characters and monsters in the world scene: the scene's lighting set-up and colours, the
-- hero's bone list and an animation event reaching its mesh script, and the monsters baked into one
-- combined skinned mesh by MonsterManager, whose parts start hidden until shown.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_characters = {}

local function log(text)
  DebugHelper.Log(Start, "characters: " .. text)
end

local function colour(c)
  return string.format("(%.3f, %.3f, %.3f)", c.r, c.g, c.b)
end

local function LogScene()
  local colours = SceneColorInstance.instance
  local lighting = GameObject.Find("Lighting"):GetComponent("LightingControl")
  log("scene colour " .. (colours and colour(colours.m_baseColor) or "none") .. ", frame rate " ..
      Application.targetFrameRate .. " after the lighting set-up, sky box faces " .. lighting.SkyBoxMap.width)
end

local function LogHero()
  local hero = GameObject.Find("Hero")
  local bones = hero:GetComponent("CharacterBones").Bones
  local names = {}
  for i = 1, #bones do names[#names + 1] = bones[i].name end
  log("Hero has " .. #bones .. " bones: " .. table.concat(names, ", "))
  local receiver = hero:GetComponent("CharacterEvent")
  receiver:SetOnEvent(function(text) log("Hero's event receiver heard " .. text) end)
  -- What a clip's animation event calls on the components of the animated object.
  hero:GetComponent("CharacterMeshControl"):OnEvent("footstep")
  receiver:OnEvent("footstep")
end

local function BakeMonsters()
  local monsters = MonsterManager.Instance
  local all = GameObject.Find("Monsters").transform
  local found = {}
  for i = 0, all.childCount - 1 do
    local child = all:GetChild(i).gameObject
    if child.name == "Monster" then
      monsters:AddMonsterObj(child)
      found[#found + 1] = child
    end
  end
  local overflow = monsters:AddSkinRender(2, "Monster")
  log("baked " .. #found .. " monsters; " .. (overflow and (#overflow .. " did not fit") or "none could be baked"))
  local controller = SkinnedMeshController.SkinnedMeshController.Instance
  local group = controller.m_CombinedMeshGroups[2][1]
  local shown = 0
  for _, monster in ipairs(found) do
    if controller:ShowMeshSkin(2, monster) then shown = shown + 1 end
  end
  log("combined mesh " .. group.objName .. " holds " .. group.meshCombiner.vertexCount .. " vertices; " .. shown ..
      " parts shown")
end

function demo_characters.OnWorldSceneLoaded()
  -- The lighting set-up runs on the scene's first frame.
  Once(LogScene, 0.05, "lighting check")
  LogHero()
  BakeMonsters()
end

return demo_characters
