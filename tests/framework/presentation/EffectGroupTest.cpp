// [EffectGroup0] [EffectGroup1] [EffectGroup2] [EffectGroup3] [DirEffect] [TargetEffect]
// [AutoScaleForParticle] placing effects on objects, their watchers' steps, and flights in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/presentation/AutoScaleForParticle.h"
#include "framework/presentation/DirEffect.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/TargetEffect.h"
#include "framework/scripting/LuaManager.h"

namespace effecttest {
namespace {

using engine::Vector3;

// Checks where effects are placed on their objects and how they move afterwards. An effect is
// played through EffectManager, aimed with Action or Init, and then moved on as Frames advances
// the clock. Unbound effects hang under the manager's root, which stands at kRoot, so their world
// position is the local one plus kRoot; bound ones become children of their object. The manager,
// its pools and the time scale are shared state, so tests that change the scale put it back to 1,
// and those that expect the show call start the scripts first.
const Vector3 kRoot(-100, 100, -100);

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds a typed shortcut for playing an effect at speed 1, by default with the looping template,
// which suits tests that care about the place and not the run time.
class EffectGroupTest : public EffectFixture {
 protected:
  template <class T>
  T* Play(const char* name = "effects/loop") {
    return EffectManager::Instance().Play<T>(name, 1.0f);
  }
};

TEST_F(EffectGroupTest, UnboundGroupsArePosedRelativeToTheRootAndBoundOnesAreChildrenAtTheOrigin) {
  engine::GameObject* go = MakeObject("Caster", Vector3(1, 2, 3));
  go->transform()->SetLocalRotation(engine::Quaternion::Euler(Vector3(0, 90, 0)));
  struct Case {
    const char* name;
    // A std::function and not a plain pointer, because the lambdas capture the fixture to reach
    // its Play.
    std::function<ParticleSystemBase*(engine::GameObject* go, bool bind)> act;
    Vector3 unboundWorld;
    bool turnedUnbound;
    bool autoRemove;
  };
  const std::vector<Case> cases = {
      {"EffectGroup0",
       [this](engine::GameObject* g, bool bind) {
         auto* e = Play<EffectGroup0>();
         // The object decides the place here: the row expects the object's position, not the point
         // (9, 9, 9).
         e->Action(g, Vector3(9, 9, 9), 4.0f, bind);
         return e;
       },
       Vector3(1, 2, 3) + kRoot, true, false},
      {"EffectGroup1",
       [this](engine::GameObject* g, bool bind) {
         auto* e = Play<EffectGroup1>();
         e->Action(g, bind);
         return e;
       },
       Vector3(1, 2, 3) + kRoot, true, true},
      // Two ahead along the object's forward, which the 90° turn points along +x.
      {"EffectGroup2",
       [this](engine::GameObject* g, bool bind) {
         auto* e = Play<EffectGroup2>();
         e->Action(g, 2.0f, bind);
         return e;
       },
       Vector3(3, 2, 3) + kRoot, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystemBase* unbound = c.act(go, false);
    EXPECT_EQ(unbound->transform()->parent(), EffectManager::Instance().root());
    // The object's own position is taken as a position under the root: (1, 2, 3) becomes (-99,
    // 102, -97) in the world. In the EffectGroup2 row the x is 3 before the shift, 1 plus the 2
    // units ahead.
    ExpectNear(unbound->transform()->position(), c.unboundWorld);
    EXPECT_EQ(unbound->transform()->localRotation(), go->transform()->localRotation());
    EXPECT_EQ(unbound->m_autoRemove, c.autoRemove);
    EXPECT_EQ(unbound->timeTasks().size(), 1u);  // the watcher
    ParticleSystemBase* bound = c.act(go, true);
    EXPECT_EQ(bound->transform()->parent(), go->transform());
    EXPECT_EQ(bound->transform()->localPosition(), Vector3::zero);
    EXPECT_EQ(bound->transform()->localRotation(), engine::Quaternion::identity);
    // Without an object the call must still return, and the effect stays under the root.
    EXPECT_EQ(c.act(nullptr, false)->transform()->parent(), EffectManager::Instance().root());
    // Clears all effects before the next row, so that each row starts with none registered.
    EffectManager::Instance().Remove();
  }
}

// The effect copies the object's local pose only when its watcher ticks, about every 0.03 s, and
// not on every frame.
TEST_F(EffectGroupTest, AnUnboundEffectGroup1FollowsTheLocalPoseInWatcherSteps) {
  engine::GameObject* go = MakeObject("Runner", Vector3(0, 0, 0));
  auto* effect = Play<EffectGroup1>();
  effect->Action(go, false);
  Frames(1);
  go->transform()->SetLocalPosition(Vector3(4, 0, 0));
  Frames(1);  // 0.02 s since the watcher joined: no tick yet
  ExpectNear(effect->transform()->localPosition(), Vector3(0, 0, 0));
  // Two more frames bring the time since the watcher joined to 0.06 s, past its first tick, so the
  // move to x 4 has now been copied.
  Frames(2);
  ExpectNear(effect->transform()->localPosition(), Vector3(4, 0, 0));
}

// Runs the same flight at time scale 1 and 0. The equal result shows that the watcher counts real
// time, and the speed of 0 passed to Action is taken as 1 unit per second.
TEST_F(EffectGroupTest, EffectGroup3MovesAwayFromItsTargetAtItsSpeedPerRealSecondAndOneForZero) {
  for (const float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    engine::GameObject* go = MakeObject("Thrower", Vector3(0, 0, 0));
    auto* effect = Play<EffectGroup3>();
    effect->Action(go, Vector3(0, 0, 5), 0.0f, false);
    // It faces the world point from where it stands (under the root), and moves away from it in the
    // root's space.
    ExpectNear(effect->transform()->forward(), (Vector3(0, 0, 5) - kRoot).Normalized());
    Frames(1);  // the watcher joins
    // Measured only after the watcher has joined, so that the frame spent on joining does not
    // count as flight time.
    const Vector3 start = effect->transform()->localPosition();
    Frames(60, 0.01f);  // 0.6 s: 20 ticks
    // 20 ticks of 0.03 s at 1 unit per second make 0.6 units, along -z because the target lies at
    // +z. The tolerance is just over one tick's step of 0.03, as the last tick may fall on either
    // side of the final frame.
    ExpectNear(effect->transform()->localPosition() - start, Vector3(0, 0, -0.6f), 0.031f);
    EffectManager::Instance().Remove();
    // The object goes too, so the second round starts from the same scene as the first.
    engine::Object::DestroyImmediate(go);
  }
  // The scale is global and was left at 0 by the second round.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(EffectGroupTest, DirEffectFliesInClosedFormOnGameTimeAndStandsStillWithoutDirectionOrTime) {
  auto* effect = Play<DirEffect>();
  // The direction is not normalized: its length 2 times the speed 3 gives 6 units per second, the
  // factor used below. The start is lifted by 0.1 on y.
  effect->Init(Vector3(1, 0, 0), Vector3(0, 0, 2), 3.0f, 10.0f);
  const float begun = engine::Time::time();
  EXPECT_EQ(effect->m_pos, Vector3(1, 0.1f, 0));
  ExpectNear(effect->transform()->forward(), Vector3(0, 0, 1));
  for (int i = 0; i < 5; ++i) {
    // Uneven steps of 7 times 0.013 s show that the place is computed from the elapsed time and
    // not added up per frame. After the first round t is about 0.091, so z is about 0.546; the
    // tight tolerance leaves little room for summed errors.
    Frames(7, 0.013f);
    const float t = engine::Time::time() - begun;
    ExpectNear(effect->transform()->position(), Vector3(1, 0.1f, 6.0f * t), 1e-4f);
  }
  engine::Time::SetTimeScale(0.0f);
  const Vector3 held = effect->transform()->position();
  Frames(10);
  // Compared exactly: with game time standing still, the computed place may not change at all.
  EXPECT_EQ(effect->transform()->position(), held);
  engine::Time::SetTimeScale(1.0f);

  auto* still = Play<PosEffect>();
  still->transform()->SetRotation(engine::Quaternion::Euler(Vector3(0, 45, 0)));
  const engine::Quaternion turned = still->transform()->rotation();
  // A zero direction gives nothing to face, so the rotation set beforehand has to survive Init.
  // Only the position is taken, with the same lift of 0.1.
  still->Init(Vector3(2, 0, 2), Vector3::zero, 5.0f, 10.0f);
  Frames(10);
  EXPECT_EQ(still->transform()->position(), Vector3(2, 0.1f, 2));
  EXPECT_EQ(still->transform()->rotation(), turned);
  EffectManager::Instance().Remove(still);
  EXPECT_TRUE(InPool(still));
  EXPECT_EQ(Play<PosEffect>(), still);  // its own pool
}

// The path is always the straight line from the fixed start to where the target is now, so a
// moving target swings the effect sideways while its travelled distance keeps growing steadily.
TEST_F(EffectGroupTest, AProjectileFollowsAMovingTargetFromItsFixedStartAndTellsTheScriptsOnArrival) {
  StartScripts();
  engine::GameObject* target = MakeObject("Target", Vector3(10, 0, 0));
  auto* effect = Play<TargetEffect>("effects/spark");
  effect->m_skillID = 31;
  const std::int64_t caster = 9007199254740993;  // beyond a double's whole numbers
  const std::int64_t skillTime = 1700000000123;
  effect->Init(Vector3(0, 0, 0), target->transform(), 4.0f, caster, skillTime);
  const float begun = engine::Time::time();
  Frames(1);
  EXPECT_TRUE(effect->m_trailRenders[0]->emitting);
  EXPECT_FLOAT_EQ(effect->m_trailRenders[0]->time, 0.2f);
  for (int i = 0; i < 4; ++i) {
    target->transform()->SetPosition(Vector3(10, 0, 3.0f * static_cast<float>(i)));
    Frames(10);
    const float travel = 4.0f * (engine::Time::time() - begun);
    // The start is the origin, so the target's normalized position is the direction and speed
    // times elapsed time the distance. At the last check about 0.82 s have passed, which is some
    // 3.3 units, well short of a target at least 10 away.
    ExpectNear(effect->transform()->position(), target->transform()->position().Normalized() * travel, 1e-3f);
  }
  EXPECT_TRUE(RunUntil([&] { return !Registered(effect); }, 300));
  // The caster is 2^53 + 1. If it went through a double it would print as ...992, so the last
  // digit and the "integer" label show that both numbers reach Lua as whole 64-bit values. The 31
  // is the skill ID set before Init.
  EXPECT_EQ(ShowCalls(), "singleton integer:9007199254740993 integer:1700000000123 31");
  // On arrival the unit is moved far out of the scene before it lies in the pool.
  EXPECT_EQ(effect->transform()->position(), Vector3(10000, 10000, 10000));
  EXPECT_TRUE(InPool(effect));
}

TEST_F(EffectGroupTest, ProjectilesWithoutATargetOrShowMethodAreRemovedAndLogged) {
  auto* noTarget = Play<TargetEffect>();
  // The cast picks the overload that takes a transform. Without a target the effect is removed
  // inside Init, with no frame needed.
  noTarget->Init(Vector3(1, 1, 1), static_cast<engine::Transform*>(nullptr), 2.0f, 1, 2);
  EXPECT_FALSE(Registered(noTarget));

  auto* standing = Play<TargetEffect>();
  // Start and end are the same point, so there is no distance to cover. This does not count as an
  // arrival: the effect stays in place and stays registered.
  standing->Init(Vector3(1, 1, 1), Vector3::zero, 2.0f, 1, 2);
  Frames(50);
  EXPECT_EQ(standing->transform()->position(), Vector3(1, 1, 1));
  EXPECT_TRUE(Registered(standing));

  // Without the Lua host there is no "SkillUseCheckManager" to call.
  auto* flying = Play<TargetEffect>();
  flying->Init(Vector3(0, 0, 0), Vector3(1, 0, 0), 20.0f, 1, 2);
  // One unit at speed 20 takes 0.05 s, which these ten frames cover with time to spare.
  Frames(10);
  EXPECT_FALSE(Registered(flying));
  EXPECT_EQ(log().Count(engine::LogType::Error, "OtherLog log :   can not find show method"), 1u);
}

// The script singleton and its show function are kept in statics, which outlive a Lua environment.
// After Destroy both must read as empty instead of reaching into the closed environment, and a new
// environment must be looked up afresh.
TEST_F(EffectGroupTest, TheCachedSingletonIsLookedUpAgainOnceItsEnvironmentIsGone) {
  StartScripts();
  ASSERT_FALSE(TargetEffect::SkillUseCheckManager().IsNil());
  ASSERT_TRUE(static_cast<bool>(TargetEffect::S_SkillShow()));
  LuaManager::Instance().Destroy();
  player().RunFrames(1, 0.01f);
  EXPECT_TRUE(TargetEffect::SkillUseCheckManager().IsNil());
  EXPECT_FALSE(static_cast<bool>(TargetEffect::S_SkillShow()));
  StartScripts();
  auto* effect = Play<TargetEffect>();
  effect->Init(Vector3(0, 0, 0), Vector3(1, 0, 0), 20.0f, 5, 6);
  Frames(10);
  // The final 0 is the skill ID, which this test never set.
  EXPECT_EQ(ShowCalls(), "singleton integer:5 integer:6 0");
}

TEST_F(EffectGroupTest, AutoScaleForParticleWidensTheActiveTrailsWhenEnabled) {
  engine::GameObject* root = engine::GameObject::Create("Trails");
  root->AddComponent<engine::TrailRenderer>();
  engine::GameObject* hidden = engine::GameObject::Create("Hidden", root->transform());
  auto* hiddenTrail = hidden->AddComponent<engine::TrailRenderer>();
  hidden->SetActive(false);
  auto* scaler = root->AddComponent<AutoScaleForParticle>();
  scaler->width = 0.3f;
  // The scaler went through its enabling inside AddComponent, before the width was set. Turning it
  // off and on makes it run again with 0.3.
  scaler->SetEnabled(false);
  scaler->SetEnabled(true);
  // The search leaves out the trail on the inactive child, whose width therefore stays at 1 below.
  ASSERT_EQ(scaler->trailRenderers.size(), 1u);
  EXPECT_FLOAT_EQ(scaler->trailRenderers[0]->startWidth, 0.3f);
  EXPECT_FLOAT_EQ(scaler->trailRenderers[0]->endWidth, 0.3f);
  EXPECT_FLOAT_EQ(hiddenTrail->startWidth, 1.0f);
}

}  // namespace
}  // namespace effecttest
