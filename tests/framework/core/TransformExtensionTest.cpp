/*
 * Turns a transform toward a world position over time and checks the rotation and the pending
 * turns along the way. A test queues a turn, then runs frames on the fixture's player; TurnDriver
 * steps the turns in each frame, and the assertions read the results between frames. The list of
 * turns is static and so shared between tests. Frame lengths are 0.25 s, exact in binary, so a
 * turn can end exactly on a frame.
 */
#include "framework/core/TransformExtension.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Stands in for the game loop, which advances the turns once per frame.
class TurnDriver : public engine::Behaviour {
  ENGINE_COMPONENT(TurnDriver)

 protected:
  void Update() override { TransformExtension::Update(); }
};

class TransformExtensionTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::GameObject::Create("loop")->AddComponent<TurnDriver>();
    m_turned = engine::GameObject::Create("turned")->transform();
  }

  void TearDown() override {
    PlayerFixture::TearDown();
    // Every transform is gone with the Player, so this pass empties the shared list for the next test.
    TransformExtension::Update();
  }

  static float AngleFromStart(const engine::Transform* transform) {
    return Quaternion::Angle(transform->rotation(), Quaternion::identity);
  }

  static constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
  engine::Transform* m_turned = nullptr;
};

TEST_F(TransformExtensionTest, TurnTakesOneOverSpeedSecondsAndEndsOnTheTarget) {
  // Speed 2 makes the turn last 1/2 s. The first 0.25 s is therefore half of the 90 degrees
  // between the starting forward and kRight, which gives 45.
  TransformExtension::SlerpLookAt(m_turned, kRight, 2);

  player().RunFrame(0.25f);
  EXPECT_NEAR(AngleFromStart(m_turned), 45.0f, 0.1f);
  ASSERT_EQ(TransformExtension::GetSlerpObjectList().size(), 1u);

  player().RunFrame(0.25f);
  EXPECT_EQ(m_turned->forward(), kRight);
  // Reaching the target removes the turn in the same pass.
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
}

TEST_F(TransformExtensionTest, SecondRequestReplacesTheFirstFromTheRotationReached) {
  TransformExtension::SlerpLookAt(m_turned, kRight, 2);
  player().RunFrame(0.25f);
  const Quaternion reached = m_turned->rotation();

  // The new turn must start from the 45 degrees already reached. Starting again from the identity
  // would make the transform jump back.
  TransformExtension::SlerpLookAt(m_turned, Vector3(0.0f, 0.0f, -1.0f), 1);

  const auto& turns = TransformExtension::GetSlerpObjectList();
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].origin, reached);
  EXPECT_EQ(m_turned->rotation(), reached);
  // Speed 1 takes a full second, hence four frames of 0.25 s.
  player().RunFrames(4, 0.25f);
  EXPECT_EQ(m_turned->forward(), Vector3::back);
}

TEST_F(TransformExtensionTest, SpeedZeroNeverFinishesUntilStopped) {
  // At speed 0 no progress builds up, so even 5 s of frames leave the turn pending at its start.
  TransformExtension::SlerpLookAt(m_turned, kRight, 0);
  player().RunFrames(20, 0.25f);
  EXPECT_EQ(TransformExtension::GetSlerpObjectList().size(), 1u);
  EXPECT_EQ(m_turned->rotation(), Quaternion::identity);

  TransformExtension::StopSlerpLookAt(m_turned);
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
}

TEST_F(TransformExtensionTest, StopLeavesTheTransformWhereItIs) {
  TransformExtension::SlerpLookAt(m_turned, kRight, 2);
  player().RunFrame(0.25f);
  const Quaternion reached = m_turned->rotation();

  TransformExtension::StopSlerpLookAt(m_turned);
  player().RunFrames(4, 0.25f);

  EXPECT_EQ(m_turned->rotation(), reached);
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
}

TEST_F(TransformExtensionTest, LookingAtItsOwnPositionKeepsTheRotation) {
  const Quaternion start = Quaternion::Euler(0.0f, 30.0f, 0.0f);
  m_turned->SetRotation(start);
  m_turned->SetPosition(Vector3(3.0f, 1.0f, 2.0f));

  // The direction to the target has zero length here and gives no rotation to aim for. Speed 4
  // ends the turn after 0.25 s, within the two frames.
  TransformExtension::SlerpLookAt(m_turned, Vector3(3.0f, 1.0f, 2.0f), 4);
  player().RunFrames(2, 0.25f);

  EXPECT_EQ(m_turned->rotation(), start);
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
}

TEST_F(TransformExtensionTest, TurnOfADestroyedTransformIsDroppedQuietly) {
  engine::Transform* other = engine::GameObject::Create("other")->transform();
  TransformExtension::SlerpLookAt(other, kRight, 1);
  TransformExtension::SlerpLookAt(m_turned, kRight, 1);
  engine::Object::DestroyImmediate(other->gameObject());

  // Both turns need 1 s, so after 0.25 s neither can have finished. A list of one therefore means
  // the destroyed transform's turn was dropped, not completed.
  player().RunFrame(0.25f);

  const auto& turns = TransformExtension::GetSlerpObjectList();
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_TRUE(turns[0].IsSameTans(m_turned));
  EXPECT_EQ(ErrorCount(""), 0u);
}

}  // namespace
