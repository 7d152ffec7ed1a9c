-- The script class of the hero's mesh (a CharacterMeshControl without a module name binds
-- "CharacterMeshControlControl"): it logs the bones it is told about and the animation events it gets.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local CharacterMeshControlControl = {}
CharacterMeshControlControl.__index = CharacterMeshControlControl

local function name(object)
  return object and object.name or "none"
end

function CharacterMeshControlControl.new()
  return setmetatable({ events = 0 }, CharacterMeshControlControl)
end

function CharacterMeshControlControl:OnSetBoneObj(hit, weapon, wing)
  DebugHelper.Log(Start, "characters: " .. self.gameObject.name .. " bones hit " .. name(hit) .. ", weapon " ..
                  name(weapon) .. ", wing " .. name(wing))
end

function CharacterMeshControlControl:OnEvent(text)
  self.events = self.events + 1
  DebugHelper.Log(Start, "characters: " .. self.gameObject.name .. " animation event " .. text)
end

return CharacterMeshControlControl
