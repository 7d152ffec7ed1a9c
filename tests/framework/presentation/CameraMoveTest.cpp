// [CameraMove] pinch zoom: the region, the scale step and the snap when the pinch pauses.
#include "framework/presentation/CameraMove.h"

#include <gtest/gtest.h>

#include <vector>

#include "CameraTestSupport.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::Vector2;

class CameraMoveTest : public cameratest::CameraFixture {};

TEST_F(CameraMoveTest, ItWritesTheScreenSizeWhenItStarts) {
  MakeMainCamera()->gameObject()->AddComponent<CameraMove>();
  // One frame is needed for the component to start, and the message appears only then.
  Frames(1);
  EXPECT_EQ(ErrorCount("当前设备分辨率的宽:1280, 高:720"), 1u);
}

TEST_F(CameraMoveTest, APinchChangesTheViewInItsRegionAndSnapsWhenItPauses) {
  // On 1280x720 the region is x in (540, 1280) or y in (620, 720). Fingers move along y = 300, one
  // frame of 0.02 s per pair of positions, then rest.
  struct Pinch {
    const char* what;
    bool on;
    std::vector<std::pair<Vector2, Vector2>> fingers;
    // The view expected after the pause, on the camera and on the component alike. 75 is also the
    // starting view, so in the cases that end there the snap count tells whether the pinch was
    // handled at all.
    float fov;
    int snaps;
  };
  // Only x changes in the first two cases: the gap goes 100, 120, 140, 160 when spreading and back
  // from 160 to 100 when closing.
  const Pinch pinches[] = {
      {"spreading, then pausing, snaps to the minimum",
       true,
       {{{600, 300}, {700, 300}}, {{590, 300}, {710, 300}}, {{580, 300}, {720, 300}}, {{570, 300}, {730, 300}}},
       21.0f,
       1},
      {"closing, then pausing, snaps to the maximum",
       true,
       {{{570, 300}, {730, 300}}, {{580, 300}, {720, 300}}, {{590, 300}, {710, 300}}, {{600, 300}, {700, 300}}},
       75.0f,
       1},
      // Touch 0 left of the region: only touch 1's place is kept, and nothing zooms.
      {"the first finger outside the region",
       true,
       {{{100, 300}, {700, 300}}, {{90, 300}, {720, 300}}, {{80, 300}, {740, 300}}},
       75.0f,
       1},
      {"the first finger above the middle counts as inside",
       true,
       {{{100, 650}, {700, 300}}, {{100, 640}, {720, 300}}, {{100, 630}, {740, 300}}},
       21.0f,
       1},
      {"pinch zoom off",
       false,
       {{{600, 300}, {700, 300}}, {{590, 300}, {710, 300}}, {{580, 300}, {720, 300}}},
       75.0f,
       0},
  };
  for (const Pinch& pinch : pinches) {
    engine::Camera* camera = MakeMainCamera();
    camera->fieldOfView = 75.0f;
    auto* zoom = camera->gameObject()->AddComponent<CameraMove>();
    int snaps = 0;
    // The callback holds a reference to this round's counter, so the component must not outlive
    // the round. The DestroyImmediate at the end sees to that.
    zoom->touchViewSuccesss = [&snaps] { ++snaps; };
    zoom->SetCameraMove(pinch.on);
    Frames(1);
    Input::PressFinger(0, pinch.fingers[0].first);
    Input::PressFinger(1, pinch.fingers[0].second);
    Frames(1);
    for (size_t i = 1; i < pinch.fingers.size(); ++i) {
      Input::MoveFinger(0, pinch.fingers[i].first);
      Input::MoveFinger(1, pinch.fingers[i].second);
      Frames(1);
      EXPECT_EQ(camera->fieldOfView, 75.0f) << pinch.what << ": nothing shows while both fingers move";
    }
    // The first frame in which neither finger moves is the pause, and the snap is due in it.
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, pinch.fov) << pinch.what;
    EXPECT_FLOAT_EQ(zoom->fieldOfView, pinch.fov) << pinch.what;
    EXPECT_EQ(snaps, pinch.snaps) << pinch.what;
    Frames(3);
    EXPECT_EQ(snaps, pinch.snaps) << pinch.what << ": a resting pinch snaps once";
    // The player is not restarted between these cases, so the fingers are lifted and two frames
    // run before the next round presses them again.
    Input::ReleaseFinger(0);
    Input::ReleaseFinger(1);
    Frames(2);
    engine::Object::DestroyImmediate(camera->gameObject());
  }
}

}  // namespace
