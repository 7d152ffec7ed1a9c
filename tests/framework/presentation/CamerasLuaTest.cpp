// [cameras_lua] the camera behaviours as the scripts drive them; every chunk leaves the Lua stack as it
// was, and a call missing what it reads is a script error.
#include <gtest/gtest.h>

#include <string>

#include "CameraTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "framework/presentation/CameraBulletTime.h"
#include "framework/presentation/CameraFollow.h"
#include "framework/presentation/CameraMove.h"
#include "framework/presentation/CameraRenderTexture.h"
#include "framework/scripting/LuaManager.h"
#include "support/LuaSnippet.h"

namespace {

using engine::Vector3;

// Drives the camera behaviours through Lua instead of C++ calls. The fixture builds a main camera
// with the four behaviours and three named objects, then stores the camera, its follow behaviour
// and two transforms as Lua globals. Each test walks a table of chunks and compares the string a
// chunk returns with the expected one. The chunks of one test share one environment and one scene,
// so a later row sees what an earlier row left behind, and the order of rows matters.
class CamerasLuaTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    StartScripts();
    engine::Camera* camera = MakeMainCamera();
    follow = camera->gameObject()->AddComponent<CameraFollow>();
    camera->gameObject()->AddComponent<CameraBulletTime>();
    camera->gameObject()->AddComponent<CameraMove>();
    camera->gameObject()->AddComponent<CameraRenderTexture>();
    MakeObject("Hero", Vector3::zero);
    MakeObject("Other", Vector3(4, 0, 0));
    MakeObject("Screen", Vector3::zero)->AddComponent<engine::WidgetTexture>();
    Frames(1);
    // These names are assigned without "local", so they outlive this chunk and every later one can
    // use them. "camera" is the game object, while "hero" and "other" are transforms, which is
    // what the follow and show calls are given.
    Run("camera = GameObject.Find('Main Camera') follow = camera:GetComponent('CameraFollow') "
        "hero = GameObject.Find('Hero').transform other = GameObject.Find('Other').transform");
  }

  // Runs a chunk in the one environment the scripts use and returns its result as text, so that a
  // failed expectation prints readable values.
  static std::string Run(const std::string& code) { return test::RunSnippet(*LuaManager::GetUniqueEnv(), code); }

  // The same component the Lua global "follow" names, kept for checks from the C++ side. The scene
  // owns it.
  CameraFollow* follow = nullptr;
};

// One row: "what" only labels a failure, "code" is the chunk and "expected" is the exact string it
// must return. Numbers are formatted inside the chunk, so "%g" gives "17" where a plain Lua float
// prints as "17.0".
struct Case {
  const char* what;
  const char* code;
  const char* expected;
};

// In the first row the hero stands at the origin and the direction is -1 along z, so a camera at z
// -14 is 14 units away from it. That row runs no frame, which shows that SetTag places the camera
// at once.
TEST_F(CamerasLuaTest, ScriptsDriveTheFollowCameraAndTheShakes) {
  const Case cases[] = {
      {"following, placed at once and told to the heads",
       "follow:SetDir(Vector3(0, 0, -1)) follow:SetTag(hero) "
       "return string.format('%g %d', camera.transform.position.z, require('CharacterManager').Instance().calls)",
       "-14 1"},
      {"a preset by its name", "follow:SwitchConfig(CameraDistance.Far) return tostring(follow:GetCameraZoomState())",
       "true"},
      {"an offset along a script's curve",
       "follow:OffestCamera(10, other, AnimationCurve({ Keyframe(0, 0), Keyframe(1, 1) }), 1) "
       "follow:ResetOffestCamera() return 'ok'",
       "ok"},
      {"an offset without its target is a script error",
       "local ok, e = pcall(function() follow:OffestCamera(10, nil, AnimationCurve(), 1) end) "
       "return tostring(ok) .. ' ' .. tostring(string.find(e, 'no target transform', 1, true) ~= nil)",
       "false true"},
      {"a move with the scripts' ease number",
       "follow:MoveCamera(Ease.OutQuad, Vector3(1, 2, 3), Vector3(0, 90, 0), 50, 0.5) follow:ResetMoveCamera() "
       "return 'ok'",
       "ok"},
      {"a shake", "follow:ShakeStart(300, 20) return 'ok'", "ok"},
      {"the preset type",
       "local c = CameraFollow.CameraConfig(17, Vector3(0, 2, 0)) "
       "return string.format('%g %g', c.distance, c.lookAtHeight.y)",
       "17 2"},
      {"the viewport shake and its shared flag",
       "SC_shakeCamera.shakeCamera(3) return tostring(SC_shakeCamera.isshakeCamera) .. ' ' .. SC_shakeCamera.shakeINT",
       "true 3.0"},
      {"the live time-scale changes", "return tostring(#ChangeTimeScale.changeTimeScaleList)", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.what;
  // The flag was raised by the second row. No frame has run since then, so C++ must still read the
  // value the script saw.
  EXPECT_TRUE(follow->GetCameraZoomState()) << "the far preset's reset runs";
}

// The failing rows hand the method to pcall with its object as the first argument, because the
// colon form cannot be passed as a value. The texture row sets "cam" before it asks for a texture,
// then reads the width from the widget and the height from the camera, so both ends must hold a
// 1280 by 720 texture.
TEST_F(CamerasLuaTest, ScriptsStartAShowTuneThePinchAndShowTheCameraInAWidget) {
  const Case cases[] = {
      {"a show",
       "local show = camera:GetComponent('CameraBulletTime') "
       "show:StartPlayBulletTimeShow(hero, other, 1, 1, 2, 999, 10, 0.5, 0, 1) return 'ok'",
       "ok"},
      {"a show without its targets is a script error",
       "local show = camera:GetComponent('CameraBulletTime') "
       "return tostring(pcall(show.StartPlayBulletTimeShow, show, nil, other, 1, 1, 2, 999, 10, 0.5, 0, 1))",
       "false"},
      {"the pinch's fields and its snap callback",
       "local pinch = camera:GetComponent('CameraMove') pinch.minFieldOfView = 30 "
       "pinch.touchViewSuccesss = function() snapped = true end pinch:SetCameraMove(false) "
       "return string.format('%g %s', pinch.minFieldOfView, type(pinch.touchViewSuccesss))",
       "30 function"},
      {"a texture widget without a widget is a script error",
       "local render = camera:GetComponent('CameraRenderTexture') "
       "return tostring(pcall(render.SetTargetTexture, render, nil))",
       "false"},
      {"a texture widget shows the camera's texture",
       "local render = camera:GetComponent('CameraRenderTexture') render.cam = camera:GetComponent('Camera') "
       "local widget = GameObject.Find('Screen'):GetComponent('WidgetTexture') render:SetTargetTexture(widget) "
       "return string.format('%d %d', widget.mainTexture.width, render.cam.targetTexture.height)",
       "1280 720"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.what;
  Frames(1);
  // 0.5 is the value the first row passed to the show. After one frame it is the global time
  // scale, and the refused call without a first target has not disturbed it.
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

}  // namespace
