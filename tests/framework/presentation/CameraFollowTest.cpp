// [CameraFollow] the follow placement and its script call, the presets and the eased modes on the
// virtual clock (game time for the reset, real time for the rest), the shakes and their timers, and the
// camera without the scripts' "UpdateAllHead".
#include "framework/presentation/CameraFollow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"

namespace {

using engine::Vector3;

// The scene is built by Rig() and not in SetUp, because tests need different scripts. Every test
// must call Rig() first; until then the pointers are null.
class CameraFollowTest : public cameratest::CameraFixture {
 protected:
  // A follow camera behind the hero at the origin (direction (0, 0, -1)), past its first frame.
  void Rig(const char* characterManager = cameratest::kCountingManager) {
    // The scripts come first, since the camera calls them when it is placed. Direction and target
    // are set before the single frame, which then makes the first placement and, with the counting
    // scripts, the first call.
    StartScripts(characterManager);
    camera = MakeMainCamera();
    follow = camera->gameObject()->AddComponent<CameraFollow>();
    hero = MakeObject("Hero", Vector3::zero)->transform();
    follow->SetDir(Vector3(0.0f, 0.0f, -1.0f));
    follow->SetTag(hero);
    Frames(1);
  }

  // Measured from the hero and not from the world's origin, so distances hold after the hero has
  // moved.
  Vector3 Offset() const { return camera->transform()->position() - hero->position(); }
  float Distance() const { return Offset().Magnitude(); }
  // Where the camera looks, as a unit vector.
  Vector3 Looking() const { return camera->transform()->forward(); }

  engine::Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
  engine::Transform* hero = nullptr;
};

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Walks the hero along x and checks after each frame both the camera's place and the running
// number of script calls.
TEST_F(CameraFollowTest, TheCameraIsPlacedBehindItsTargetAndTheScriptsHearOnlyOfMovesPastTheThreshold) {
  Rig();
  ExpectNear(camera->transform()->position(), Vector3(0, 0, -14), 1e-4f, "placed at the near preset");
  ExpectNear(Looking(), Vector3(0, 1, 14).Normalized(), 1e-4f, "looking at the head");
  ASSERT_EQ(HeadCalls(), 1);
  struct Step {
    const char* what;
    float heroX;
    int calls;
    float cameraX;
  };
  // What counts is the gap to where the camera stands, not the hero's last step. From 0.02 to 0.04
  // he moves only 0.02, a distance that did not move the camera before, yet the gap is now 0.04
  // and it follows. The call counts include the one made in Rig().
  const Step steps[] = {
      {"a resting hero costs no call", 0.0f, 1, 0.0f},
      {"0.01 away stays", 0.01f, 1, 0.0f},
      {"0.02 away still stays", 0.02f, 1, 0.0f},
      {"0.04 away is past the threshold", 0.04f, 2, 0.04f},
      {"and the camera rests again", 0.04f, 2, 0.04f},
      {"a run moves it every frame", 1.0f, 3, 1.0f},
      {"", 2.0f, 4, 2.0f},
  };
  for (const Step& step : steps) {
    hero->SetPosition(Vector3(step.heroX, 0, 0));
    Frames(1);
    EXPECT_EQ(HeadCalls(), step.calls) << step.what;
    EXPECT_NEAR(camera->transform()->position().x, step.cameraX, 1e-6f) << step.what;
  }
}

TEST_F(CameraFollowTest, AResetSpringsToThePresetAndEndsAfterAQuarterSecondOfGameTimeButNeverAtTimeScaleZero) {
  Rig();
  follow->SwitchConfig(CameraDistance::Near);
  EXPECT_FALSE(follow->GetCameraZoomState()) << "the near preset is where the camera is";
  follow->SwitchConfig(CameraDistance::Far);
  ASSERT_TRUE(follow->GetCameraZoomState());
  // Out-elastic first exceeds 1 just after 0.25 s: on the 13th frame of 0.02 s.
  Frames(12);
  EXPECT_TRUE(follow->GetCameraZoomState());
  // Between the near preset's 14 and the far one's 17: the spring is on its way but not there.
  EXPECT_GT(Distance(), 14.5f);
  EXPECT_LT(Distance(), 17.0f);
  Frames(1);
  EXPECT_FALSE(follow->GetCameraZoomState());
  // The frame that ends the reset only sets the final values; the camera is placed with them in
  // the next one.
  Frames(1);
  EXPECT_NEAR(Distance(), 17.0f, 1e-4f);

  follow->SwitchConfig(CameraDistance::Close);
  engine::Time::SetTimeScale(0.0f);
  // Two seconds of real time pass, yet the pending reset neither moves the camera nor ends.
  Frames(100);
  EXPECT_TRUE(follow->GetCameraZoomState()) << "game time stood still";
  EXPECT_NEAR(Distance(), 17.0f, 1e-4f);
  engine::Time::SetTimeScale(1.0f);
  // 0.3 s of game time covers the quarter second of the reset and the frame that places the
  // camera.
  Frames(15);
  EXPECT_FALSE(follow->GetCameraZoomState());
  EXPECT_NEAR(Distance(), 11.0f, 1e-4f);
  // The close preset looks past the hero's side.
  ExpectNear(Looking(), (Vector3(-3, 1, 0) - Vector3(0, 0, -11)).Normalized(), 1e-4f, "close look-at");
}

TEST_F(CameraFollowTest, AZoomJumpsAndEasesBackOnRealTimeWhateverTheTimeScale) {
  Rig();
  // The same distances must come out with game time running and stopped.
  for (const float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    engine::Time::SetTimeScale(timeScale);
    // A direction of (0, 0, 0) keeps the current one; the frame after each step places the camera.
    follow->ZoomCamera(20.0f, Vector3(0, 5, 0), Vector3::zero, 1.0f);
    // The zoom jumps to 20 and eases back to 14 over 1 s: 20 - 6 × 0.25 = 18.5, then 17, 15.5 and
    // 14. Each value shows one frame after its step, so the first frame still shows 14.
    const float distances[] = {14.0f, 18.5f, 17.0f, 15.5f, 14.0f};
    for (float expected : distances) {
      Frames(1, 0.25f);
      EXPECT_NEAR(Distance(), expected, 1e-3f);
      EXPECT_NEAR(Offset().Normalized().z, -1.0f, 1e-5f);
    }
    EXPECT_FALSE(follow->GetCameraZoomState());
  }
  // Without a duration a mode takes its end values on its first step.
  engine::Time::SetTimeScale(1.0f);
  follow->ZoomCamera(20.0f, Vector3(0, 5, 0), Vector3::zero, 0.0f);
  Frames(1);
  EXPECT_FALSE(follow->GetCameraZoomState());
  Frames(1);
  EXPECT_NEAR(Distance(), 14.0f, 1e-4f);
}

TEST_F(CameraFollowTest, ASecondZoomDuringAZoomKeepsTheFirstOnesClock) {
  Rig();
  follow->ZoomCamera(20.0f, Vector3(0, 5, 0), Vector3::zero, 1.0f);
  Frames(2, 0.25f);
  // Its end is where the first zoom has got to (17); its clock is the first one's.
  follow->ZoomCamera(30.0f, Vector3(0, 1, 0), Vector3::zero, 1.0f);
  // The first zoom's clock stands at 0.5 s. The next step makes it 0.75 s and gives 30 + (17 - 30)
  // × 0.75 = 20.25, the one after reaches 17. With a clock of its own the second zoom would need
  // four steps instead of two.
  const float distances[] = {17.0f, 20.25f, 17.0f};
  for (float expected : distances) {
    Frames(1, 0.25f);
    EXPECT_NEAR(Distance(), expected, 1e-3f);
  }
  EXPECT_FALSE(follow->GetCameraZoomState());
}

TEST_F(CameraFollowTest, TheMoveModeFollowsItsEaseOnRealTimeAndHoldsThePoseUntilReset) {
  Rig();
  const Vector3 start = camera->transform()->position();
  const Vector3 end(10, 0, 0);
  struct Case {
    const char* what;
    int ease;
    float duration;
    float fov;
    float elapsed;
    float factor;
    float expectedFov;
  };
  // The ease gives a factor that moves place and field of view alike, from 60 towards the given
  // one. Out-quad at 1.5 is 1.5 × (2 - 1.5) = 0.75, so the view is 60 - 20 × 0.75 = 45; at 2.5 it
  // is -1.25 and is held at 0. In-circ takes the root of 1 - 1.5², which is negative, so the end
  // pose is used.
  const Case cases[] = {
      {"linear a quarter of the way", 1, 1.0f, 40.0f, 0.25f, 0.25f, 55.0f},
      {"linear at the end", 1, 1.0f, 40.0f, 1.0f, 1.0f, 40.0f},
      {"linear past the end holds the end pose", 1, 1.0f, 40.0f, 3.0f, 1.0f, 40.0f},
      {"out-quad past the end turns back", 6, 1.0f, 40.0f, 1.5f, 0.75f, 45.0f},
      {"out-quad far past the end is back at the start", 6, 1.0f, 40.0f, 2.5f, 0.0f, 60.0f},
      {"in-circ past the end has no value: the end pose", 20, 1.0f, 40.0f, 1.5f, 1.0f, 40.0f},
      {"no duration: the end pose at once", 1, 0.0f, 40.0f, 0.02f, 1.0f, 40.0f},
      {"a negative duration likewise", 9, -2.0f, 40.0f, 0.02f, 1.0f, 40.0f},
      {"a field of view of 0 is left alone", 1, 1.0f, 0.0f, 0.5f, 0.5f, 60.0f},
  };
  for (const Case& c : cases) {
    // Back behind the hero, with the field of view it started with.
    follow->ResetMoveCamera();
    camera->fieldOfView = 60.0f;
    Frames(1);
    ExpectNear(camera->transform()->position(), start, 1e-4f, c.what);
    follow->MoveCamera(c.ease, end, Vector3(0, 90, 0), c.fov, c.duration);
    // One frame as long as the whole elapsed time, so the ease is read once, at exactly the share
    // wanted.
    Frames(1, c.elapsed);
    ExpectNear(camera->transform()->position(), Vector3::Lerp(start, end, c.factor), 1e-3f, c.what);
    EXPECT_NEAR(camera->fieldOfView, c.expectedFov, 1e-3f) << c.what;
    // Still set when the time is over: this mode ends only with ResetMoveCamera.
    EXPECT_TRUE(follow->GetCameraZoomState()) << c.what;
  }
  // Held at the end, the follow step off, whatever the hero does.
  follow->MoveCamera(1, end, Vector3(0, 90, 0), 40.0f, 0.5f);
  Frames(1, 0.6f);
  // The hero's move below would cause a call if the follow step still ran, so an unchanged count
  // shows that it is off.
  const int calls = HeadCalls();
  hero->SetPosition(Vector3(0, 0, 5));
  Frames(3);
  ExpectNear(camera->transform()->position(), end, 1e-5f, "held");
  ExpectNear(Looking(), Vector3(1, 0, 0), 1e-5f, "turned by its Euler angles");
  EXPECT_EQ(HeadCalls(), calls);
  follow->ResetMoveCamera();
  Frames(1);
  // The hero now stands at z = 5, so 14 behind him is z = -9.
  ExpectNear(camera->transform()->position(), Vector3(0, 0, -9), 1e-4f, "followed again");
  EXPECT_EQ(HeadCalls(), calls + 1);
  EXPECT_FALSE(follow->GetCameraZoomState());
}

TEST_F(CameraFollowTest, ThePresetShotsCloseInAroundTheHerosAxesAndTheForwardOneReturnsInAHundredthOfASecond) {
  Rig();
  // The hero is not turned, so his axes are the world's and the expected direction can be written
  // in world values.
  const Vector3 shot = Vector3(-1.5f, 1.0f, -1.0f).Normalized();
  follow->DuoSheMoveCamera();
  // 0.4 s of 0.8 s takes the view half way from 60 to 65.
  Frames(1, 0.4f);
  EXPECT_NEAR(camera->fieldOfView, 62.5f, 1e-3f) << "half way over 0.8 s";
  Frames(1, 0.5f);
  EXPECT_FALSE(follow->GetCameraZoomState());
  Frames(1);
  ExpectNear(Offset(), shot * 6.0f, 1e-4f, "the shot's place");
  ExpectNear(Looking(), -shot, 1e-4f, "looking at the hero's feet");
  EXPECT_NEAR(camera->fieldOfView, 65.0f, 1e-4f);

  follow->ResetFowardCamera();
  Frames(1);
  EXPECT_FALSE(follow->GetCameraZoomState()) << "0.01 s is over in one frame";
  Frames(1);
  ExpectNear(camera->transform()->position(), Vector3(0, 0, -14), 1e-4f, "back behind");
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-4f);
  // Without a new shot the shorter way back stays: back to the shot in one frame too.
  follow->ResetDuoSheCamera();
  Frames(1);
  EXPECT_FALSE(follow->GetCameraZoomState());
  EXPECT_NEAR(camera->fieldOfView, 65.0f, 1e-4f);

  follow->FowardMoveCamera(123.0f);
  Frames(1, 1.0f);
  Frames(1);
  // The forward shot has its own direction but the same distance of 6, and looks at a point 3
  // above the hero's origin instead of at the origin.
  const Vector3 forward = Vector3(-1.35f, 1.0f, -1.0f).Normalized();
  ExpectNear(Offset(), forward * 6.0f, 1e-4f, "the forward shot's place");
  ExpectNear(Looking(), (Vector3(0, 3, 0) - forward * 6.0f).Normalized(), 1e-4f, "looking over the hero");

  // The shots are built on the hero's axes, so without a target they throw.
  follow->SetTag(nullptr);
  EXPECT_THROW(follow->DuoSheMoveCamera(), std::invalid_argument);
  EXPECT_THROW(follow->FowardMoveCamera(0.0f), std::invalid_argument);
}

TEST_F(CameraFollowTest, AnOffsetEasesAlongItsCurveTowardsTheMidpointAndBack) {
  Rig();
  follow->ResetOffestCamera();
  EXPECT_FALSE(follow->GetCameraZoomState()) << "no offset yet: nothing to go back from";
  engine::Transform* other = MakeObject("Other", Vector3(4, 0, 0))->transform();
  struct Case {
    const char* what;
    engine::AnimationCurve curve;
  };
  const Case cases[] = {
      // Read at the elapsed share times its last key's time: 0.5 s of 1 s reads it at 1.
      {"a curve over two seconds of its own", engine::AnimationCurve::Linear(0, 0, 2, 1)},
      {"an empty curve is linear", engine::AnimationCurve()},
  };
  // Both curves give one half at 0.5 s, so the distance is 14 + (10 - 14) × 0.5 = 12. The first is
  // read at 0.5 × 2 = 1, half way up its line. Each round ends back at 14, where the next one
  // starts.
  for (const Case& c : cases) {
    follow->OffestCamera(10.0f, other, c.curve, 1.0f);
    Frames(1, 0.5f);
    // A frame of no length places the camera with the last step's values without moving the ease
    // on.
    Frames(1, 0.0f);
    EXPECT_NEAR(Distance(), 12.0f, 1e-3f) << c.what;
    Frames(1, 0.5f);
    EXPECT_FALSE(follow->GetCameraZoomState()) << c.what;
    Frames(1);
    EXPECT_NEAR(Distance(), 10.0f, 1e-3f) << c.what;
    // The midpoint between the hero at 0 and the other object at x = 4 is (2, 0, 0), seen from the
    // camera 10 behind the hero.
    ExpectNear(Looking(), (Vector3(2, 0, 0) - Vector3(0, 0, -10)).Normalized(), 1e-4f, c.what);
    follow->ResetOffestCamera();
    Frames(1, 1.0f);
    Frames(1);
    EXPECT_NEAR(Distance(), 14.0f, 1e-3f) << c.what;
  }
  EXPECT_THROW(follow->OffestCamera(10.0f, nullptr, engine::AnimationCurve(), 1.0f), std::invalid_argument);
  follow->SetTag(nullptr);
  EXPECT_THROW(follow->OffestCamera(10.0f, other, engine::AnimationCurve(), 1.0f), std::invalid_argument);
}

TEST_F(CameraFollowTest, ShakeOffsetsAddUpOnTheLastShakenPlaceWhileTheCameraStaysNearItsPlace) {
  Rig();
  const Vector3 place = camera->transform()->position();
  const int calls = HeadCalls();
  // 100 ms with a range of 10, so a tick adds at most 0.02 × 10 × 0.01 = 0.002 on each axis.
  follow->ShakeStart(100, 10);
  std::vector<Vector3> offsets;
  for (int frame = 0; frame < 16; ++frame) {
    Frames(1, 0.01f);
    offsets.push_back(camera->transform()->position() - place);
  }
  // Compares each frame with the one before. Since no draw is negative and each adds to the last
  // shaken place, an offset may grow or stay but not shrink.
  for (size_t i = 1; i < offsets.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const float step = offsets[i][axis] - offsets[i - 1][axis];
      // Each tick draws from [0, 0.02] × range × 0.01.
      EXPECT_GE(step, -1e-6f) << "frame " << i;
      EXPECT_LE(step, 0.002f + 1e-6f) << "frame " << i;
    }
  }
  EXPECT_GT(offsets.back().x + offsets.back().y + offsets.back().z, 0.0f);
  // These are the places after 0.13 s and 0.16 s, both past the end of the shake. The offset stays
  // where it was; it is not taken back.
  EXPECT_EQ(offsets[12], offsets[15]) << "over after 0.1 s";
  EXPECT_EQ(HeadCalls(), calls) << "never past the threshold";
}

TEST_F(CameraFollowTest, ShakeTimersAreTheFollowCamerasOwn) {
  Rig();
  TimeTaskManager& timers = TimeTaskManager::Instance();
  // The timer manager is shared, so only differences from this count are compared.
  const size_t before = timers.TaskCount();
  follow->ShakeStart(0, 10);
  follow->ShakeStart(-5, 10);
  EXPECT_EQ(timers.TaskCount(), before) << "no time, no shake";

  // A new shake leaves the running one's timers alone: its end clears the shake at its own time.
  follow->ShakeStart(100, 10);
  Frames(5, 0.01f);
  follow->ShakeStart(1000, 10);
  // Now 0.15 s after the first shake began, so its end at 0.1 s has passed, while the second one
  // still has most of its second to run.
  Frames(10, 0.01f);
  const Vector3 shaken = camera->transform()->position();
  Frames(20, 0.01f);
  EXPECT_EQ(camera->transform()->position(), shaken) << "the first shake's end stopped both";
  // Each shake has two timers. The first one's are gone, the second one's remain although the
  // camera no longer shakes.
  EXPECT_EQ(timers.TaskCount(), before + 2) << "the second shake's timers still run";

  // Destroying the camera cancels every timer it started, the older shake's too.
  follow->ShakeStart(2000, 10);
  Frames(1);
  // The third shake adds two more to the second one's two.
  EXPECT_EQ(timers.TaskCount(), before + 4);
  engine::Object::DestroyImmediate(follow);
  Frames(1);
  EXPECT_EQ(timers.TaskCount(), before);
}

TEST_F(CameraFollowTest, ShakesDoNotShowWhileTheMoveModeHoldsTheCamera) {
  Rig();
  // Without a duration the pose is taken in the first frame, and a field of view of 0 leaves the
  // view alone.
  follow->MoveCamera(1, Vector3(3, 4, 5), Vector3::zero, 0.0f, 0.0f);
  follow->ShakeStart(200, 100);
  // Ten frames of 0.03 s outlast the 200 ms shake, so its end is covered too. The place must match
  // exactly, with no tolerance.
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1, 0.03f);
    EXPECT_EQ(camera->transform()->position(), Vector3(3, 4, 5));
  }
}

// The camera's place does not depend on the scripts' singleton: without it, or with a failing one, it
// is placed all the same.
struct ScriptCase {
  const char* what;
  // Null stands for no module at all.
  const char* characterManager;
  // Null when the case must log nothing; otherwise a text the error has to contain.
  const char* errorLine;
};

// Derives from the plain fixture to use its Rig(), and has its own name so that only its tests run
// once for each script case.
class CameraFollowScriptsTest : public CameraFollowTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CameraFollowScriptsTest, TheCameraIsPlacedWithoutUpdateAllHeadOrWhenItFails) {
  const ScriptCase& c = GetParam();
  Rig(c.characterManager);
  hero->SetPosition(Vector3(5, 0, 0));
  Frames(1);
  EXPECT_EQ(camera->transform()->position(), Vector3(5, 0, -14));
  // The scripts are called twice, at the first placement in Rig() and after the hero's move of 5,
  // so a failing function is reported twice. The second placement also shows that the first
  // failure did not stop the camera.
  EXPECT_EQ(ErrorCount("CameraFollow: CharacterManager.UpdateAllHead failed"), c.errorLine ? 2u : 0u);
  if (c.errorLine) {
    EXPECT_EQ(ErrorCount(c.errorLine), 2u);
  }
}

// A missing module, singleton or function is passed over in silence; only a function that is there
// and fails is logged.
const ScriptCase kScriptCases[] = {
    {"no module", nullptr, nullptr},
    {"a singleton without the function", "return { Instance = function() return {} end }", nullptr},
    {"a module without a singleton", "return { Instance = function() return nil end }", nullptr},
    {"a function that fails",
     "local m = {} function m.Instance() return m end function m.UpdateAllHead() error('no heads today') end "
     "return m",
     "no heads today"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, CameraFollowScriptsTest, ::testing::ValuesIn(kScriptCases));

}  // namespace
