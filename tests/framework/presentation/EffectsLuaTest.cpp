// [effects_lua] scripts play effects by class (the class table as the type argument), place them and
// remove them; an abstract or foreign class is refused.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "support/ExportsFixture.h"

namespace effecttest {
namespace {

class EffectsLuaTest : public test::ExportsFixture<EffectFixture> {};

TEST_F(EffectsLuaTest, ScriptsPlayByClassPlaceAndRemove) {
  EXPECT_EQ(Run(R"(
    local go = GameObject.Create('Caster', nil)
    local e = EffectManager.Play(EffectGroup1, 'effects/spark', 1)
    local d = EffectManager.Play(DirEffect, 'effects/loop', Vector3(2, 2, 2))
    e:Action(go, true)
    d:Init(Vector3(0, 0, 0), Vector3(1, 0, 0), 2, 1)
    local placed = e.transform.parent == go.transform
    local count = ParticleSystemManager.Instance.Count
    EffectManager.Remove(e)
    return tostring(placed) .. ' ' .. count .. ' ' .. ParticleSystemManager.Instance.Count .. ' ' ..
        tostring(d.SetScale) .. ' ' .. EffectManager.GetPath(go) .. ' ' .. tostring(e.m_particles))"),
            "true 2 1 true Caster nil");
  Frames(1);
  EXPECT_EQ(Run("EffectManager.Remove() return ParticleSystemManager.Instance.Count"), "0");
}

TEST_F(EffectsLuaTest, AClassThatCannotBePlayedIsAnError) {
  EXPECT_NE(Run("local ok, err = pcall(EffectManager.Play, EffectBase, 'effects/spark', 1) return err")
                .find("EffectBase is not an effect class that can be played"),
            std::string::npos);
  EXPECT_EQ(ParticleSystemManager::Instance().Count(), 0u);
}

}  // namespace
}  // namespace effecttest
