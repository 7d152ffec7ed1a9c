// The clock and the frame: time values, fixed steps, the GUI pass and delayed calls.
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"

namespace test {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Time;

class FrameTest : public CoreTest {};

// One clock setting and the number of fixed steps each successive frame must run under it.
struct FixedCase {
  float dt;
  float timeScale;
  std::vector<int> stepsPerFrame;
};

TEST_F(FrameTest, FixedStepsFollowTheAccumulatedScaledTime) {
  // The fixed step is 0.02 s and the remainder carries over. Frames of 0.05 s run 2 steps and
  // leave 0.01 s, so the next one has 0.06 s and runs 3. A 1 s frame is cut to 0.3333 s: 16 steps
  // use 0.32 s, and the 0.0133 s left makes the second frame 0.3467 s, which is 17 steps.
  const std::vector<FixedCase> cases =
      {
          {0.02f, 1.0f, {1, 1, 1}},    {0.05f, 1.0f, {2, 3, 2, 3}}, {0.01f, 1.0f, {0, 1, 0, 1}},
          {0.02f, 0.5f, {0, 1, 0, 1}}, {0.1f, 2.0f, {10, 10}},      {0.02f, 0.0f, {0, 0, 0}},
          {1.0f, 1.0f, {16, 17}},  // the step is clamped to 1/3 s first
      };
  for (const auto& c : cases) {
    SCOPED_TRACE("dt " + std::to_string(c.dt) + " scale " + std::to_string(c.timeScale));
    // The expected counts assume an empty accumulator, so each case needs its own player.
    RestartPlayer();
    Time::SetTimeScale(c.timeScale);
    int steps = 0;
    Probe* probe = MakeProbe("P");
    probe->On("FixedUpdate", [&steps](Probe&) {
      ++steps;
      // During a fixed step the plain clock values read as the fixed ones. Once the frame is over
      // the flag must be off again.
      EXPECT_TRUE(Time::inFixedTimeStep());
      EXPECT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
      EXPECT_EQ(Time::time(), Time::fixedTime());
    });
    probe->gameObject()->SetActive(true);
    std::vector<int> seen;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      steps = 0;
      player().RunFrame(c.dt);
      seen.push_back(steps);
    }
    EXPECT_EQ(seen, c.stepsPerFrame);
    EXPECT_FALSE(Time::inFixedTimeStep());
    // Fixed time may lag behind frame time but not run ahead of it; the margin absorbs float
    // rounding.
    EXPECT_LE(Time::fixedTime(), Time::time() + 1e-5f);
  }
}

TEST_F(FrameTest, TimeAdvancesScaledClampedAndCaptured) {
  Time::SetTimeScale(0.5f);
  player().RunFrame(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::time(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 1);

  player().RunFrame(2.0f);  // a hitch
  // The 2 s frame is clamped to 1/3 s first and scaled by 0.5 after that, giving 1/6 s. Unscaled
  // delta and real time keep the full 2 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 2.1, 1e-6);

  // At a capture rate of 25 a frame lasts 1/25 = 0.04 s whatever is passed in, or 0.02 s scaled.
  // Real time still moves by the 0.3 s given: 0.1 + 2.0 + 0.3 = 2.4.
  Time::SetCaptureFramerate(25);
  player().RunFrame(0.3f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 2.4, 1e-6);
}

TEST_F(FrameTest, RealTimeCanPassWithoutAFrame) {
  player().RunFrame(0.1f);
  // Moves only the real-time clock; game time and the frame count stay where the one frame left
  // them.
  player().AdvanceRealTime(5.0);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 5.1, 1e-6);
  EXPECT_FLOAT_EQ(Time::time(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(FrameTest, BadTimeSettingsAreErrorsAndChangeNothing) {
  Time::SetTimeScale(-1.0f);
  Time::SetFixedDeltaTime(0.0f);
  Time::SetMaximumDeltaTime(-0.5f);
  // The defaults survive, and each of the three refused setters logs one error.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(ErrorCount("Time::Set"), 3u);
}

TEST_F(FrameTest, GuiPassRunsAfterLateUpdateOnlyWhenEnabled) {
  GameObject::Create("P")->AddComponent<Probe>();
  player().RunFrame(0.0f);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "P.OnGUI"), 0);
  player().SetGuiEnabled(true);
  Journal().clear();
  // A zero-length frame runs no fixed step, and Start already ran in the frame before, so the
  // journal holds just these three lines.
  player().RunFrame(0.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Update", "P.LateUpdate", "P.OnGUI"}));
}

TEST_F(FrameTest, RunFrameFromInsideAFrameIsRefused) {
  Probe* probe = MakeProbe("P");
  // The nested call has to return before it runs any callback, or this hook would call itself
  // without end.
  probe->On("Update", [](Probe&) { engine::Player::Current()->RunFrame(0.1f); });
  probe->gameObject()->SetActive(true);
  player().RunFrame(0.1f);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(ErrorCount("frames cannot nest"), 1u);
}

TEST_F(FrameTest, RealtimeLoopEndsAtItsFrameLimitOrAtQuit) {
  // A high target rate, so that a loop pacing itself to it still ends quickly.
  engine::Application::SetTargetFrameRate(1000);
  EXPECT_EQ(player().RunRealtime(3), 0);
  EXPECT_EQ(Time::frameCount(), 3);
  Probe* probe = MakeProbe("P");
  probe->On("Update", [](Probe&) { engine::Application::Quit(); });
  probe->gameObject()->SetActive(true);
  // Quit comes in the fourth frame's Update. That frame is still counted, and the loop stops far
  // short of its limit of 100.
  EXPECT_EQ(player().RunRealtime(100), 0);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_TRUE(player().HasQuit());
}

TEST_F(FrameTest, TheRealtimeLoopEndsWithTheFirstFailureStatusAskedFor) {
  engine::Application::SetTargetFrameRate(1000);
  Probe* probe = MakeProbe("P");
  probe->On("Update", [](Probe&) {
    engine::Player::Current()->RequestQuit(3);
    // A later request for status 0 must not wipe out the failure already recorded.
    engine::Player::Current()->RequestQuit(0);
  });
  probe->gameObject()->SetActive(true);
  EXPECT_EQ(player().RunRealtime(100), 3);
  EXPECT_EQ(Time::frameCount(), 1);
  // A later failure does not replace the first.
  player().RequestQuit(4);
  EXPECT_EQ(player().exitCode(), 3);
}

TEST_F(FrameTest, MainThreadQueueDrainsAtTheStartOfTheFrame) {
  Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
  (void)probe;
  // AddComponent has already journalled Awake and OnEnable, so the posted line comes third, ahead
  // of Start.
  engine::MainThreadQueue::Post([] { Journal().push_back("posted"); });
  player().RunFrame(0.0f);
  ASSERT_GE(Journal().size(), 3u);
  EXPECT_EQ(Journal()[2], "posted");
  EXPECT_EQ(Journal()[3], "P.Start");
}

// ---- Delayed calls ---------------------------------------------------------------------------------

TEST_F(FrameTest, InvokeFiresAfterScaledSecondsEvenWhileInactive) {
  Time::SetTimeScale(0.5f);
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  int fired = 0, firedAtFrame = 0;
  host->Invoke("Fire", 0.5f, [&] {
    ++fired;
    firedAtFrame = Time::frameCount();
  });
  host->gameObject()->SetActive(false);
  EXPECT_TRUE(host->IsInvoking("Fire"));
  EXPECT_TRUE(host->IsInvoking());
  EXPECT_FALSE(host->IsInvoking("Other"));
  // The delay of 0.5 s is used up in the tenth frame, 10 x 0.05 s. The two frames after it show
  // that the call fires only once.
  player().RunFrames(12, 0.1f);  // 0.05 s of scaled time a frame
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedAtFrame, 10);
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(FrameTest, InvokeIsCancelledByNameByHostAndByDestroy) {
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  Host* other = GameObject::Create("O")->AddComponent<Host>();
  std::vector<std::string> fired;
  host->Invoke("A", 0.15f, [&] { fired.push_back("A"); });
  host->Invoke("B", 0.15f, [&] { fired.push_back("B"); });
  other->Invoke("C", 0.15f, [&] { fired.push_back("C"); });
  other->Invoke("D", 0.15f, [&] { fired.push_back("D"); });
  host->CancelInvoke("A");
  other->CancelInvoke();
  // Placed after CancelInvoke has removed C and D, so only the destruction of its host can stop
  // this one.
  other->Invoke("E", 0.15f, [&] { fired.push_back("E"); });
  // Takes effect at the end of the first frame, 0.1 s in, before E falls due at 0.15 s.
  Object::Destroy(other->gameObject());
  player().RunFrames(3, 0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"B"}));
}

TEST_F(FrameTest, InvokeRepeatingFiresEachPeriodUntilCancelled) {
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  int fired = 0;
  host->InvokeRepeating("Tick", 0.2f, 0.2f, [&] {
    // Cancels the series from inside its own call. The 2 s that follow would otherwise hold about
    // ten ticks.
    if (++fired == 3) host->CancelInvoke("Tick");
  });
  player().RunFrames(20, 0.1f);
  EXPECT_EQ(fired, 3);
  host->InvokeRepeating("Bad", 0.0f, 0.0f, [] {});
  EXPECT_EQ(ErrorCount("repeat rate must be positive"), 1u);
}

TEST_F(FrameTest, ExceptionInADelayedCallIsLoggedWithItsName) {
  Host* host = GameObject::Create("H")->AddComponent<Host>();
  bool later = false;
  host->Invoke("Explode", 0.0f, [] { throw std::runtime_error("boom"); });
  // Due in the same frame as the call that throws, and must still be made.
  host->Invoke("Later", 0.0f, [&] { later = true; });
  player().RunFrame(0.1f);
  EXPECT_EQ(ErrorCount("Exception in Host.Explode: boom"), 1u);
  EXPECT_TRUE(later);
}

}  // namespace
}  // namespace test
