// [Tween] loops, restarts and step callbacks; pause and play by target; virtual tweens and delayed
// calls; an ease from a curve; sequences; the shortcuts on transforms and materials.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using engine::Vector3;

// Quarter-second frames: the engine clamps longer steps.
class TweenRolesTest : public test::PlayerFixture {
 protected:
  // The base fixture sets up first, since TweenManager::Init needs the fixture's player behind it
  // before a test makes its tweens.
  void SetUp() override {
    PlayerFixture::SetUp();
    TweenManager::Init();
  }
  // The test body has returned by now, so the locals that the setters write through are gone.
  // Tweens still running are killed before the base fixture is torn down.
  void TearDown() override {
    TweenManager::KillAll();
    PlayerFixture::TearDown();
  }

  // The getter and setter hold `value` by reference, so the caller's float must outlive the tween
  // or the tween must be killed first. The linear ease makes each frame's value plain arithmetic:
  // a move of 4 over 0.5 seconds gives 2 per quarter-second frame.
  Tween* Linear(float& value, float end, float duration) {
    Tween* tween = TweenManager::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    tween->SetEase(Ease::Linear);
    return tween;
  }
  // The values seen after each of `frames` quarter-second frames.
  std::vector<float> Frames(const float& value, int frames) {
    // Each frame steps the whole player, not just the tween behind `value`. That is why some tests
    // call this only to let time pass and ignore the result.
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      player().RunFrame(0.25f);
      seen.push_back(value);
    }
    return seen;
  }
};

// Each loop lasts two frames and moves by 2 a frame. At a loop's end the end value is what shows,
// so restart reads 2, 4, 2, 4 and never a 0 in between. The fifth frame of the finite cases shows
// that the value stays put once the tween is over.
TEST_F(TweenRolesTest, LoopsRepeatRestartingTurningBackOrGoingOn) {
  struct Case {
    const char* what;
    int loops;
    LoopType type;
    // One entry per frame, so the length of this list also sets how many frames the case runs.
    std::vector<float> values;
    // The number of loops finished within those frames: the endless case runs 1.25 seconds, which
    // is two full loops and half of a third.
    int steps;
  };
  const Case cases[] = {
      {"restart", 2, LoopType::Restart, {2, 4, 2, 4, 4}, 2},
      {"yoyo", 2, LoopType::Yoyo, {2, 4, 2, 0, 0}, 2},
      {"incremental", 2, LoopType::Incremental, {2, 4, 6, 8, 8}, 2},
      {"endless yoyo", -1, LoopType::Yoyo, {2, 4, 2, 0, 2}, 2},
      {"zero counts as one", 0, LoopType::Restart, {2, 4, 4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float value = 0;
    int steps = 0;
    int completions = 0;
    Tween* tween = Linear(value, 4, 0.5f);
    tween->SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
    EXPECT_EQ(Frames(value, static_cast<int>(c.values.size())), c.values);
    EXPECT_EQ(steps, c.loops < 0 ? 2 : c.steps);
    EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
    // The endless tween is still running here and refers to `value`, `steps` and `completions`,
    // which go out of scope with this iteration.
    TweenManager::KillAll();
  }
}

TEST_F(TweenRolesTest, RestartGoesBackToTheStartAndItsDelay) {
  float value = 0;
  Tween* tween = Linear(value, 4, 1);
  // The delay takes the first frame, which reads 0. Then the value gains 1 a frame, and the fifth
  // gain falls in the second loop, carrying on from 4 to 5.
  tween->SetDelay(0.25f).SetLoops(2, LoopType::Incremental);
  EXPECT_EQ(Frames(value, 6), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  // Only 1.25 of the 2 seconds of looping have passed, so the tween is still alive and the raw
  // pointer can be used. The restart writes the start value at once, without waiting for a frame.
  tween->Restart();
  EXPECT_EQ(value, 0);
  EXPECT_EQ(Frames(value, 3), (std::vector<float>{0, 1, 2}));
}

TEST_F(TweenRolesTest, PauseAndPlayByTargetOrAll) {
  float a = 0;
  float b = 0;
  int keyA = 0;
  int keyB = 0;
  // A target is only an address to match on, so two plain ints serve as keys.
  Linear(a, 4, 1)->SetTarget(&keyA);
  Linear(b, 4, 1)->SetTarget(&keyB);
  EXPECT_EQ(TweenManager::Pause(&keyA), 1);
  Frames(a, 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // The count takes in tweens that match even if their state does not change: `a` was paused
  // already and still counts. PlayAll below likewise counts `a`, which is already playing.
  EXPECT_EQ(TweenManager::PauseAll(), 2);
  Frames(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(TweenManager::Play(&keyA), 1);
  Frames(a, 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(TweenManager::PlayAll(), 2);
  Frames(a, 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  // Null is not a wildcard: it matches no tween, while PauseAll is the call that reaches them all.
  EXPECT_EQ(TweenManager::Pause(nullptr), 0);
}

TEST_F(TweenRolesTest, VirtualTweensDelayedCallsAndCurveEases) {
  std::vector<float> seen;
  engine::TweenVirtual::Float(10, 20, 0.5f, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
  int called = 0;
  engine::TweenVirtual::DelayedCall(0.5f, [&] { ++called; });
  // A curve that holds at 0 for the first half, then jumps to 1.
  float stepped = 0;
  Linear(stepped, 8, 1)
      ->SetEase(engine::EaseFactory::FromCurve(engine::AnimationCurve(
          {engine::Keyframe(0, 0), engine::Keyframe(0.5f, 0), engine::Keyframe(0.5001f, 1), engine::Keyframe(1, 1)})));
  player().RunFrame(0.25f);
  EXPECT_EQ(called, 0);
  // Scaled time stops for the next frame while real time goes on, so the delayed call reaches its
  // 0.5 seconds and the two tweens stay where they are.
  engine::Time::SetTimeScale(0);  // the delayed call runs on real time
  player().RunFrame(0.25f);
  EXPECT_EQ(called, 1);
  // The setter is still called on the stopped frame, with an unchanged 15, so it must put up with
  // repeated values.
  EXPECT_EQ(seen, (std::vector<float>{15, 15})) << "a stopped clock steps nothing on";
  EXPECT_EQ(stepped, 0);
  engine::Time::SetTimeScale(1);
  // The virtual tween ends in the first of these frames and adds a single 20. The curve tween is
  // then at 0.75 of its second, past the jump, so it already reads its full 8.
  Frames(stepped, 2);
  EXPECT_EQ(seen, (std::vector<float>{15, 15, 20}));
  EXPECT_EQ(stepped, 8);
  // Without a setter no tween is made and null comes back, so a chained call such as SetEase would
  // go through a null pointer.
  EXPECT_EQ(engine::TweenVirtual::Float(0, 1, 1, nullptr), nullptr);
}

TEST_F(TweenRolesTest, SequencesAppendJoinAndInsertOnOneTimeline) {
  float a = 0;
  float b = 0;
  float c = 0;
  std::vector<std::string> calls;
  engine::Sequence* sequence = TweenManager::CreateSequence();
  // Join starts `b` together with `a` at 0, and Append and AppendInterval add at the end: `a`
  // fills 0 to 0.5, the gap runs to 0.75, the callback sits there, and `c` runs from 0.75 to 1.25.
  // InsertCallback takes an absolute time and adds no length.
  sequence->Append(Linear(a, 2, 0.5f))
      .Join(Linear(b, 1, 0.25f))
      .AppendInterval(0.25f)
      .AppendCallback([&] { calls.push_back("after the interval"); })
      .Append(Linear(c, 4, 0.5f))
      .InsertCallback(0.25f, [&] { calls.push_back("at 0.25"); });
  EXPECT_FLOAT_EQ(sequence->duration(), 1.25f);
  EXPECT_EQ(TweenManager::ActiveCount(), 1) << "the placed tweens are the sequence's";
  player().RunFrame(0.25f);
  EXPECT_EQ((std::vector<float>{a, b, c}), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"at 0.25"}));
  // Time is now 0.75: `a` has ended, the appended callback has fired, and `c` is only just at its
  // start, so it still reads 0.
  Frames(a, 2);
  EXPECT_EQ((std::vector<float>{a, b, c}), (std::vector<float>{2, 1, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"at 0.25", "after the interval"}));
  Frames(a, 2);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);

  float d = 0;
  Tween* loose = Linear(d, 1, 1);
  engine::Sequence* other = TweenManager::CreateSequence();
  other->Append(loose);
  // The first Append handed the tween to the sequence, so it is no longer the manager's to give.
  // The second is refused with a log line and leaves the duration at 1.
  other->Append(loose);
  EXPECT_TRUE(log().Contains("a sequence takes only a playing tween of the manager's"));
  other->Append(other);
  EXPECT_TRUE(log().Contains("a sequence cannot hold itself"));
  EXPECT_FLOAT_EQ(other->duration(), 1);
}

TEST_F(TweenRolesTest, ShortcutsMoveTurnScaleAndColour) {
  engine::GameObject* object = engine::GameObject::Create("mover");
  engine::Transform* transform = object->transform();
  auto material = std::make_shared<engine::Material>("paint", "Standard");
  material->SetColor("_Color", engine::Color(0, 0, 0, 1));
  engine::TweenShortcuts::DOMove(*transform, {4, 0, 0}, 1)->SetEase(Ease::Linear);
  engine::TweenShortcuts::DOScale(*transform, {3, 3, 3}, 1)->SetEase(Ease::Linear);
  engine::TweenShortcuts::DORotate(*transform, {0, 90, 0}, 1)->SetEase(Ease::Linear);
  engine::TweenShortcuts::DOColor(material, engine::Color(1, 1, 1, 1), 1)->SetEase(Ease::Linear);
  // Half of each one-second tween: the scale goes from 1 towards 3 and reads 2, and the turn of 90
  // degrees stands at 45.
  player().RunFrames(2, 0.25f);
  EXPECT_TRUE(transform->position() == Vector3(2, 0, 0));
  EXPECT_TRUE(transform->localScale() == Vector3(2, 2, 2));
  EXPECT_TRUE(transform->forward() == (engine::Quaternion::AngleAxis(45, Vector3::up) * Vector3::forward));
  EXPECT_TRUE(material->GetColor("_Color") == engine::Color(0.5f, 0.5f, 0.5f, 1));
  // The move, scale and turn carry the transform as their target. The colour tween belongs to the
  // material and is not counted.
  EXPECT_EQ(TweenManager::ActiveCount(transform), 3);
  EXPECT_EQ(TweenManager::Kill(transform), 3);
  engine::TweenShortcuts::DOMove(*transform, {9, 9, 9}, 1);
  engine::Object::DestroyImmediate(object);
  player().RunFrames(5, 0.25f);  // the tween of a gone object sets nothing and ends
  // This count has no target, so it covers the colour tween too, whose remaining half second ran
  // out within the five frames.
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
