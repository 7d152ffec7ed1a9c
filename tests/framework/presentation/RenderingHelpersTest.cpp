// [SetRes, SetChild, SetSceneBuffer, GetRes] the low-resolution scene buffer, destroyed too; [RandomRotation, rote,
// AutoRotary, Rotator, RotationConstraint, DelayedDestroyController] the transform animators.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CameraTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "framework/presentation/SceneBuffer.h"
#include "framework/presentation/TransformAnimators.h"
#include "framework/scripting/LuaManager.h"
#include "support/LuaSnippet.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class RenderingHelpersTest : public cameratest::CameraFixture {
 protected:
  void TearDown() override {
    // The time scale is global, and tests here set it to 0.5 and to 0. Left so, it would slow or
    // stop time in the tests that follow.
    engine::Time::SetTimeScale(1.0f);
    CameraFixture::TearDown();
  }

  // Without a tag the object keeps the one it was created with, which matters to SetRes, as it
  // finds the interface camera by tag.
  static Camera* MakeCamera(const std::string& name, const char* tag = nullptr) {
    GameObject* object = GameObject::Create(name);
    if (tag) object->SetTag(tag);
    return object->AddComponent<Camera>();
  }
};

// Degrees that wrap at 360, so callers compare two yaws through std::remainder and not by plain
// subtraction.
float Yaw(const engine::Transform& t) { return t.eulerAngles().y; }

TEST_F(RenderingHelpersTest, ThePixelScaleFollowsTheScreenHeight) {
  const struct {
    int height;
    // The heights sit on both sides of each step: 1000 still gives 2 and 1001 gives 3, 1400 still
    // gives 3 and 1401 gives 4.
    int scale;
  } cases[] = {{720, 2}, {1000, 2}, {1001, 3}, {1400, 3}, {1401, 4}, {2160, 4}};
  for (const auto& c : cases) EXPECT_EQ(SetRes::ScaleForHeight(c.height), c.scale) << c.height;
}

TEST_F(RenderingHelpersTest, SetResMakesTheBufferAndAimsItsCamerasWhichTheOthersFollow) {
  // A height of 1080 falls in the range with scale 3, so the buffer is to be 2340 / 3 = 780 wide
  // and 1080 / 3 = 360 high.
  engine::Screen::SetResolution(2340, 1080, true);
  EXPECT_EQ(SetRes::pixelScale, 1);
  EXPECT_EQ(SetRes::SceneBuffer, nullptr);
  // Before any SetRes: the followers set an absent texture and keep trying.
  Camera* child = MakeCamera("Child");
  child->gameObject()->AddComponent<SetChild>();
  Camera* other = MakeCamera("Other");
  other->gameObject()->AddComponent<SetSceneBuffer>();
  Frames(1);
  EXPECT_EQ(child->targetTexture(), nullptr);

  Camera* interface = MakeCamera("UI", "InterfaceCamera");
  Camera* scene = MakeCamera("Scene");
  scene->gameObject()->AddComponent<SetRes>();
  // The followers were made before SetRes and have already run without a buffer; by the end of two
  // frames they must have picked it up along with the other two cameras.
  Frames(2);
  ASSERT_NE(SetRes::SceneBuffer, nullptr);
  const engine::RenderTexture& buffer = *SetRes::SceneBuffer;
  EXPECT_EQ(SetRes::pixelScale, 3);
  EXPECT_EQ(buffer.width(), 780);
  EXPECT_EQ(buffer.height(), 360);
  EXPECT_EQ(buffer.depth(), 24);
  EXPECT_EQ(buffer.filterMode, engine::FilterMode::Point);
  EXPECT_FALSE(buffer.useMipMap);
  EXPECT_EQ(buffer.antiAliasing, 1);
  EXPECT_EQ(buffer.name(), "SceneBuffer");
  for (const Camera* camera : {scene, interface, child, other})
    EXPECT_EQ(camera->targetTexture(), SetRes::SceneBuffer) << camera->name();

  // A cleared target is aimed again the next frame, the interface camera's with SetRes's.
  scene->SetTargetTexture(nullptr);
  // The interface camera has no script of its own here; SetRes is what aims it, at first and again
  // after this.
  interface->SetTargetTexture(nullptr);
  child->SetTargetTexture(nullptr);
  Frames(1);
  for (const Camera* camera : {scene, interface, child})
    EXPECT_EQ(camera->targetTexture(), SetRes::SceneBuffer) << camera->name();
}

TEST_F(RenderingHelpersTest, WithoutAnInterfaceCameraSetResStoresTheBufferAimsItsOwnCameraAndFails) {
  // Scale 2 at height 720 gives a width of 1280 / 2 = 640.
  engine::Screen::SetResolution(1280, 720, true);
  Camera* scene = MakeCamera("Scene");
  scene->gameObject()->AddComponent<SetRes>();
  Frames(1);
  ASSERT_NE(SetRes::SceneBuffer, nullptr);
  EXPECT_EQ(SetRes::SceneBuffer->width(), 640);
  // The buffer is stored and SetRes's own camera aimed before the missing tag raises the error, so
  // the failure leaves these two steps done.
  EXPECT_EQ(scene->targetTexture(), SetRes::SceneBuffer);
  EXPECT_EQ(ErrorCount("no object is tagged InterfaceCamera"), 1u);
}

// Once the buffer is destroyed every hold on it reads null: SetRes's, the cameras' targets, the quad's
// material and what the scripts keep; Destroy waits for the frame's end, DestroyImmediate does not.
TEST_F(RenderingHelpersTest, ADestroyedSceneBufferReadsNullWhereverItIsHeld) {
  const struct {
    const char* how;
    const char* destroy;
    // Selects between the two courses below: with true the buffer is still whole after the call
    // and one more frame has to run.
    bool waitsForTheFrame;
  } cases[] = {
      {"DestroyImmediate", "Object.DestroyImmediate(SetRes.SceneBuffer)", false},
      {"Destroy", "Object.Destroy(SetRes.SceneBuffer)", true},
  };
  // The scripts must be running before the Lua environment is fetched, as the pointer is
  // dereferenced without a check.
  StartScripts();
  engine::lua::LuaEnv& env = *LuaManager::GetUniqueEnv();
  for (const auto& c : cases) {
    Camera* interface = MakeCamera("UI", "InterfaceCamera");
    Camera* scene = MakeCamera("Scene");
    scene->gameObject()->AddComponent<SetRes>();
    GameObject* quad = GameObject::Create("Quad");
    auto material = std::make_shared<engine::Material>("buffer", "Unlit");
    quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    quad->AddComponent<GetRes>();
    Frames(1);
    // The static does not own the buffer, so it has to be locked. The resulting pointer keeps the
    // object reachable after its destruction, for the IsAlive check.
    const std::shared_ptr<engine::RenderTexture> buffer = SetRes::SceneBuffer.lock();
    ASSERT_NE(buffer, nullptr) << c.how;
    ASSERT_EQ(material->GetTexture("_MainTex"), buffer) << c.how;
    const int live = engine::RenderTexture::liveCount();
    // held is a Lua global on purpose: it outlives this snippet and is asked again in the one
    // below. IsNull right after the call tells the two ways of destroying apart.
    EXPECT_EQ(test::RunSnippet(
                  env, std::string("held = SetRes.SceneBuffer ") + c.destroy + " return tostring(held:IsNull())"),
              c.waitsForTheFrame ? "false" : "true")
        << c.how;
    if (c.waitsForTheFrame) {
      // Until the frame ends the buffer is marked for destruction but not gone, so its holders
      // still see it.
      EXPECT_EQ(scene->targetTexture(), buffer) << c.how;
      EXPECT_EQ(material->GetTexture("_MainTex"), buffer) << c.how;
      // The end of this frame destroys it; SetRes's aiming again in it finds the buffer still there.
      Frames(1);
    }
    EXPECT_FALSE(buffer->IsAlive()) << c.how;
    EXPECT_EQ(engine::RenderTexture::liveCount(), live - 1) << c.how;
    EXPECT_EQ(SetRes::SceneBuffer, nullptr) << c.how;
    EXPECT_EQ(scene->targetTexture(), nullptr) << c.how;
    EXPECT_EQ(interface->targetTexture(), nullptr) << c.how;
    EXPECT_EQ(material->GetTexture("_MainTex"), nullptr) << c.how;
    // Three answers in one string: the static, the reference the script kept itself, and the scene
    // camera's target reached through GameObject.Find.
    EXPECT_EQ(test::RunSnippet(env,
                               "return tostring(SetRes.SceneBuffer == nil) .. ' ' .. tostring(held:IsNull()) .. ' ' .. "
                               "tostring(GameObject.Find('Scene'):GetComponent('Camera').targetTexture == nil)"),
              "true true true")
        << c.how;
    // The second pass makes objects with the same names and tag. Leftovers would let the lookups
    // by name and by tag find the first pass's objects.
    for (GameObject* object : {interface->gameObject(), scene->gameObject(), quad})
      engine::Object::DestroyImmediate(object);
    // Puts the static values back, so that the second case starts without a buffer as the first
    // one did.
    SetRes::ResetStatics();
  }
}

TEST_F(RenderingHelpersTest, GetResCoversTheMainCameraViewOnceAndFailsEveryFrameWithoutOne) {
  GameObject* quad = GameObject::Create("Quad");
  auto material = std::make_shared<engine::Material>("buffer", "Unlit");
  quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  auto* getRes = quad->AddComponent<GetRes>();
  // With no camera GetRes reports an error on each of the three frames and leaves resSet false, so
  // it goes on trying.
  Frames(3);
  EXPECT_EQ(ErrorCount("GetRes: there is no main camera"), 3u);
  EXPECT_FALSE(getRes->resSet);

  engine::Screen::SetResolution(1600, 800, true);
  Camera* main = MakeMainCamera();
  // As a child of the camera the quad has local values that are relative to the view, so they can
  // be checked without regard to the camera's pose.
  quad->transform()->SetParent(main->transform());
  Frames(1);
  EXPECT_TRUE(getRes->resSet);
  const Vector3 position = quad->transform()->localPosition();
  const Vector3 scale = quad->transform()->localScale();
  EXPECT_NEAR(position.z, 0.31f, 1e-6f);
  // The height of the view at depth 0.31 with a 60 degree field of view: 2 * 0.31 * tan(30
  // degrees) = 0.3579. The width is twice that, as the screen is 1600 x 800.
  EXPECT_NEAR(scale.y, 0.3579f, 1e-4f);
  EXPECT_NEAR(scale.x, scale.y * 2.0f, 1e-5f);
  EXPECT_EQ(scale.z, 0.0f);
  // At 90 degrees the height would be 2 * 0.31 * tan(45 degrees) = 0.62, so an unchanged 0.3579
  // shows that the quad is not placed again.
  main->fieldOfView = 90.0f;
  Frames(1);
  EXPECT_NEAR(quad->transform()->localScale().y, 0.3579f, 1e-4f) << "placed once";
  EXPECT_EQ(ErrorCount("GetRes"), 3u);
}

TEST_F(RenderingHelpersTest, TheAnimatorsTurnByTheirTimeBase) {
  // A fixed seed makes the random speed and direction the same in each run.
  engine::Random::InitState(7);
  GameObject* object = MakeObject("Spinner", Vector3::zero);
  auto* rotator = object->AddComponent<Rotator>();
  // One frame gets the component going; the measurement starts from the yaw it leaves, not from
  // zero.
  Frames(1, 0.02f);
  const float start = Yaw(*object->transform());
  Frames(50, 0.02f);
  // 50 frames of 0.02 s are one second. The remainder brings the difference into -180 to 180, so a
  // yaw passing 360 does no harm.
  EXPECT_NEAR(std::remainder(Yaw(*object->transform()) - start, 360.0f), 15.0f, 1e-2f) << "15 degrees a second";
  rotator->SetEnabled(false);

  // Per frame, whatever the frame time.
  GameObject* drifter = MakeObject("Drifter", Vector3::zero);
  auto* random = drifter->AddComponent<RandomRotation>();
  Frames(1, 0.02f);
  EXPECT_GE(random->randomSpinSpeed, -10.0f);
  EXPECT_LE(random->randomSpinSpeed, 10.0f);
  EXPECT_NEAR(random->randomDir.Magnitude(), 1.0f, 1e-5f);
  // The range of the drawn speed has been checked; a known one now makes the turn predictable.
  random->randomSpinSpeed = 10.0f;
  const Vector3 before = drifter->transform()->position();
  const Quaternion turned = drifter->transform()->rotation();
  // This frame is 25 times as long as the one before, yet the turn must be 0.5 degrees and the
  // move 1/150 of a unit. An animator that used the frame time would give other amounts.
  Frames(1, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(turned, drifter->transform()->rotation()), 0.5f, 1e-2f);
  EXPECT_NEAR((drifter->transform()->position() - before).Magnitude(), 1.0f / 150.0f, 1e-6f);

  GameObject* rotary = MakeObject("Rotary", Vector3::zero);
  rotary->AddComponent<AutoRotary>()->vector = Vector3(0, 90, 0);
  Frames(1, 0.02f);
  const float rotaryStart = Yaw(*rotary->transform());
  engine::Time::SetTimeScale(0.5f);
  // Ten frames of 0.1 s at half speed are 0.5 s of game time, and 90 degrees a second for that
  // long makes 45.
  Frames(10, 0.1f);
  EXPECT_NEAR(std::remainder(Yaw(*rotary->transform()) - rotaryStart, 360.0f), 45.0f, 1e-2f) << "scaled time";
}

TEST_F(RenderingHelpersTest, RoteGivesAWholeDegreeYawAndNothingElse) {
  engine::Random::InitState(3);
  // The yaw is random, so many draws are needed to trust that each one is a whole degree.
  for (int i = 0; i < 400; ++i) {
    GameObject* object = MakeObject("Rote", Vector3::zero);
    // Starts tilted, so that zero x and z afterwards show that the rotation was replaced and not
    // added to.
    object->transform()->SetRotation(Quaternion::Euler(20, 0, 10));
    object->AddComponent<rote>();
    Frames(1);
    const Vector3 euler = object->transform()->eulerAngles();
    // Takes a reading such as 359.9999 to -0.0001, which is near a whole number on either side of
    // the wrap.
    const float yaw = std::remainder(euler.y, 360.0f);
    EXPECT_NEAR(yaw, std::round(yaw), 1e-3f);
    EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 1e-3f);
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(RenderingHelpersTest, TheConstraintClampsToTheNearerLimitForAnyRange) {
  const struct {
    // Distance is measured round the circle: 170 is 140 from 30 but 160 from -30, so it goes to
    // 30, and 180, equally far from both, goes to min. Angles inside keep the form they came in,
    // as 340 does, being -20. With min above max the range runs through 180: from 20 up to -20, so
    // 10 lies outside and goes to 20.
    float theta, min, max, kept;
  } cases[] = {
      {0, -30, 30, 0},
      {50, -30, 30, 30},
      {-50, -30, 30, -30},
      {180, -30, 30, -30},
      {170, -30, 30, 30},
      {30, -30, 30, 30},
      {-30, -30, 30, -30},
      {340, -30, 30, 340},
      // Ranges of 120 degrees and more: both limits lie within the range of an angle outside them.
      {-90, -60, 60, -60},
      {100, -60, 60, 60},
      {-120, -100, 100, -100},
      {150, -100, 100, 100},
      {179, -170, 170, 170},
      {500, 0, 360, 500},
      {10, 20, -20, 20},
      {-15, 20, -20, -20},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(RotationConstraint::Clamp(c.theta, c.min, c.max), c.kept)
        << c.theta << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(RenderingHelpersTest, TheConstraintSetsBackOnlyItsAxisFromTheStartPose) {
  const struct {
    RotationConstraint::ConstraintAxis axis;
    // The limits count from the start pose, which is 10 on the constrained axis: -30 to 30 allows
    // -20 to 40. A turn of 50 reaches 60 and is set back to 40, one of -45 reaches -35 and returns
    // to -20, and one of 20 stays at 30.
    float min, max, turn, expected;
  } cases[] = {
      {RotationConstraint::ConstraintAxis::Y, -30, 30, 50, 40},
      {RotationConstraint::ConstraintAxis::Y, -30, 30, -45, -20},
      {RotationConstraint::ConstraintAxis::Y, -30, 30, 20, 30},
      {RotationConstraint::ConstraintAxis::Z, -90, 90, 120, 100},
      {RotationConstraint::ConstraintAxis::Z, -90, 90, -100, -80},
  };
  for (const auto& c : cases) {
    GameObject* object = MakeObject("Hinge", Vector3::zero);
    // For the Y cases a z of 5 is there to be left alone; for the Z cases z starts at 10, so -90
    // to 90 allows -80 to 100.
    object->transform()->SetLocalEulerAngles(
        Vector3(0, 10, 0) + (c.axis == RotationConstraint::ConstraintAxis::Z ? Vector3(0, 0, 10) : Vector3(0, 0, 5)));
    auto* constraint = object->AddComponent<RotationConstraint>();
    constraint->axis = c.axis;
    constraint->min = c.min;
    constraint->max = c.max;
    // The start pose is taken in this frame, so it has to run after the limits are set and before
    // the object is turned.
    Frames(1);
    Vector3 euler = object->transform()->localEulerAngles();
    if (c.axis == RotationConstraint::ConstraintAxis::Y)
      euler.y += c.turn;
    else
      euler.z += c.turn;
    object->transform()->SetLocalEulerAngles(euler);
    Frames(1);
    const Vector3 after = object->transform()->localEulerAngles();
    const float value = c.axis == RotationConstraint::ConstraintAxis::Y ? after.y : after.z;
    // Euler angles may be read back as 340 where -20 is expected; the remainder of the difference
    // treats the two as equal.
    EXPECT_NEAR(std::remainder(value - c.expected, 360.0f), 0.0f, 1e-3f) << c.turn;
    EXPECT_NEAR(std::remainder(after.x, 360.0f), 0.0f, 1e-3f) << "untouched";
    if (c.axis == RotationConstraint::ConstraintAxis::Y) {
      EXPECT_NEAR(after.z, 5.0f, 1e-3f) << "untouched";
    }
    EXPECT_FLOAT_EQ(constraint->range, c.max - c.min);
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(RenderingHelpersTest, DelayedDestroyWaitsGameTime) {
  GameObject* object = MakeObject("Doomed", Vector3::zero);
  object->AddComponent<DelayedDestroyController>();
  engine::Ref<GameObject> ref(object);
  Frames(1, 0.1f);
  // With the frame above this makes 24 frames of 0.1 s. The object must still be there at 2.4 s
  // and be gone at 2.7 s, which brackets the delay without depending on the exact frame.
  Frames(23, 0.1f);
  EXPECT_TRUE(ref.Get()) << "2.4 s";
  Frames(3, 0.1f);
  EXPECT_FALSE(ref.Get()) << "2.7 s";

  GameObject* frozen = MakeObject("Frozen", Vector3::zero);
  frozen->AddComponent<DelayedDestroyController>();
  engine::Ref<GameObject> frozenRef(frozen);
  engine::Time::SetTimeScale(0.0f);
  // Ten seconds of real frame time, far more than the first object lasted, add up to no game time
  // at scale 0.
  Frames(100, 0.1f);
  EXPECT_TRUE(frozenRef.Get()) << "time stopped";
}

}  // namespace
