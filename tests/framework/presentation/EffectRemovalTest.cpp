// [ParticleSystemBase] [EffectGroup1] [DirEffect] [TargetEffect] every way an effect is removed, at time
// scales 1 and 0: when it goes (real seconds after it was set up, or never), and that it then is
// stopped, back in its pool, unregistered, with its timers cancelled, and in the pool once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/presentation/DirEffect.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/TargetEffect.h"

namespace effecttest {
namespace {

// Measured times count up from zero, so -1 cannot be mistaken for one. It is both the expected
// time of a case that must stay and the start value of the measured time.
constexpr float kNever = -1.0f;

struct World {
  engine::GameObject* followed = nullptr;
};

struct RemovalCase {
  const char* name;
  // Plays and sets up the effect (frames may run); the clock starts when it returns.
  std::function<ParticleSystemBase*(World& world, std::function<void()> frame)> setUp;
  // Done 0.2 s after the set-up, when given.
  std::function<void(World& world)> trigger;
  float removedAt;        // at time scale 1
  float removedAtScale0;  // at time scale 0
  // Plays the same class and name again.
  std::function<ParticleSystemBase*()> again;
};

// Returns the unit as its base pointer whatever T is, so the test can compare it with the effect
// under test. The lambda keeps the bare pointer to the name, which has to outlive it, as the
// string literals in Cases() do.
template <class T>
std::function<ParticleSystemBase*()> Again(const char* name) {
  return [name] { return EffectManager::Instance().Play<T>(name, 1.0f); };
}

// The template reaches the unit in a frame run after Play, so a set-up that runs no frame works on
// a unit still without its content.
ParticleSystemBase* Spark() { return EffectManager::Instance().Play<ParticleSystemBase>("effects/spark", 1.0f); }
ParticleSystemBase* Empty() { return EffectManager::Instance().Play<ParticleSystemBase>("effects/empty", 1.0f); }

const std::vector<RemovalCase>& Cases() {
  static const std::vector<RemovalCase> cases = {
      {"ByTime",
       [](World&, auto) {
         ParticleSystemBase* e = Spark();
         e->AutoRemoveByTime(0.5f);
         return e;
       },
       nullptr, 0.5f, 0.5f, Again<ParticleSystemBase>("effects/spark")},
      {"ByTimeZero",
       [](World&, auto) {
         ParticleSystemBase* e = Spark();
         e->AutoRemoveByTime(0.0f);
         return e;
       },
       nullptr, 0.01f, 0.01f, Again<ParticleSystemBase>("effects/spark")},
      {"LoopOnceBeforeArrival",
       [](World&, auto) {
         ParticleSystemBase* e = Spark();
         e->AutoRemoveByLoopOnce();
         return e;
       },
       nullptr, kSparkRun, kSparkRun, Again<ParticleSystemBase>("effects/spark")},
      {"LoopOnceAfterArrival",
       [](World&, auto frame) {
         ParticleSystemBase* e = Spark();
         // One frame lets the template arrive before the call. The clock starts after this frame,
         // so the expected run is still the full 2.75 s.
         frame();
         e->AutoRemoveByLoopOnce();
         return e;
       },
       nullptr, kSparkRun, kSparkRun, Again<ParticleSystemBase>("effects/spark")},
      {"EmptyLoopOnceBeforeArrival",
       [](World&, auto) {
         ParticleSystemBase* e = Empty();
         // The run time is 0 here, yet removal is expected after 5 s rather than at once.
         e->AutoRemoveByLoopOnce();
         return e;
       },
       nullptr, 5.0f, 5.0f, Again<ParticleSystemBase>("effects/empty")},
      {"EmptyLoopOnceAfterArrival",
       [](World&, auto frame) {
         ParticleSystemBase* e = Empty();
         frame();
         e->AutoRemoveByLoopOnce();
         return e;
       },
       nullptr, 5.0f, 5.0f, Again<ParticleSystemBase>("effects/empty")},
      {"FinishCheckOnEmpty",
       [](World&, auto) {
         ParticleSystemBase* e = Empty();
         e->AutoRemoveActive();
         return e;
       },
       nullptr, 0.02f, 0.02f, Again<ParticleSystemBase>("effects/empty")},
      {"FinishCheckNeverArrived",
       [](World&, auto) {
         // The fixture packs no such bundle, so no content arrives and the finish check has to
         // leave the unit registered.
         ParticleSystemBase* e = EffectManager::Instance().Play<ParticleSystemBase>("effects/missing", 1.0f);
         e->AutoRemoveActive();
         return e;
       },
       nullptr, kNever, kNever, Again<ParticleSystemBase>("effects/missing")},
      {"WatcherOnDestroyedObject",
       [](World& world, auto) {
         auto* e = EffectManager::Instance().Play<EffectGroup1>("effects/spark", 1.0f);
         e->Action(world.followed, false);
         return e;
       },
       [](World& world) { engine::Object::Destroy(world.followed); }, 0.2f, 0.2f, Again<EffectGroup1>("effects/spark")},
      {"WatcherOnInactiveObject",
       [](World& world, auto) {
         auto* e = EffectManager::Instance().Play<EffectGroup1>("effects/spark", 1.0f);
         e->Action(world.followed, false);
         return e;
       },
       [](World& world) { world.followed->SetActive(false); }, 0.2f, 0.2f, Again<EffectGroup1>("effects/spark")},
      {"LifeTime",
       [](World&, auto) {
         auto* e = EffectManager::Instance().Play<DirEffect>("effects/spark", 1.0f);
         e->Init(engine::Vector3(1, 0, 0), engine::Vector3(0, 0, 1), 2.0f, 0.4f);
         return e;
       },
       nullptr, 0.4f, 0.4f, Again<DirEffect>("effects/spark")},
      {"Arrival",
       [](World&, auto) {
         auto* e = EffectManager::Instance().Play<TargetEffect>("effects/spark", 1.0f);
         // 3 units at a speed of 10 take 0.3 s of scaled time; at scale 0 the effect does not move
         // and so does not arrive.
         e->Init(engine::Vector3(0, 0, 0), engine::Vector3(3, 0, 0), 10.0f, 7, 9);
         return e;
       },
       nullptr, 0.3f, kNever, Again<TargetEffect>("effects/spark")},
      {"LostTarget",
       [](World& world, auto) {
         auto* e = EffectManager::Instance().Play<TargetEffect>("effects/spark", 1.0f);
         // The target stands at (1, 2, 3), about 3.74 away, which at a speed of 0.1 takes some 37
         // s. Arrival cannot end this case within the watch, so the removal must come from the
         // target turning inactive.
         e->Init(engine::Vector3(0, 0, 0), world.followed->transform(), 0.1f, 7, 9);
         return e;
       },
       [](World& world) { world.followed->SetActive(false); }, 0.2f, 0.2f, Again<TargetEffect>("effects/spark")},
  };
  return cases;
}

class EffectRemovalTest : public EffectFixture, public ::testing::WithParamInterface<std::tuple<size_t, float>> {};

TEST_P(EffectRemovalTest, RemovesOnceAndCompletely) {
  const RemovalCase& c = Cases()[std::get<0>(GetParam())];
  const float scale = std::get<1>(GetParam());
  World world;
  world.followed = MakeObject("Followed", engine::Vector3(1, 2, 3));
  engine::Time::SetTimeScale(scale);
  ParticleSystemBase* effect = c.setUp(world, [this] { Frames(1); });
  ASSERT_NE(effect, nullptr);
  // Turns false if the object is destroyed, which tells a destroyed unit from a freed one.
  const engine::Ref<ParticleSystemBase> alive(effect);
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  std::vector<TimeTaskManager::TaskPtr> tasks;
  float removedAt = kNever;
  bool triggered = false;
  // Six seconds outlast the longest expected removal, 5 s plus the tolerance, and are how long a
  // kNever case has to stay registered.
  while (engine::Time::realtimeSinceStartupAsDouble() - start < 6.0) {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - start);
    // Frame times add up with rounding, so twenty frames of 0.01 s may come to slightly under 0.2;
    // the margin keeps the trigger from slipping a frame.
    if (c.trigger && !triggered && now >= 0.2f - 1e-4f) {
      c.trigger(world);
      triggered = true;
    }
    // Copied before the frame, because a removal inside it empties the effect's own list; the
    // IsStop checks below look at these copies.
    if (!tasks.empty() || !effect->timeTasks().empty()) tasks = effect->timeTasks();
    Frames(1);
    if (!Registered(effect)) {
      removedAt = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - start);
      break;
    }
  }
  const float expected = scale == 0.0f ? c.removedAtScale0 : c.removedAt;
  if (expected == kNever) {
    EXPECT_EQ(removedAt, kNever);
    EXPECT_TRUE(Registered(effect));
    return;
  }
  ASSERT_NE(removedAt, kNever) << "never removed";
  // Removal is noticed at the end of a 10 ms frame, hence a window instead of an exact time: 0.5 s
  // expected accepts 0.489 to 0.545 s.
  EXPECT_GE(removedAt, expected - 0.011f);
  EXPECT_LE(removedAt, expected + 0.045f);
  ASSERT_TRUE(alive) << "the unit was destroyed rather than freed";
  EXPECT_TRUE(InPool(effect));
  EXPECT_TRUE(effect->timeTasks().empty());
  for (const auto& task : tasks) EXPECT_TRUE(task->IsStop());
  for (const auto& particle : effect->m_particles) EXPECT_TRUE(particle->isStopped());
  EXPECT_FALSE(effect->m_autoRemove);
  // In its pool once: the next play of its class takes it, the one after makes another.
  EXPECT_EQ(c.again(), effect);
  // Relies on the line before having taken the effect out: had it been put into the pool twice,
  // this play would hand out the same pointer again.
  EXPECT_NE(c.again(), effect);
  engine::Time::SetTimeScale(1.0f);
}

// The range end is exclusive, so 13 must equal the number of entries in Cases(): a smaller number
// leaves the last cases out, a larger one indexes past the vector. With two scales this makes 26
// tests.
INSTANTIATE_TEST_SUITE_P(Modes, EffectRemovalTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 13), ::testing::Values(1.0f, 0.0f)),
                         [](const auto& info) {
                           return std::string(Cases()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == 0.0f ? "_Scale0" : "_Scale1");
                         });

}  // namespace
}  // namespace effecttest
