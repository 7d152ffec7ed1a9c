// The tweening library's types as the scripts reach them: the list that names them, read once at
// registration, and their members working from Lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tween.h"
#include "framework/entry/Exports.h"
#include "framework/scripting/LuaCustomExport.h"
#include "support/ExportsFixture.h"

namespace {

class TweenLuaTest : public test::ExportsFixture<> {
 protected:
  // The base set-up runs first, and the tween manager is started on top of it before any test runs
  // a script.
  void SetUp() override {
    ExportsFixture::SetUp();
    engine::TweenManager::Init();
  }
};

// Spot checks at positions 1, 11, 12, 17 and 24 pin the order, and the length pins the count.
TEST_F(TweenLuaTest, TheListNamesTheTwentyFourTypesInOrderAndEachIsExported) {
  EXPECT_EQ(
      Run("local list = LuaCustomExport.tween_lua_call_cs_list "
          "return #list .. ' ' .. list[1] .. ' ' .. list[11] .. ' ' .. list[12] .. ' ' .. list[17] .. ' ' .. list[24]"),
      "24 AutoPlay UpdateType TweenManager Sequence TweenShortcuts");
  // Collects the names that have no global, so a failure prints which types are absent and not
  // just that some are.
  EXPECT_EQ(Run("local missing = {} for _, name in ipairs(LuaCustomExport.tween_lua_call_cs_list) do "
                "if _G[name] == nil then missing[#missing + 1] = name end end return table.concat(missing, ',')"),
            "");
  EXPECT_EQ(Run("return LoopType.Yoyo .. ' ' .. RotateMode.Fast .. ' ' .. AxisConstraint.Z .. ' ' .. UpdateType.Late"),
            "1 0 8 1");
}

TEST_F(TweenLuaTest, TheListIsReadAtRegistrationOnly) {
  // The list is static and outlives this test, so it is put back after each change.
  const std::vector<std::string> saved = LuaCustomExport::tween_lua_call_cs_list;
  LuaCustomExport::tween_lua_call_cs_list = {"LoopType", "Wobble"};
  {
    // A second environment registers from the shortened list: LoopType is there, PathMode is not,
    // and the unknown name is logged while registration carries on.
    engine::lua::LuaEnv other;
    RegisterAllExports(other);
    EXPECT_EQ(test::RunSnippet(other, "return tostring(LoopType ~= nil) .. ' ' .. tostring(PathMode == nil)"),
              "true true");
  }
  LuaCustomExport::tween_lua_call_cs_list = saved;
  EXPECT_TRUE(log().Contains("tween_lua_call_cs_list: no tween type is named \"Wobble\""));
  // A script's change stays in the list and changes nothing else.
  EXPECT_EQ(Run("LuaCustomExport.tween_lua_call_cs_list = {'x'} return #LuaCustomExport.tween_lua_call_cs_list"), "1");
  LuaCustomExport::tween_lua_call_cs_list = saved;
}

// Frames of 0.25 s: after the first the looping value reaches 1. At 0.5 s the move ends at x = 4
// and its callback runs, then the value, created later, is back at 0. The third frame adds
// nothing.
TEST_F(TweenLuaTest, ScriptsLoopSequenceAndShortcutTweens) {
  engine::GameObject::Create("mover");
  Run("mover = GameObject.Find('mover').transform values = {} "
      "local s = TweenManager.Sequence() "
      "s:Append(TweenShortcuts.DOMove(mover, Vector3(4, 0, 0), 0.5):SetEase(Ease.Linear)) "
      " :AppendCallback(function() values[#values + 1] = 'moved' end) "
      "TweenVirtual.Float(0, 1, 0.25, function(v) values[#values + 1] = v end):SetLoops(2, LoopType.Yoyo) "
      "ease = EaseFactory.FromCurve(AnimationCurve.Linear(0, 0, 1, 1))");
  player().RunFrames(3, 0.25f);
  EXPECT_EQ(Run("local x, y, z = LuaTransform.GetPos(mover) return x .. ' ' .. table.concat(values, ' ')"),
            "4.0 1.0 moved 0.0");
  EXPECT_EQ(Run("return ease(0.25, 1)"), "0.25");
  // The earlier tweens have finished, so the delayed call alone makes both counts 1.
  EXPECT_EQ(Run("local t = TweenVirtual.DelayedCall(1, function() end) TweenManager.Pause(nil) "
                "return TweenManager.PauseAll() .. ' ' .. TweenManager.PlayAll()"),
            "1 1");
}

}  // namespace
