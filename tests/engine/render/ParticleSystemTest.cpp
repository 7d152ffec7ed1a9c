// [ParticleSystem] runs, stops and life of the headless particle system; [Animator] state clocks.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "support/PlayerFixture.h"

namespace {

using engine::ParticleSystem;

// Drives particle systems and animators through frames of fixed length and checks their clocks
// against times worked out by hand. The particle tests build their systems with one helper and
// advance with another that turns seconds into frames; the animator tests run frames of 0.1 s
// directly. Animation events are collected by a small component registered as their receiver, so
// their order and number can be compared.
class ParticleSystemTest : public test::PlayerFixture {
 protected:
  // Delay and lifetime are the upper ends of their ranges, and the expected times count with these
  // upper ends.
  ParticleSystem* System(bool looping, float delay, float duration, float lifetime) {
    auto* system = engine::GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    system->looping = looping;
    system->startDelay = engine::Vector2(0.0f, delay);
    system->duration = duration;
    system->startLifetime = engine::Vector2(0.1f, lifetime);
    return system;
  }
  // The added 0.5 rounds to the nearest frame count, as the cast alone would cut a quotient just
  // below 20 down to 19. One second is 20 frames.
  void Seconds(float seconds) { player().RunFrames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }
};

TEST_F(ParticleSystemTest, ARunLivesDelayDurationAndTheLongestLifetimeAndAStopLetsParticlesLiveOut) {
  struct Case {
    const char* name;
    bool looping;
    float stopAfter;  // < 0: no stop
    float aliveUntil;
  };
  // Delay 1, duration 2, lifetime up to 0.5: a run of 3.5 s.
  const std::vector<Case> cases = {
      {"a whole run", false, -1.0f, 3.5f},           {"stopped while waiting for its delay", false, 0.5f, 0.5f},
      {"stopped while emitting", false, 2.0f, 2.5f}, {"stopped after emitting", false, 3.2f, 3.5f},
      {"looping, stopped", true, 4.0f, 4.5f},
  };
  // Emission runs from 1 to 3 s. A stop at 0.5 finds no particles and ends the run there; at 2 the
  // last ones live until 2.5; at 3.2 emission is already over, so the end stays at 3 + 0.5 = 3.5.
  // The looping system ends 0.5 after its stop at 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = System(c.looping, 1.0f, 2.0f, 0.5f);
    const float start = engine::Time::time();
    float diedAt = -1.0f;
    // At most 120 frames, or 6 s: a system that fails to die leaves diedAt at -1 and fails the
    // check below instead of hanging the test.
    for (int frame = 0; frame < 120 && diedAt < 0.0f; ++frame) {
      // The small margin absorbs rounding in the summed frame times, which could otherwise delay
      // the stop by a frame.
      if (c.stopAfter >= 0.0f && engine::Time::time() - start >= c.stopAfter - 1e-4f && !system->isStopped()) {
        system->Stop();
        EXPECT_TRUE(system->isStopped());
        // The clock is back at 0 right after the stop, even while particles are still living out
        // their time.
        EXPECT_EQ(system->time(), 0.0f);
      }
      if (!system->IsAlive()) diedAt = engine::Time::time() - start;
      Seconds(0.05f);
    }
    // Life is sampled once per frame, so the answer may be off by one frame of 0.05 s.
    EXPECT_NEAR(diedAt, c.aliveUntil, 0.051f);
    EXPECT_TRUE(system->isStopped());
    engine::Object::DestroyImmediate(system->gameObject());
  }
}

TEST_F(ParticleSystemTest, TheClockStepsByScaledTimeAndSpeedOnlyWhileActiveAndPlaying) {
  ParticleSystem* system = System(true, 0.0f, 1.0f, 1.0f);
  system->playbackSpeed = 2.0f;
  Seconds(1.0f);
  // One second at double speed. The clock goes on past the duration of 1 although the system
  // loops.
  EXPECT_NEAR(system->time(), 2.0f, 1e-3f);
  system->Pause();
  Seconds(1.0f);
  EXPECT_NEAR(system->time(), 2.0f, 1e-3f);
  EXPECT_TRUE(system->IsAlive());
  system->Play();  // resumes
  system->gameObject()->SetActive(false);
  Seconds(1.0f);
  system->gameObject()->SetActive(true);
  engine::Time::SetTimeScale(0.5f);
  Seconds(1.0f);
  // Only the last second counts: 1 s * 0.5 time scale * 2 speed = 1, on top of the 2 from before
  // the pause. The second spent inactive adds nothing.
  EXPECT_NEAR(system->time(), 3.0f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelowAndWithoutOnlyItself) {
  ParticleSystem* parent = System(false, 0.0f, 1.0f, 1.0f);
  auto* childObject = engine::GameObject::Create("Child", parent->transform());
  childObject->SetActive(false);
  auto* child = childObject->AddComponent<ParticleSystem>();
  // Started by hand, as its object is inactive. No frame runs in this test, so the states change
  // through these calls alone.
  child->Play(false);
  parent->Stop(false);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(parent->IsAlive(false));
  // The parent itself is finished; the answer is true because of the playing child.
  EXPECT_TRUE(parent->IsAlive(true));
  parent->Stop(true);
  EXPECT_TRUE(child->isStopped());
  parent->Play(false);
  EXPECT_TRUE(child->isStopped());
  parent->Pause(true);
  EXPECT_TRUE(parent->isPaused());
  EXPECT_TRUE(child->isStopped());  // a stopped system is not paused
  parent->Play(true);
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, AnimatorStatesRunPerLayerAndPlayRestartsOrPicksTheDefault) {
  auto* animator = engine::GameObject::Create("Body")->AddComponent<engine::Animator>();
  animator->states = {"Idle", "Cast", "Glow"};
  // The lists run in parallel: the same index gives a state's length, loop flag and layer. Cast
  // lasts 0.5 s on layer 0, Glow 1 s on layer 1.
  animator->lengths = {2.0f, 0.5f, 1.0f};
  animator->loops = {true, false, false};
  animator->layers = {0, 0, 1};
  animator->defaultState = "Cast";
  animator->SetSpeed(0.5f);
  player().RunFrames(10, 0.1f);  // 0.5 s of state time
  auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Cast"));
  // 10 frames * 0.1 s * speed 0.5 = 0.5 s, exactly one length of Cast.
  EXPECT_NEAR(info.normalizedTime, 1.0f, 1e-3f);
  // The default names a state of layer 0; layer 1 still plays the one state it has.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Glow"));
  player().RunFrames(10, 0.1f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-3f);  // never wrapped

  animator->Play(engine::Animator::StringToHash("Idle"));
  animator->SetEnabled(false);  // holds the state
  player().RunFrames(10, 0.1f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  animator->SetEnabled(true);
  animator->SetSpeed(1.0f);
  player().RunFrames(10, 0.1f);
  // Idle started from 0 and did not move while disabled, so 1 s of its 2 s length gives 0.5.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  // A hash of 0 starts the default state from its beginning.
  animator->Play(0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cast"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  // An unknown hash leaves the playing state in place, and a layer without states, such as 2,
  // reports a hash of 0.
  animator->Play(engine::Animator::StringToHash("Missing"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cast"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(2).shortNameHash, 0);
}

class StepCounter : public engine::Component {
  ENGINE_COMPONENT_NAMED(StepCounter, "render_test.StepCounter")

 public:
  std::vector<std::string> heard;
};

TEST_F(ParticleSystemTest, AnimatorFiresTheEventsItsPlayingStatePassesOnceAPass) {
  // Binds the event name to a function that stores the event's string, which is how the test tells
  // the events apart.
  engine::ComponentRegistry::Register<StepCounter>().Receiver(
      "OnStep",
      [](StepCounter& self, const engine::AnimationEvent& event) { self.heard.push_back(event.stringParameter); });
  engine::GameObject* body = engine::GameObject::Create("Body");
  auto* counter = body->AddComponent<StepCounter>();
  auto* animator = body->AddComponent<engine::Animator>();
  animator->states = {"Walk", "Die"};
  animator->lengths = {1.0f, 0.5f};
  animator->loops = {true, false};
  // Event times are seconds into the state. These two are added latest first, yet must fire by
  // time: left at 0.25, then right at 0.75.
  animator->AddEvent("Walk", {"OnStep", "right", 0, 0, 0.75f});
  animator->AddEvent("Walk", {"OnStep", "left", 0, 0, 0.25f});
  animator->AddEvent("Die", {"OnStep", "fall", 0, 0, 0.5f});
  animator->AddEvent("Jump", {"OnStep", "never", 0, 0, 0.1f});  // no such state: logged, kept nowhere

  player().RunFrames(20, 0.1f);  // two laps of the walk
  EXPECT_EQ(counter->heard, (std::vector<std::string>{"left", "right", "left", "right"}));

  counter->heard.clear();
  animator->SetEnabled(false);  // a held state passes nothing
  player().RunFrames(10, 0.1f);
  EXPECT_TRUE(counter->heard.empty());
  animator->SetEnabled(true);
  animator->Play(engine::Animator::StringToHash("Die"));
  // 2 s cover four lengths of Die; since it does not loop, the event at 0.5 is passed a single
  // time.
  player().RunFrames(20, 0.1f);  // its end event fires once, though the state goes on counting
  EXPECT_EQ(counter->heard, (std::vector<std::string>{"fall"}));
}

}  // namespace
