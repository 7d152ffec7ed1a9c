// [EffectManager] [ParticleSystemManager] [ParticleSystemBase] [EffectQualiay] playing effects on packed
// templates, reuse by pool, the registry and its controls, and the unit's own controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/core/EnginePool.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/EffectQualiay.h"

namespace effecttest {
namespace {

// A unit whose destroy handler does not unregister it, so that the registry holds a gone entry.
class LeakyEffect final : public ParticleSystemBase {
  ENGINE_COMPONENT(LeakyEffect)

 protected:
  void OnDestroy() override {}
};

// Plays effects on the packed templates and checks them from both sides: the manager that plays
// and pools the units, and the registry that lists them and pauses, resumes or stops them. Both
// are singletons, so the counts are exact only because a test starts with an empty registry.
class EffectManagerTest : public EffectFixture {
 protected:
  static EffectManager& Effects() { return EffectManager::Instance(); }
  static ParticleSystemManager& Registry() { return ParticleSystemManager::Instance(); }
  size_t Logged(engine::LogType type, const std::string& line) { return log().Count(type, line); }
};

// Both overloads, by speed and by scale, check the name before anything is made: two errors are
// logged, nothing is registered and the pool's root has no child.
TEST_F(EffectManagerTest, AnEmptyNameIsLoggedAndPlaysNothing) {
  EXPECT_EQ(Effects().Play<ParticleSystemBase>("", 1.0f), nullptr);
  EXPECT_EQ(Effects().Play<EffectGroup1>("", engine::Vector3(2, 2, 2)), nullptr);
  EXPECT_EQ(Logged(engine::LogType::Error, "RunningLog log :   Name of effect is the empty string."), 2u);
  EXPECT_EQ(Registry().Count(), 0u);
  EXPECT_EQ(Common::Pool::Engine::PoolManager::Instance().root()->childCount(), 0);
}

// Play returns a bare unit at once, while its template is attached in a later frame. Whatever is
// asked of the unit before then has to be remembered and applied on arrival.
TEST_F(EffectManagerTest, APlayWaitsAtTheRootAndTheTemplateArrivesAtTheSpeedPlayedWithRunTimeFromTheDelayChain) {
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/spark", 0.5f);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->gameObject()->name(), "effects/spark");
  EXPECT_EQ(effect->transform()->parent(), Effects().root());
  EXPECT_EQ(effect->transform()->position(), engine::Vector3(-100, 100, -100));
  EXPECT_EQ(Effects().root()->gameObject()->name(), "EffectManager");
  EXPECT_FALSE(effect->arrived());
  effect->Play(2.0f);  // only recorded
  Frames(1);
  ASSERT_TRUE(effect->arrived());
  EXPECT_FLOAT_EQ(effect->m_maxTime, kSparkRun);
  ASSERT_EQ(effect->m_particles.size(), 3u);  // the inactive one too
  ASSERT_EQ(effect->m_animators.size(), 1u);
  ASSERT_EQ(effect->m_trailRenders.size(), 1u);
  // The speed 2 from the later Play call replaces the 0.5 the effect was started with, and it
  // reaches every particle system.
  for (const auto& particle : effect->m_particles) EXPECT_FLOAT_EQ(particle->playbackSpeed, 2.0f);
  EXPECT_FLOAT_EQ(effect->m_animators[0]->speed(), 2.0f);
  EXPECT_TRUE(effect->m_particles[0]->isPlaying());
  EXPECT_TRUE(effect->m_animators[0]->enabled());
  EXPECT_EQ(effect->templateInstance()->transform()->parent(), effect->transform());
  EXPECT_EQ(Registry().Effects(), std::vector<ParticleSystemBase*>{effect});
}

// Pools are kept by class as well as by effect name. The freed EffectGroup1 is therefore not
// handed to a play of the base class, though the effect is the same, and still lies ready for the
// next EffectGroup1.
TEST_F(EffectManagerTest, AFreedUnitIsReusedByPlaysOfTheClassItWasPlayedAs) {
  auto* group = Effects().Play<EffectGroup1>("effects/spark", 1.0f);
  Effects().Remove(group);
  EXPECT_TRUE(InPool(group));
  auto* plain = Effects().Play<ParticleSystemBase>("effects/spark", 1.0f);
  EXPECT_NE(plain, group);
  EXPECT_EQ(Effects().Play<EffectGroup1>("effects/spark", 1.0f), group);
  EXPECT_TRUE(Registered(group));
  EXPECT_TRUE(group->gameObject()->activeSelf());
}

TEST_F(EffectManagerTest, ARemoveByTheScriptFreesWithoutStoppingAndLeavesTheRegistrySoAReplayIsRegisteredOnce) {
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/spark", 1.0f);
  Frames(1);
  // Leaves a pending timer on the unit, so that the empty task list below shows that Remove
  // cancels it. A timer that survived could otherwise remove the unit during its next use.
  effect->AutoRemoveByTime(3.0f);
  effect->Remove();
  EXPECT_TRUE(InPool(effect));
  EXPECT_FALSE(Registered(effect));
  EXPECT_TRUE(effect->m_particles[0]->isPlaying());
  EXPECT_TRUE(effect->timeTasks().empty());
  EXPECT_EQ(Effects().Play<ParticleSystemBase>("effects/spark", 1.0f), effect);
  // One entry and not two: Remove took the unit off the registry, so the replay could add it again
  // without a duplicate.
  EXPECT_EQ(Registry().Count(), 1u);
  Effects().Remove(effect);
  EXPECT_EQ(Registry().Count(), 0u);
  Effects().Remove(effect);  // a second removal finds it unregistered
  EXPECT_TRUE(InPool(effect));
}

// A new unit has no template yet, so its scale waits for the arrival. A reused unit still holds
// its template, which is why no frame runs between the later plays and their checks.
TEST_F(EffectManagerTest, AScaledPlayScalesANewUnitOnArrivalAndAReusedOneAtOnceAndASpeedPlayKeepsTheScale) {
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/spark", engine::Vector3(2, 2, 2));
  Frames(1);
  EXPECT_EQ(effect->templateInstance()->transform()->localScale(), engine::Vector3(2, 2, 2));
  Effects().Remove(effect);
  ASSERT_EQ(Effects().Play<ParticleSystemBase>("effects/spark", engine::Vector3(3, 1, 1)), effect);
  EXPECT_EQ(effect->templateInstance()->transform()->localScale(), engine::Vector3(3, 1, 1));
  Effects().Remove(effect);
  ASSERT_EQ(Effects().Play<ParticleSystemBase>("effects/spark", 0.5f), effect);
  // A play by speed does not reset the scale, so a reused unit keeps the one from its previous
  // use.
  EXPECT_EQ(effect->templateInstance()->transform()->localScale(), engine::Vector3(3, 1, 1));
}

TEST_F(EffectManagerTest, StopMakesTrailsVanishAtOnceAndResumeLeavesThemOff) {
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/spark", 1.0f);
  Frames(1);
  engine::TrailRenderer* trail = effect->m_trailRenders[0].Get();
  // Pause freezes the particles and the animator but lets the trail go on emitting; only Stop
  // turns the trail off.
  effect->Pause();
  EXPECT_TRUE(effect->m_particles[0]->isPaused());
  EXPECT_FALSE(effect->m_animators[0]->enabled());
  EXPECT_TRUE(trail->emitting);
  effect->Stop();
  EXPECT_TRUE(effect->m_particles[0]->isStopped());
  EXPECT_FALSE(trail->emitting);
  // With 1000 units needed between points and a life of 0.001 s, no new point is added and the old
  // ones fade at once, so the trail does not linger after the stop.
  EXPECT_FLOAT_EQ(trail->minVertexDistance, 1000.0f);
  EXPECT_FLOAT_EQ(trail->time, 0.001f);
  effect->Resume();
  EXPECT_TRUE(effect->m_particles[0]->isPlaying());
  EXPECT_TRUE(effect->m_animators[0]->enabled());
  // Resume restarts particles and animators but does not undo what Stop did to the trail.
  EXPECT_FALSE(trail->emitting);
}

// The gone entry lies between two live ones, so a loop that gave up on it would leave the last
// effect untouched.
TEST_F(EffectManagerTest, RegistryControlsLogAGoneEntryGoOnAndKeepItUntilProofread) {
  ParticleSystemBase* first = Effects().Play<ParticleSystemBase>("effects/spark", 1.0f);
  auto* leaky = Registry().Play<LeakyEffect>("effects/loop", 1.0f);
  ParticleSystemBase* last = Effects().Play<ParticleSystemBase>("effects/loop", 1.0f);
  Frames(1);
  // Destroys the object behind the registry's back. The pointer "leaky" must not be used from here
  // on.
  engine::Object::DestroyImmediate(leaky->gameObject());
  struct Control {
    // The member type also selects the overloads without an argument, which act on all effects,
    // over those that take one effect.
    void (ParticleSystemManager::*all)();
    engine::LogType level;
    const char* line;
  };
  const std::vector<Control> controls = {
      {&ParticleSystemManager::Pause, engine::LogType::Info,
       "RunningLog log :   ParticleSystemManager object of pause is null at pause all."},
      {&ParticleSystemManager::Resume, engine::LogType::Error,
       "NetWorkLog log :   ParticleSystemManager object of resume is null at resume all."},
      {&ParticleSystemManager::Stop, engine::LogType::Error,
       "NetWorkLog log :   ParticleSystemManager object of stop is null at stop all."},
  };
  for (const Control& control : controls) {
    (Registry().*control.all)();
    EXPECT_EQ(Logged(control.level, control.line), 1u) << control.line;
    // The controls only log the gone entry. It still counts until the removal below.
    EXPECT_EQ(Registry().Count(), 3u);
  }
  // Stop is the last row, so both live effects end up stopped, including the one behind the gone
  // entry.
  EXPECT_TRUE(first->m_particles[0]->isStopped());
  EXPECT_TRUE(last->m_particles[0]->isStopped());
  // With null there is no effect to remove, but the call still drops gone entries and keeps the
  // live ones in order.
  Effects().Remove(nullptr);  // proofreads
  EXPECT_EQ(Registry().Effects(), (std::vector<ParticleSystemBase*>{first, last}));
  Effects().Remove();
  EXPECT_EQ(Registry().Count(), 0u);
  EXPECT_TRUE(InPool(first));
  EXPECT_TRUE(InPool(last));
}

// A control first looks the effect up in the registry. After Destroy the lookup fails, so Stop and
// Remove leave the effect playing and out of the pool.
TEST_F(EffectManagerTest, OneEffectControlsActOnlyOnRegisteredEffects) {
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/loop", 1.0f);
  Frames(1);
  Registry().Pause(effect);
  EXPECT_TRUE(effect->m_particles[0]->isPaused());
  Registry().Resume(effect);
  EXPECT_TRUE(effect->m_particles[0]->isPlaying());
  Effects().Destroy(effect);  // forgotten, not stopped
  EXPECT_FALSE(Registered(effect));
  EXPECT_TRUE(effect->gameObject()->activeSelf());
  Registry().Stop(effect);
  Registry().Remove(effect);
  EXPECT_TRUE(effect->m_particles[0]->isPlaying());
  EXPECT_FALSE(InPool(effect));
}

// Removals may leave holes in the registry, so the test checks both the order of the list and the
// lookup of single units after many of them.
TEST_F(EffectManagerTest, TheRegistryKeepsPlayOrderAcrossManyRemovals) {
  std::vector<ParticleSystemBase*> played;
  for (int i = 0; i < 300; ++i) played.push_back(Effects().Play<ParticleSystemBase>("effects/loop", 1.0f));
  std::vector<ParticleSystemBase*> kept;
  for (size_t i = 0; i < played.size(); ++i) {
    // Keeps every third unit, 100 of the 300, and forgets the others, so that there are holes
    // throughout the list.
    if (i % 3 == 0)
      kept.push_back(played[i]);
    else
      Effects().Destroy(played[i]);
  }
  EXPECT_EQ(Registry().Effects(), kept);
  for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(Registered(played[i]), i % 3 == 0) << i;
  ASSERT_EQ(Registry().Count(), 100u);
  // kept[50] is played[150], as every third unit was kept. It is the one checked as gone below,
  // while played[297], the last one kept, must still be found.
  Effects().Remove(kept[50]);
  kept.erase(kept.begin() + 50);
  EXPECT_EQ(Registry().Effects(), kept);
  EXPECT_FALSE(Registered(played[1]));
  EXPECT_FALSE(Registered(played[150]));
  EXPECT_TRUE(Registered(played[297]));
  // The next play closes the holes; the order and every unit's place stay right.
  kept.push_back(Effects().Play<ParticleSystemBase>("effects/loop", 1.0f));
  EXPECT_EQ(Registry().Effects(), kept);
  // Removes units one by one after the holes were closed; each removal only finds its unit if the
  // stored places were updated with the move.
  for (ParticleSystemBase* effect : kept) Effects().Remove(effect);
  EXPECT_EQ(Registry().Count(), 0u);
  for (ParticleSystemBase* effect : kept) EXPECT_TRUE(InPool(effect));
}

TEST_F(EffectManagerTest, DestroyingTheObjectAnEffectIsLockedOnUnregistersItAndCancelsItsTimers) {
  engine::GameObject* holder = MakeObject("Holder", engine::Vector3(5, 0, 0));
  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/spark", 1.0f);
  // Makes the unit a child of the holder, 0.1 above its origin, so destroying the holder destroys
  // the effect as well.
  effect->LockMesh(holder);
  EXPECT_EQ(effect->transform()->parent(), holder->transform());
  EXPECT_EQ(effect->transform()->localPosition(), engine::Vector3(0, 0.1f, 0));
  effect->AutoRemoveByTime(1.0f);
  // The handle is taken before the destruction, because afterwards the effect can no longer be
  // asked for its tasks.
  const auto task = effect->timeTasks().front();
  engine::Object::DestroyImmediate(holder);
  EXPECT_EQ(Registry().Count(), 0u);
  EXPECT_TRUE(task->IsStop());
}

TEST_F(EffectManagerTest, PathsJoinTheHierarchyAndTheHighQualitySystemsAreShownOnPlay) {
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B", a->transform());
  engine::GameObject* c = engine::GameObject::Create("C", b->transform());
  // The path starts at the topmost parent and joins the names with underscores. An object without
  // a parent gives its name alone.
  EXPECT_EQ(EffectManager::GetPath(c), "A_B_C");
  EXPECT_EQ(EffectManager::GetPath(a), "A");
  EXPECT_TRUE(Effects().SetQualityWithPlayerEffect());

  ParticleSystemBase* effect = Effects().Play<ParticleSystemBase>("effects/fine", 1.0f);
  Frames(1);
  ASSERT_NE(effect->m_effectQuality.Get(), nullptr);
  // The play itself showed the "Extra" child; the call below hides it again through the same
  // component.
  EXPECT_TRUE(effect->templateInstance()->transform()->Find("Extra")->gameObject()->activeSelf());
  effect->m_effectQuality->ShowHideHighQualityParticleSystem(false);
  EXPECT_FALSE(effect->templateInstance()->transform()->Find("Extra")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace effecttest
