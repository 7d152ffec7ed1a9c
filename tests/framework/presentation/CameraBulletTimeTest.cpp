// [CameraBulletTime] the show's phases on real time, its geometry and stop test, the refused values,
// and its end when it is destroyed, disabled or asked again.
#include "framework/presentation/CameraBulletTime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CameraTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/presentation/CameraFollow.h"

namespace {

using engine::Vector3;

struct Show {
  float cameraMoveDuration = 1.0f;
  float showDuration = 1.0f;
  float backDuration = 2.0f;
  float degree = 999.0f;
  float fov = 10.0f;
  float timeScale = 0.5f;
  float deHeight = 10.0f;
  int isBack = 1;
};

// The camera at (0, 5, -10) with a follow camera beside it; the targets at (-2, 0, 0) and (2, 0, 0).
class CameraBulletTimeTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    StartScripts();
    camera = MakeMainCamera();
    camera->transform()->SetPosition(Vector3(0, 5, -10));
    follow = camera->gameObject()->AddComponent<CameraFollow>();
    bullet = camera->gameObject()->AddComponent<CameraBulletTime>();
    first = MakeObject("First", Vector3(-2, 0, 0))->transform();
    second = MakeObject("Second", Vector3(2, 0, 0))->transform();
    Frames(1);
  }

  void Play(const Show& show) {
    bullet->StartPlayBulletTimeShow(first, second, show.cameraMoveDuration, show.showDuration, show.backDuration,
                                    show.degree, show.fov, show.timeScale, show.deHeight, show.isBack);
  }
  Vector3 Position() const { return camera->transform()->position(); }

  engine::Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
  CameraBulletTime* bullet = nullptr;
  engine::Transform* first = nullptr;
  engine::Transform* second = nullptr;
};

TEST_F(CameraBulletTimeTest, ValuesTheStepsWouldDivideByAreRefusedWithAnErrorNamingThem) {
  struct Case {
    const char* what;
    Show show;
    const char* error;
  };
  const Case cases[] = {
      {"a time scale of 0", {1, 1, 2, 30, 10, 0.0f}, "refused, timeScale is 0;"},
      {"a negative time scale", {1, 1, 2, 30, 10, -1.0f}, "refused, timeScale is -1;"},
      {"no swing-in time", {0.0f, 1, 2}, "refused, cameraMoveDuration is 0;"},
      {"no show", {1, -0.5f, 2}, "refused, showDuration is -0.5;"},
      {"a way back that ends with the show",
       {1, 1, 1.0f},
       "refused, backDuration is 1; it must be above showDuration (1)"},
  };
  for (const Case& c : cases) {
    Play(c.show);
    Frames(3);
    EXPECT_EQ(ErrorCount(c.error), 1u) << c.what;
    EXPECT_FALSE(bullet->IsPlaying()) << c.what;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
    EXPECT_TRUE(follow->enabled()) << c.what;
  }
  EXPECT_THROW(bullet->StartPlayBulletTimeShow(first, nullptr, 1, 1, 2, 30, 10, 0.5f, 0, 1), std::invalid_argument);
}

TEST_F(CameraBulletTimeTest, AShowWithoutOrbitSlowsTimeWidensTheViewRaisesTheCameraFollowsItsTargetAndGoesBack) {
  Play(Show{});
  Frames(1);
  EXPECT_TRUE(bullet->IsPlaying());
  EXPECT_FALSE(follow->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // k = 1 and a real step of 0.02: the view moves 2% of the way; the height by the frame's scaled time
  // times the scale (this first frame's time was scaled by 1, so 0.02 × 0.5).
  EXPECT_NEAR(camera->fieldOfView, 60.2f, 1e-4f);
  EXPECT_NEAR(Position().y, 5.1f, 1e-4f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-5f);
  Frames(1);
  // Slowed, the height moves by 0.01 × 0.5 of the way, a quarter of the view's share.
  EXPECT_NEAR(camera->fieldOfView, 60.396f, 1e-4f);
  EXPECT_NEAR(Position().y, 5.1495f, 1e-4f);
  EXPECT_EQ(HeadCalls(), 2);

  first->SetPosition(Vector3(-1, 0, 0));
  const Vector3 before = Position();
  Frames(1);
  // Then the step towards the raised start pulls it back by its 0.5% share.
  EXPECT_NEAR(Position().x - before.x, 0.995f, 1e-4f) << "the camera moves with the first target";

  Frames(47);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "still in the show after 1 real second less a frame";
  const float widest = camera->fieldOfView;
  Frames(25);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "on the way back";
  EXPECT_LT(camera->fieldOfView, widest);
  EXPECT_TRUE(bullet->IsPlaying());
  Frames(30);
  EXPECT_FALSE(bullet->IsPlaying());
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_TRUE(follow->enabled());
  EXPECT_GT(HeadCalls(), 70) << "every show and back step";
}

TEST_F(CameraBulletTimeTest, TheOrbitSwingsTowardsItsNearestCandidateAndStopsAtTheAngleLimit) {
  // Candidates 120, 60, 60 and 120 degrees from the camera: the second wins the tie, the orbit turns
  // positive (towards -x) by 60 degrees a real second, and the stop test fires 30 degrees from the
  // second target's side.
  Show show;
  show.showDuration = 2.0f;
  show.backDuration = 3.0f;
  show.degree = 30.0f;
  show.timeScale = 0.2f;
  show.deHeight = 0.0f;
  Play(show);
  Frames(5);
  EXPECT_LT(Position().x, -0.5f);
  Frames(70);
  const Vector3 fromMiddle = Position() - Vector3(0, 5, 0);
  EXPECT_NEAR(Vector3::Angle(fromMiddle, Vector3(-1, 0, 0)), 30.0f, 1.5f);
  const int calls = HeadCalls();
  const Vector3 stopped = Position();
  const float fov = camera->fieldOfView;
  Frames(20);
  EXPECT_EQ(engine::Time::timeScale(), 0.2f);
  EXPECT_EQ(HeadCalls(), calls) << "a stopped orbit calls no more";
  EXPECT_EQ(Position(), stopped) << "nor turns, nor changes the height";
  EXPECT_GT(camera->fieldOfView, fov) << "but the view still widens";
}

TEST_F(CameraBulletTimeTest, WithoutTheWayBackTheCameraWaitsThenTheViewSnapsBack) {
  Show show;
  show.isBack = 0;
  Play(show);
  Frames(60);
  const Vector3 left = Position();
  const int calls = HeadCalls();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(30);
  EXPECT_EQ(Position(), left);
  EXPECT_EQ(HeadCalls(), calls);
  Frames(15);
  EXPECT_FALSE(bullet->IsPlaying());
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_TRUE(follow->enabled());
}

TEST_F(CameraBulletTimeTest, ARequestWhileAShowRunsIsDroppedAndADisabledShowStandsStill) {
  Play(Show{});
  Frames(10);
  Show other;
  other.timeScale = 0.1f;
  Play(other);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  bullet->SetEnabled(false);
  const float fov = camera->fieldOfView;
  Frames(200);
  EXPECT_TRUE(bullet->IsPlaying());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(camera->fieldOfView, fov);
  bullet->SetEnabled(true);
  Frames(100);
  EXPECT_FALSE(bullet->IsPlaying());
}

TEST_F(CameraBulletTimeTest, DestroyedMidShowItEndsTheShowAsItsEndDoes) {
  struct Case {
    const char* what;
    bool wholeCamera;
  };
  const Case cases[] = {{"the show alone", false}, {"the camera with everything on it", true}};
  for (const Case& c : cases) {
    Play(Show{});
    Frames(10);
    ASSERT_EQ(engine::Time::timeScale(), 0.5f) << c.what;
    if (!c.wholeCamera) {
      engine::Object::DestroyImmediate(bullet);
      EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
      EXPECT_EQ(camera->fieldOfView, 60.0f) << c.what;
      EXPECT_TRUE(follow->enabled()) << c.what;
      bullet = camera->gameObject()->AddComponent<CameraBulletTime>();
      Frames(1);
    } else {
      engine::Object::DestroyImmediate(camera->gameObject());
      EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
      Frames(1);
    }
  }
}

}  // namespace
