// [Tween] value tweens stepped by the frame: start, ends, completion, kill by target, real time.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenManager;

// Frames stay at or under a quarter second: the engine clamps longer steps to a third of one.
class TweenTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    TweenManager::Init();
  }
  void TearDown() override {
    TweenManager::KillAll();
    PlayerFixture::TearDown();
  }

  // No ease is set here, so the manager's default applies. Tests that check a value midway set
  // Ease::Linear themselves; the others check only ends or unchanged values.
  Tween* FloatTween(float& value, float end, float duration) {
    return TweenManager::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }
};

// Going from 2 to 6 in one second adds 1 per quarter-second frame, giving 3 and then 4.
TEST_F(TweenTest, StepsFromTheNextFrameToTheEndAndCompletesOnce) {
  float value = 2.0f;
  int completions = 0;
  Tween* tween = FloatTween(value, 6.0f, 1.0f);
  tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // The handle has to be taken while the tween is alive. The raw pointer says nothing about
  // whether the tween has since been freed, whereas the Ref can be tested.
  const engine::Ref<Tween> handle(tween);
  player().RunFrame(0.25f);  // the frame it was made in has passed already
  EXPECT_FLOAT_EQ(value, 3.0f);
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value, 4.0f);
  // Two frames are enough to reach the end. The third shows that completion is not reported again.
  player().RunFrames(3, 0.25f);
  EXPECT_FLOAT_EQ(value, 6.0f);
  EXPECT_EQ(completions, 1);
  // A finished tween is freed: a handle to it reads null.
  EXPECT_FALSE(handle);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenMadeDuringAFrameWaitsForTheNext) {
  float first = 0.0f;
  float second = 0.0f;
  // The second tween is made inside the first one's last step, in the middle of frame 1.
  FloatTween(first, 1.0f, 0.1f)->OnComplete([&] { FloatTween(second, 1.0f, 1.0f)->SetEase(Ease::Linear); });
  // One frame of 0.1 seconds finishes the first tween, whose completion callback makes the second.
  // The new tween must not be stepped in the rest of this frame.
  player().RunFrame(0.1f);
  EXPECT_FLOAT_EQ(first, 1.0f);
  EXPECT_FLOAT_EQ(second, 0.0f);
  player().RunFrame(0.25f);
  // Exactly 0.25 of the one-second tween: had the 0.1 seconds of the earlier frame been counted as
  // well, this would read 0.35.
  EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, VectorAndColourTweensBlendEveryComponent) {
  engine::Vector3 position(0.0f, 10.0f, -4.0f);
  engine::Color color(1.0f, 0.0f, 0.0f, 1.0f);
  TweenManager::To([&] { return position; }, [&](engine::Vector3 v) { position = v; },
                   engine::Vector3(10.0f, 0.0f, 4.0f), 1.0f)
      ->SetEase(Ease::Linear);
  TweenManager::To([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color(0.0f, 1.0f, 0.0f, 0.0f),
                   1.0f)
      ->SetEase(Ease::Linear);
  // Half the duration puts each component midway between its ends: x from 0 to 10 reads 5, y from
  // 10 down to 0 reads 5, and z from -4 to 4 reads 0.
  player().RunFrames(2, 0.25f);
  EXPECT_EQ(position, engine::Vector3(5.0f, 5.0f, 0.0f));
  EXPECT_NEAR(color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(color.a, 0.5f, 1e-5f);
}

// Two tweens share one key and a third has its own, so the returned count shows that a single call
// reaches every tween of a target and leaves the others running.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  int panelA = 0;
  int panelB = 0;
  float a1 = 0.0f, a2 = 0.0f, b = 0.0f;
  bool aCompleted = false;
  FloatTween(a1, 1.0f, 1.0f)->SetTarget(&panelA).OnComplete([&] { aCompleted = true; });
  FloatTween(a2, 1.0f, 1.0f)->SetTarget(&panelA);
  FloatTween(b, 1.0f, 1.0f)->SetTarget(&panelB);
  player().RunFrame(0.1f);
  // The default ease decides this value, so it is recorded rather than worked out.
  const float a1Before = a1;
  EXPECT_EQ(TweenManager::Kill(&panelA), 2);
  EXPECT_EQ(TweenManager::ActiveCount(&panelA), 0);
  EXPECT_EQ(TweenManager::ActiveCount(&panelB), 1);
  // Two seconds in all, well past the one-second duration: a tween that had survived the kill
  // would have moved and completed by now.
  player().RunFrames(20, 0.1f);
  EXPECT_FLOAT_EQ(a1, a1Before);  // no step after the kill
  EXPECT_FALSE(aCompleted);       // killed, not completed
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(TweenManager::Kill(nullptr), 0);
}

TEST_F(TweenTest, KillWithCompleteSetsTheEndValueAndCallsBack) {
  float value = 0.0f;
  int target = 0;
  bool completed = false;
  FloatTween(value, 8.0f, 1.0f)->SetTarget(&target).OnComplete([&] { completed = true; });
  // No frame has run yet, so the end value and the callback both come from within the Kill call.
  // Without the second argument, a kill leaves the value where it is and does not call back.
  EXPECT_EQ(TweenManager::Kill(&target, true), 1);
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
  float scaled = 0.0f;
  float real = 0.0f;
  FloatTween(scaled, 1.0f, 0.5f);
  FloatTween(real, 1.0f, 0.5f)->SetUpdate(true);
  engine::Time::SetTimeScale(0.0f);
  // One second of real time, twice the duration, while scaled time does not advance at all.
  player().RunFrames(10, 0.1f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(real, 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

// The default is read when a tween is made. The one made before the change stays on scaled time,
// the one after it takes real time, and an explicit SetUpdate(false) overrides the default.
TEST_F(TweenTest, TheSetUpCanPutNewTweensOnRealTimeForTheRestOfTheRun) {
  float before = 0.0f;
  float after = 0.0f;
  float scaled = 0.0f;
  FloatTween(before, 1.0f, 0.5f);
  TweenManager::SetDefaultUpdate(true);
  FloatTween(after, 1.0f, 0.5f);
  FloatTween(scaled, 1.0f, 0.5f)->SetUpdate(false);
  engine::Time::SetTimeScale(0.0f);
  player().RunFrames(10, 0.1f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(before, 0.0f);
  EXPECT_FLOAT_EQ(after, 1.0f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  // The set-up belongs to the run: a new Player starts on scaled time again.
  RestartPlayer();
  EXPECT_FALSE(TweenManager::DefaultUpdate());
}

// The delay uses up two frames, so three frames leave 0.25 seconds of running time. The paused
// frame adds nothing, and Play carries on from 0.25 rather than catching up to the time that
// passed.
TEST_F(TweenTest, DelayAndPauseHoldTheTween) {
  float value = 0.0f;
  Tween* tween = FloatTween(value, 1.0f, 1.0f);
  tween->SetEase(Ease::Linear).SetDelay(0.5f);
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  player().RunFrames(2, 0.25f);  // 0.25 s past the delay
  EXPECT_FLOAT_EQ(value, 0.25f);
  tween->Pause();
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  tween->Play();
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, AFailingSetterKillsOnlyItsTween) {
  float value = 0.0f;
  // This setter would throw on each of the three frames. A single logged error shows that the
  // tween is dropped after the first throw, and the exception does not stop the other tween's
  // steps in the same frames.
  TweenManager::To([] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f);
  FloatTween(value, 1.0f, 0.2f);
  player().RunFrames(3, 0.1f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(ErrorCount("boom"), 1u);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, MissingGetterOrSetterMakesNoTween) {
  // The getter is an empty std::function. That is reported as one error and a null result, so
  // callers that chain settings onto To rely on passing both functions.
  EXPECT_EQ(TweenManager::To(
                std::function<float()>(), [](float) {}, 1.0f, 1.0f),
            nullptr);
  EXPECT_EQ(ErrorCount("getter and a setter"), 1u);
}

TEST_F(TweenTest, ANewPlayerStartsWithoutTheOldTweens) {
  float value = 0.0f;
  FloatTween(value, 1.0f, 1.0f);
  RestartPlayer();
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  // The new Player needs its own Init before tweens are made, just as in SetUp.
  TweenManager::Init();
  FloatTween(value, 1.0f, 0.1f);
  player().RunFrames(2, 0.1f);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace
