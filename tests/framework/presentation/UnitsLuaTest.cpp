// The scripts' face of the game units doing real work: a unit made and loaded by a script, a request of
// a script's own unit whose create step the script runs, and the pool of monster models. Every chunk
// leaves the Lua stack as it found it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/resources/ResourceSystem.h"
#include "support/ExportsFixture.h"

namespace {

class UnitsLuaTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    dataFolder().Write("Resources/Units/Crystal.prefab", R"({"name": "Crystal"})");
    dataFolder().Write("Resources/ResourcePathList.xml",
                       "<root><e head=\"crystal\" value=\"Units/Crystal\" type=\"1\"/></root>");
    ASSERT_TRUE(GameCommon::ResLoader::ResourceSystem::Init(nullptr));
  }
};

TEST_F(UnitsLuaTest, AScriptsUnitLoadsItsMeshByHead) {
  Run("unit = GameCommon.GameUnitCreater.CreateGameUnit('MonsterModelPos') "
      "unit:InitResource('crystal', function(ok, go) "
      "  told = tostring(ok) .. ' ' .. go.name .. ' ' .. tostring(go.transform.parent == unit.m_transform) end)");
  player().RunFrames(3, 0.02f);
  EXPECT_EQ(Run("return told"), "true Crystal(Clone) true");
}

TEST_F(UnitsLuaTest, AScriptRunsTheCreateStepOfItsUnitsRequest) {
  Run("local unit = GameCommon.GameUnitCreater.CreateGameUnit('MonsterModelPos') "
      "local request "
      "request = CreateHelper.LoadGameUnitResource('crystal', unit, function() "
      "  ready = true request:Create() end, function(ok, go) told = tostring(ok) .. ' ' .. go.name end)");
  player().RunFrames(3, 0.02f);
  EXPECT_EQ(Run("return tostring(ready) .. ' ' .. told"), "true true Crystal(Clone)");
}

TEST_F(UnitsLuaTest, AScriptPoolsMonsterModels) {
  EXPECT_EQ(Run("local pool = GameUnitBasePool_MonsterModelPos('boss') "
                "local unit = pool:Spawn() "
                "pool:Free(unit) "
                "local again = pool:Spawn() "
                "return pool.m_poolObject.name .. ' ' .. tostring(again == unit) .. ' ' .. "
                "tostring(unit.gameObject.activeSelf)"),
            "MonsterModelPosboss true true");
}

}  // namespace
