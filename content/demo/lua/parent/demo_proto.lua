-- A protocol-buffer round trip: the packer compiled content/demo/proto into one descriptor set beside
-- the bundles, which the pb module loads before it encodes and decodes.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local pb = require "pb"

local demo_proto = {}

function demo_proto.Run()
  local schemas = Helpers.ReadTextFromStreamingAssets(AssetBundlePath.PlatformName .. "/proto.pb")
  local loaded, problem = pb.load(schemas)
  if not loaded then
    DebugHelper.LogError(Start, "proto: the schemas did not load: " .. tostring(problem))
    return
  end
  local bytes = pb.encode("demo.Hero", {
    name = "Aria", level = 12, gold = 9007199254740993,
    skills = { { id = 7, name = "Blink" }, { id = 9, name = "Frost" } },
  })
  local hero = pb.decode("demo.Hero", bytes)
  DebugHelper.Log(Start, string.format("proto: %d bytes decode to %s, level %d, gold %d, skills %s (%d) and %s (%d)",
                                       #bytes, hero.name, hero.level, hero.gold, hero.skills[1].name,
                                       hero.skills[1].id, hero.skills[2].name, hero.skills[2].id))
end

return demo_proto
