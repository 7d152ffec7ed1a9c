// [SC_shakeCamera, shakecameraControl, y_shake, CameraLocationTracker and its followers, BallCamera,
// ChangeTimeScale, CameraRenderTexture] the small camera behaviours, each case in a world of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "CameraTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderTexture.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "framework/presentation/BallCamera.h"
#include "framework/presentation/CameraLocationTracker.h"
#include "framework/presentation/CameraRenderTexture.h"
#include "framework/presentation/CameraShake.h"
#include "framework/presentation/ChangeTimeScale.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector3;

// Add and MakeRenderCamera are static, so a case that never runs a frame can be a lambda without a
// capture. The cases that call Frames need the fixture and capture this.
class CameraHelpersTest : public cameratest::CameraFixture {
 protected:
  template <class T>
  static T* Add(const std::string& name, Vector3 position = Vector3::zero) {
    // The object is placed before T is added, so T finds its transform at the wanted position from
    // the moment it exists.
    return MakeObject(name, position)->AddComponent<T>();
  }

  // A camera that the trackers follow: tagged "RenderCamera" at (1, 2, 3), looking 60 degrees down.
  static engine::Camera* MakeRenderCamera() {
    GameObject* object = MakeObject("Render Camera", Vector3(1, 2, 3));
    object->SetTag("RenderCamera");
    object->transform()->SetRotation(engine::Quaternion::Euler(60, 0, 0));
    auto* camera = object->AddComponent<engine::Camera>();
    // 50 differs from the field of view of 60 that MakeMainCamera gives, so a check on the tracked
    // FOV also tells which of the two cameras was read.
    camera->fieldOfView = 50.0f;
    return camera;
  }
};

// Compares each axis on its own with an absolute tolerance of 1e-4, which leaves room for the
// rounding of rotated vectors. The label is printed with whichever axis fails.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(CameraHelpersTest, EachBehaviourDoesItsPart) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  // The lambdas are only stored here. Each runs in the loop at the end of the test, after the
  // player has been restarted for it.
  const Case cases[] = {
      {"the shake flag is shared: the first shaker to finish lowers it for all",
       [this] {
         engine::Camera* camera = MakeMainCamera();
         auto* early = Add<SC_shakeCamera>("Early");
         // One frame before the call lets the shaker start. The clock of the shake is counted from
         // the call: 5 + 1 + 2 + 2 frames of 0.01 s leave the flag up, and the eleventh frame
         // lowers it.
         Frames(1, 0.01f);
         SC_shakeCamera::shakeCamera(5.0f);
         Frames(5, 0.01f);
         auto* late = Add<SC_shakeCamera>("Late");
         Frames(1, 0.01f);
         // A second call within the shake: one shake, with the later intensity (0 puts x at -0.005).
         SC_shakeCamera::shakeCamera(0.0f);
         Frames(2, 0.01f);
         EXPECT_NEAR(camera->rect.x, -0.005f, 1e-7f);
         EXPECT_EQ(late->cam.Get(), camera);
         Frames(2, 0.01f);
         EXPECT_TRUE(SC_shakeCamera::isshakeCamera);
         Frames(1, 0.01f);
         EXPECT_FALSE(SC_shakeCamera::isshakeCamera) << "0.1 s after the first call";
         EXPECT_EQ(camera->rect, Rect(0, 0, 1, 1));
         EXPECT_NEAR(early->shakeTime, 0.1f, 1e-6f) << "reset by its finish";
         // Late joined after five frames of the shake, so its own countdown from 0.1 is unfinished
         // when Early lowers the shared flag. It is neither run out nor reset.
         EXPECT_GT(late->shakeTime, 0.0f);
         EXPECT_LT(late->shakeTime, 0.1f) << "stopped part way";
       }},
      {"with an intensity of 5 the viewport moves between -0.005 and 0.02 on each axis",
       [this] {
         engine::Camera* camera = MakeMainCamera();
         Add<SC_shakeCamera>("Shaker");
         Frames(1, 0.01f);
         // Both start beyond the far side of the expected range, so the first sample replaces them
         // and neither starting value can pass for a result.
         float low = 1.0f;
         float high = -1.0f;
         for (int shake = 0; shake < 200; ++shake) {
           SC_shakeCamera::shakeCamera(5.0f);
           // Eleven frames outlast one shake of 0.1 s, so every round begins a new one. The frame
           // that puts the viewport back at 0 does no harm, since 0 lies inside the bounds.
           for (int frame = 0; frame < 11; ++frame) {
             Frames(1, 0.01f);
             low = std::min({low, camera->rect.x, camera->rect.y});
             high = std::max({high, camera->rect.x, camera->rect.y});
           }
         }
         // The bounds fit 0.005 * (5 * r - 1) with r from 0 to 1: -0.005 at r = 0 and 0.02 at r =
         // 1. An intensity of 0 gives -0.005 for any r, which is the value the case before this
         // one expects.
         EXPECT_GE(low, -0.005f);
         EXPECT_LE(high, 0.02f);
         // The range must also be nearly filled. The outer 0.001 at each end is 4% of the 0.025
         // span, so about 4000 evenly spread samples are all but certain to reach both.
         EXPECT_LT(low, -0.004f);
         EXPECT_GT(high, 0.019f);
       }},
      {"without a main camera a shake keeps its clock and moves no viewport",
       [this] {
         Add<SC_shakeCamera>("Shaker");
         Frames(1, 0.01f);
         SC_shakeCamera::shakeCamera(5.0f);
         Frames(11, 0.01f);
         EXPECT_FALSE(SC_shakeCamera::isshakeCamera);
       }},
      {"a shake control raises the flag every frame from 2 to 4 seconds after its start",
       [this] {
         auto* control = Add<shakecameraControl>("Control");
         control->shakeInt = 3.0f;
         // 19 frames of 0.1 s stop at 1.9 s, just short of the window, and the next two reach 2.1
         // s.
         Frames(19, 0.1f);
         EXPECT_FALSE(SC_shakeCamera::isshakeCamera);
         Frames(2, 0.1f);
         EXPECT_TRUE(SC_shakeCamera::isshakeCamera);
         EXPECT_EQ(SC_shakeCamera::shakeINT, 3.0f);
         // This world has no shaker to lower the flag, so the test does it. Finding it up again at
         // 3.1 s shows that the control raises it repeatedly and not just once.
         SC_shakeCamera::isshakeCamera = false;
         Frames(10, 0.1f);
         EXPECT_TRUE(SC_shakeCamera::isshakeCamera);
         EXPECT_FALSE(control->end);
         Frames(15, 0.1f);
         EXPECT_TRUE(control->end);
         // At 4.6 s the window is past. The flag is lowered by hand once more, and this time it
         // has to stay down.
         SC_shakeCamera::isshakeCamera = false;
         Frames(5, 0.1f);
         EXPECT_FALSE(SC_shakeCamera::isshakeCamera) << "over";
       }},
      {"a curve shake made late in the game shakes as one made at the start",
       [this] {
         // Ten seconds pass before the shaker exists, so a curve read by the time since the game
         // began, not since the shaker's own start, would already be far along.
         Frames(500, 0.02f);
         auto* shaker = Add<y_shake>("Shaker");
         float low = 0.0f;
         float high = 0.0f;
         for (int step = 0; step < 125; ++step) {
           Frames(1, 0.02f);
           const float y = shaker->transform()->position().y;
           low = std::min(low, y);
           high = std::max(high, y);
         }
         // The curve's peaks, less what it read while it waited.
         EXPECT_GT(high, 0.35f);
         EXPECT_LT(low, -0.3f);
       }},
      {"without a render camera the position is zero and the followers that need its transform stay",
       [this] {
         MakeMainCamera();
         Add<CameraLocationTracker>("Tracker");
         // Starts away from the origin so that the move to the zero cameraLoc can be seen. The
         // mirror gets a turn of 30 degrees for the opposite reason: to show that it is left
         // alone.
         auto* match = Add<MatchOrientation>("Match", Vector3(5, 5, 5));
         auto* mirror = Add<MirrorMainCamera>("Mirror");
         mirror->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
         auto* face = Add<FaceCamera>("Face");
         Frames(3);
         EXPECT_EQ(CameraLocationTracker::cameraLoc, Vector3::zero);
         EXPECT_EQ(CameraLocationTracker::cameraTransform.Get(), nullptr);
         EXPECT_EQ(match->transform()->position(), Vector3::zero);
         EXPECT_EQ(mirror->transform()->rotation(), engine::Quaternion::Euler(0, 30, 0));
         EXPECT_EQ(face->transform()->localScale(), Vector3::one);
         EXPECT_EQ(face->transform()->rotation(), engine::Quaternion::identity);
         // The main camera is not the one tracked, yet its renders are counted: one camera over
         // three frames gives 3.
         EXPECT_EQ(CameraLocationTracker::frameCount, 3) << "once per camera render";
       }},
      {"with a render camera the tracker publishes it and the followers follow",
       [this] {
         MakeRenderCamera();
         MakeMainCamera();
         Add<CameraLocationTracker>("Tracker");
         auto* match = Add<MatchOrientation>("Match");
         auto* mirror = Add<MirrorMainCamera>("Mirror");
         auto* face = Add<FaceCamera>("Face");
         Frames(1);
         EXPECT_EQ(CameraLocationTracker::cameraLoc, Vector3(1, 2, 3));
         EXPECT_FLOAT_EQ(CameraLocationTracker::FOV, 50.0f);
         EXPECT_NEAR(CameraLocationTracker::Aspect, 1280.0f / 720.0f, 1e-5f);
         EXPECT_EQ(CameraLocationTracker::frameCount, 2) << "two cameras rendered";
         ExpectNear(match->transform()->position(), Vector3(1, 2, 3), "matched");
         EXPECT_EQ(mirror->transform()->rotation(), engine::Quaternion::Euler(60, 0, 0));
         // Behind the view 60 degrees down: it looks at (0, 0.3, -0.5) and stretches by the view angle.
         ExpectNear(face->transform()->forward(), Vector3(0, 0.514495755f, -0.857492926f), "billboard");
         EXPECT_NEAR(face->transform()->localScale().y, 1.03878764f, 1e-5f);
       }},
      {"an aspect fix follows the aspect for two seconds after the scene load, then stops",
       [this] {
         engine::Camera* tracked = MakeRenderCamera();
         Add<CameraLocationTracker>("Tracker");
         auto* fix = Add<AspectRatioFix>("Fix", Vector3(3, 1, 2));
         Frames(1);
         // 3 / 1.5 * 1.7778 * 1.05 is about 3.733. Only x follows the aspect; z keeps its 2.
         EXPECT_NEAR(fix->transform()->localPosition().x, 3.0f / 1.5f * (1280.0f / 720.0f) * 1.05f, 1e-4f);
         EXPECT_EQ(fix->transform()->localPosition().z, 2.0f);
         Frames(49);
         // Half the viewport width halves the aspect to 640 / 720, one second after the load. The
         // new x, about 1.867, is again worked out from the original 3 and not from the 3.733
         // already set.
         tracked->rect = Rect(0, 0, 0.5f, 1);
         Frames(2);
         EXPECT_NEAR(fix->transform()->localPosition().x, 3.0f / 1.5f * (640.0f / 720.0f) * 1.05f, 1e-4f);
         Frames(50);
         // 102 frames of 0.02 s have passed, which is 2.04 s, so the return to the full viewport
         // must leave x where it was.
         tracked->rect = Rect(0, 0, 1, 1);
         Frames(5);
         EXPECT_NEAR(fix->transform()->localPosition().x, 3.0f / 1.5f * (640.0f / 720.0f) * 1.05f, 1e-4f);
       }},
      {"a ball camera keeps level with its ball",
       [this] {
         auto* rig = Add<BallCamera>("Rig", Vector3(0, 0, 9));
         rig->ball = MakeObject("Ball", Vector3(3, 4, 5))->transform();
         Frames(1);
         // x and y come from the ball, while z stays the rig's own 9 and not the ball's 5.
         EXPECT_EQ(rig->transform()->localPosition(), Vector3(3, 4, 9));
       }},
      {"a time scale of 0 is set on the first frame and 1 restored after its real seconds",
       [this] {
         auto* change = Add<ChangeTimeScale>("Slow");
         change->scale = 0.0f;
         Frames(1, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 0.0f);
         EXPECT_EQ(ErrorCount("开始了"), 1u);
         // Scaled time stands still at a scale of 0, so the change can end only if it counts real
         // seconds. Ten frames of 0.1 s in all still hold the scale, and two more pass the end.
         Frames(9, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 0.0f);
         Frames(2, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 1.0f);
         EXPECT_EQ(ErrorCount("结束了"), 1u);
         EXPECT_TRUE(change->isEnd);
       }},
      {"a cancel keeps the scale; CancelAllChangeTimeScale stops every one",
       [this] {
         auto* first = Add<ChangeTimeScale>("First");
         first->scale = 0.5f;
         auto* second = Add<ChangeTimeScale>("Second");
         second->scale = 0.25f;
         // The long delay keeps the second change waiting at the cancel, 0.3 s in, while the first
         // has already set its 0.5. One cancel thus meets both states.
         second->delayTime = 5.0f;
         Frames(3, 0.1f);
         EXPECT_EQ(ChangeTimeScale::changeTimeScaleList.size(), 2u);
         ChangeTimeScale::CancelAllChangeTimeScale();
         // Six seconds go beyond the delay of 5, so a second change that was still alive would
         // have set 0.25 by now.
         Frames(60, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 0.5f);
         EXPECT_TRUE(first->isStart && first->isEnd && second->isStart && second->isEnd);
         engine::Object::DestroyImmediate(first->gameObject());
         EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "a cancelled change keeps its scale when it goes";
         EXPECT_EQ(ChangeTimeScale::changeTimeScaleList.size(), 1u);
       }},
      {"destroyed between setting its scale and restoring it, a change restores 1",
       [this] {
         auto* change = Add<ChangeTimeScale>("Slow");
         change->scale = 0.3f;
         // Long enough that the change is still in force after 0.2 s, so the 1 seen later comes
         // from the destruction and not from its normal end.
         change->time = 10.0f;
         Frames(2, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 0.3f);
         engine::Object::Destroy(change->gameObject());
         Frames(1, 0.1f);
         EXPECT_EQ(engine::Time::timeScale(), 1.0f);
         EXPECT_TRUE(ChangeTimeScale::changeTimeScaleList.empty());
       }},
      {"a render texture of the screen's size is made once and shown by every widget given",
       [] {
         auto* render = Add<CameraRenderTexture>("Mirror");
         render->cam = render->gameObject()->AddComponent<engine::Camera>();
         auto* first = Add<engine::WidgetTexture>("First");
         auto* second = Add<engine::WidgetTexture>("Second");
         // No frame has run in this case: the call itself makes the texture, without waiting for
         // an update of the component.
         render->SetTargetTexture(first);
         const std::shared_ptr<engine::RenderTexture> texture = render->renderTexture();
         // A failed ASSERT leaves only this lambda, so the dereferences below are skipped and the
         // loop still goes on to the next case.
         ASSERT_NE(texture, nullptr);
         EXPECT_EQ(texture->width(), 1280);
         EXPECT_EQ(texture->height(), 720);
         EXPECT_EQ(texture->depth(), 0);
         EXPECT_EQ(render->cam->targetTexture(), texture);
         render->SetTargetTexture(second);
         EXPECT_EQ(render->renderTexture(), texture);
         EXPECT_EQ(first->mainTexture(), texture);
         EXPECT_EQ(second->mainTexture(), texture);
         EXPECT_THROW(render->SetTargetTexture(nullptr), std::invalid_argument);
       }},
      {"a destroyed render texture reads null, and the next widget given gets a new one",
       [] {
         auto* render = Add<CameraRenderTexture>("Mirror");
         render->cam = render->gameObject()->AddComponent<engine::Camera>();
         auto* widget = Add<engine::WidgetTexture>("Screen");
         render->SetTargetTexture(widget);
         const std::shared_ptr<engine::RenderTexture> texture = render->renderTexture();
         // The shared pointer held here keeps the memory while the engine object is destroyed, so
         // the getters have to notice a dead texture and not just an empty pointer. It also means
         // the replacement cannot reuse the address, which the inequality below relies on.
         engine::Object::DestroyImmediate(texture.get());
         EXPECT_EQ(render->renderTexture(), nullptr);
         EXPECT_EQ(render->cam->targetTexture(), nullptr);
         EXPECT_EQ(widget->mainTexture(), nullptr);
         render->SetTargetTexture(widget);
         ASSERT_NE(render->renderTexture(), nullptr);
         EXPECT_NE(render->renderTexture(), texture);
         EXPECT_EQ(render->cam->targetTexture(), render->renderTexture());
         EXPECT_EQ(widget->mainTexture(), render->renderTexture());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases lean on a fresh world. The cancel case ends with a time scale of 0.5, and two
    // cases expect exact values of the static frameCount.
    RestartPlayer();
    c.run();
  }
}

}  // namespace
