-- The skills' script singleton: a projectile effect that arrives calls SetCanShow on it with the
-- caster, the skill's time stamp and the skill. The demo logs what it was handed.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local SkillUseCheckManager = {}
local instance = { shown = 0 }

function instance.SetCanShow(self, casterID, skillTime, skillID)
  self.shown = self.shown + 1
  DebugHelper.Log(Start, string.format("effects: SetCanShow(%s, %s %d, %s %d, %d)",
                                       rawequal(self, instance) and "the singleton" or tostring(self),
                                       math.type(casterID), casterID, math.type(skillTime), skillTime, skillID))
end

function SkillUseCheckManager.Instance() return instance end

return SkillUseCheckManager
