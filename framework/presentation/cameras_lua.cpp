/*
 * Publishes the camera behaviours to Lua in four groups: the follow camera, the camera shows and
 * zoom, the shakes and time-scale changes, and the trackers with the smaller rig behaviours. Most
 * entries bind a C++ member directly under its own name, so the code holds almost no logic of its
 * own. What matters is the kind of binding: per-instance or static, and a member pointer or a
 * lambda that hands back a value. RegisterCamerasLua runs the groups one after another on the same
 * environment.
 */
#include "framework/presentation/cameras_lua.h"

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/presentation/BallCamera.h"
#include "framework/presentation/CameraBulletTime.h"
#include "framework/presentation/CameraFollow.h"
#include "framework/presentation/CameraLocationTracker.h"
#include "framework/presentation/CameraMove.h"
#include "framework/presentation/CameraRenderTexture.h"
#include "framework/presentation/CameraShake.h"
#include "framework/presentation/ChangeTimeScale.h"

namespace {

using engine::Behaviour;
using engine::lua::LuaEnv;

// The enum is registered first, then the camera, then the preset type nested under the camera's
// name.
void ExportFollowCamera(LuaEnv& env) {
  // The values come from the C++ enumerators, so scripts name a distance instead of relying on its
  // number, and reordering the enum does not break them.
  env.Enum<CameraDistance>("CameraDistance")
      .Value("Near", CameraDistance::Near)
      .Value("Far", CameraDistance::Far)
      .Value("Close", CameraDistance::Close);

  // The names repeat the C++ members letter for letter, including OffestCamera and
  // FowardMoveCamera. Scripts have to use exactly these spellings, so a rename on the C++ side
  // should leave the strings alone or change the scripts with them.
  env.Class<CameraFollow, Behaviour>("CameraFollow")
      .Method("SetTag", &CameraFollow::SetTag)
      .Method("SetDir", &CameraFollow::SetDir)
      .Method("SetLength", &CameraFollow::SetLength)
      .Method("SwitchConfig", &CameraFollow::SwitchConfig)
      .Method("ResetOff", &CameraFollow::ResetOff)
      .Method("ZoomCamera", &CameraFollow::ZoomCamera)
      .Method("SetTargetParam", &CameraFollow::SetTargetParam)
      .Method("OffestCamera", &CameraFollow::OffestCamera)
      .Method("ResetOffestCamera", &CameraFollow::ResetOffestCamera)
      .Method("DuoSheMoveCamera", &CameraFollow::DuoSheMoveCamera)
      .Method("ResetDuoSheCamera", &CameraFollow::ResetDuoSheCamera)
      .Method("FowardMoveCamera", &CameraFollow::FowardMoveCamera)
      .Method("ResetFowardCamera", &CameraFollow::ResetFowardCamera)
      .Method("MoveCamera", &CameraFollow::MoveCamera)
      .Method("ResetMoveCamera", &CameraFollow::ResetMoveCamera)
      .Method("ShakeStart", &CameraFollow::ShakeStart)
      .Method("GetCameraZoomState", &CameraFollow::GetCameraZoomState);

  // Nested after its class: the class table is made by the class export.
  using CameraConfig = CameraFollow::CameraConfig;
  // A preset is a plain value with no Behaviour base, which is why scripts may construct it. They
  // can create it empty and fill in the two properties, or pass a float and a vector at once.
  env.Class<CameraConfig>("CameraFollow.CameraConfig")
      .Constructor<>()
      .Constructor<float, engine::Vector3>()
      .Property("distance", &CameraConfig::distance)
      .Property("lookAtHeight", &CameraConfig::lookAtHeight);
}

// Both classes here expose their tuning values as per-instance properties beside the methods that
// act on them.
void ExportCameraShows(LuaEnv& env) {
  env.Class<CameraBulletTime, Behaviour>("CameraBulletTime")
      .Method("StartPlayBulletTimeShow", &CameraBulletTime::StartPlayBulletTimeShow)
      .Method("CameraBulletTimeShow", &CameraBulletTime::CameraBulletTimeShow)
      .Property("cameraMoveDuration", &CameraBulletTime::cameraMoveDuration)
      .Property("showDuration", &CameraBulletTime::showDuration)
      .Property("backDuration", &CameraBulletTime::backDuration)
      .Property("degree", &CameraBulletTime::degree)
      .Property("fov", &CameraBulletTime::fov)
      .Property("timeScale", &CameraBulletTime::timeScale)
      .Property("deHeight", &CameraBulletTime::deHeight)
      .Property("target1", &CameraBulletTime::target1)
      .Property("target2", &CameraBulletTime::target2);

  // The zoom's limits, factor and current field of view are bound separately, so a script can
  // adjust one without going through SetCameraMove.
  env.Class<CameraMove, Behaviour>("CameraMove")
      .Method("SetCameraMove", &CameraMove::SetCameraMove)
      .Property("fieldOfView", &CameraMove::fieldOfView)
      .Property("scaleFactor", &CameraMove::scaleFactor)
      .Property("maxFieldOfView", &CameraMove::maxFieldOfView)
      .Property("minFieldOfView", &CameraMove::minFieldOfView)
      .Property("touchViewSuccesss", &CameraMove::touchViewSuccesss);
}

// Mixes static and per-instance state, so check which kind a name is before using it: statics are
// reached through the class table and shared by every instance.
void ExportShakes(LuaEnv& env) {
  // shakeCamera, isshakeCamera and shakeINT belong to the class, so a script can use them without
  // holding a component. The timing fields and cam belong to one component.
  env.Class<SC_shakeCamera, Behaviour>("SC_shakeCamera")
      .Static("shakeCamera", &SC_shakeCamera::shakeCamera)
      .StaticProperty("isshakeCamera", &SC_shakeCamera::isshakeCamera)
      .StaticProperty("shakeINT", &SC_shakeCamera::shakeINT)
      .Property("shakeTime", &SC_shakeCamera::shakeTime)
      .Property("fps", &SC_shakeCamera::fps)
      .Property("frameTime", &SC_shakeCamera::frameTime)
      .Property("shakeDelta", &SC_shakeCamera::shakeDelta)
      .Property("cam", &SC_shakeCamera::cam);
  // `end` is a reserved word in Lua, so `control.end` does not parse; a script has to write
  // `control["end"]`.
  env.Class<shakecameraControl, Behaviour>("shakecameraControl")
      .Property("StartTime", &shakecameraControl::StartTime)
      .Property("shaketime", &shakecameraControl::shaketime)
      .Property("shakeInt", &shakecameraControl::shakeInt)
      .Property("end", &shakecameraControl::end);
  // Lua is case-sensitive, so Speed needs its capital while startTime and curve do not.
  env.Class<y_shake, Behaviour>("y_shake")
      .Property("startTime", &y_shake::startTime)
      .Property("directionStrength", &y_shake::directionStrength)
      .Property("Speed", &y_shake::Speed)
      .Property("curve", &y_shake::curve);
  // scale, time and delayTime are bound as members, whereas timer, startTime, isStart and isEnd go
  // through getters with no setter, so scripts can watch the progress of a change but not rewrite
  // it. The list's lambda returns by value, so a read yields a copy of the static as it stands at
  // that moment.
  env.Class<ChangeTimeScale, Behaviour>("ChangeTimeScale")
      .Method("CancelChangeTimeScale", &ChangeTimeScale::CancelChangeTimeScale)
      .Static("CancelAllChangeTimeScale", &ChangeTimeScale::CancelAllChangeTimeScale)
      .StaticProperty("changeTimeScaleList", [] { return ChangeTimeScale::changeTimeScaleList; })
      .Property("scale", &ChangeTimeScale::scale)
      .Property("time", &ChangeTimeScale::time)
      .Property("delayTime", &ChangeTimeScale::delayTime)
      .Property("timer", [](const ChangeTimeScale& self) { return self.timer; })
      .Property("startTime", [](const ChangeTimeScale& self) { return self.startTime; })
      .Property("isStart", [](const ChangeTimeScale& self) { return self.isStart; })
      .Property("isEnd", [](const ChangeTimeScale& self) { return self.isEnd; });
}

void ExportTrackers(LuaEnv& env) {
  using Tracker = CameraLocationTracker;
  // The tracked camera data is static, so however many trackers exist, scripts read one shared set
  // of values through the class table. The getters return by value and have no setter; a script
  // that needs current values must read them again rather than keep an earlier result.
  // RuntimeCamTag and DebugReport are separate for each tracker.
  env.Class<Tracker, Behaviour>("CameraLocationTracker")
      .Property("RuntimeCamTag", &Tracker::RuntimeCamTag)
      .Property("DebugReport", &Tracker::DebugReport)
      .StaticProperty("cameraLoc", [] { return Tracker::cameraLoc; })
      .StaticProperty("cameraTransform", [] { return Tracker::cameraTransform; })
      .StaticProperty("frameCount", [] { return Tracker::frameCount; })
      .StaticProperty("Aspect", [] { return Tracker::Aspect; })
      .StaticProperty("FOV", [] { return Tracker::FOV; })
      .StaticProperty("CameraToTrack", [] { return Tracker::CameraToTrack; });
  env.Class<AspectRatioFix, Behaviour>("AspectRatioFix").Property("initialAspect", &AspectRatioFix::initialAspect);
  env.Class<MatchOrientation, Behaviour>("MatchOrientation")
      .Property("TrackInEditor", &MatchOrientation::TrackInEditor)
      .Property("ReferenceObj", &MatchOrientation::ReferenceObj)
      .Property("oldPos", &MatchOrientation::oldPos)
      .Property("pos", &MatchOrientation::pos);
  // Lighting is static, so setting it concerns the class as a whole rather than one camera.
  env.Class<MirrorMainCamera, Behaviour>("MirrorMainCamera").StaticProperty("Lighting", &MirrorMainCamera::Lighting);
  env.Class<FaceCamera, Behaviour>("FaceCamera").Property("DebugReport", &FaceCamera::DebugReport);
  env.Class<BallCamera, Behaviour>("BallCamera").Property("ball", &BallCamera::ball);
  env.Class<CameraRenderTexture, Behaviour>("CameraRenderTexture")
      .Method("SetTargetTexture", &CameraRenderTexture::SetTargetTexture)
      .Property("cam", &CameraRenderTexture::cam);
  // Registered without members, which still gives scripts a type name for the component along with
  // what Behaviour provides.
  env.Class<ViewPanOffset, Behaviour>("ViewPanOffset");
}

}  // namespace

// The behaviours in these groups derive from Behaviour and not from one another, so no group
// relies on another for a base class; the one ordering rule sits inside ExportFollowCamera.
void RegisterCamerasLua(LuaEnv& env) {
  ExportFollowCamera(env);
  ExportCameraShows(env);
  ExportShakes(env);
  ExportTrackers(env);
}
