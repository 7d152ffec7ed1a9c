/*
 * Binds the camera behaviours' authored field names to their members and hooks a reset of shared
 * statics to the Player's shutdown. Field values belong to component instances, whereas the
 * statics outlive them and need the hook. Registration only describes the types; it creates no
 * component and starts no effect.
 */
#include "framework/presentation/CameraComponents.h"

#include "engine/core/Player.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/BallCamera.h"
#include "framework/presentation/CameraBulletTime.h"
#include "framework/presentation/CameraFollow.h"
#include "framework/presentation/CameraLocationTracker.h"
#include "framework/presentation/CameraMove.h"
#include "framework/presentation/CameraRenderTexture.h"
#include "framework/presentation/CameraShake.h"
#include "framework/presentation/ChangeTimeScale.h"

namespace {

// Its address is the key given with the shutdown hook; the value 0 is not read here.
const char kStaticsKey = 0;

// What the camera behaviours share through statics belongs to the world that ran them.
void ResetCameraStatics() {
  // Without these resets, a shake flag left true or a changed strength would carry over into the
  // next Player in the same process.
  CameraLocationTracker::ResetStatics();
  SC_shakeCamera::isshakeCamera = false;
  SC_shakeCamera::shakeINT = 5.0f;
}

}  // namespace

void RegisterCameraComponents() {
  engine::Player::AddShutdownHook(&kStaticsKey, &ResetCameraStatics);
  using GameCommon::GameUnitCreater;
  // CameraFollow::Start keeps the authored m_dir but replaces m_length with the near preset's
  // distance.
  GameUnitCreater::RegisterGameType<CameraFollow>()
      .Field("m_dir", &CameraFollow::m_dir)
      .Field("m_length", &CameraFollow::m_length);
  // These values alone start nothing: a show begins only through StartPlayBulletTimeShow, which
  // overwrites all nine of them. Its isBack choice is not a registered field and comes only with
  // that call.
  GameUnitCreater::RegisterGameType<CameraBulletTime>()
      .Field("cameraMoveDuration", &CameraBulletTime::cameraMoveDuration)
      .Field("showDuration", &CameraBulletTime::showDuration)
      .Field("backDuration", &CameraBulletTime::backDuration)
      .Field("degree", &CameraBulletTime::degree)
      .Field("fov", &CameraBulletTime::fov)
      .Field("timeScale", &CameraBulletTime::timeScale)
      .Field("deHeight", &CameraBulletTime::deHeight)
      .Field("target1", &CameraBulletTime::target1)
      .Field("target2", &CameraBulletTime::target2);
  GameUnitCreater::RegisterGameType<CameraMove>()
      .Field("fieldOfView", &CameraMove::fieldOfView)
      .Field("scaleFactor", &CameraMove::scaleFactor)
      .Field("maxFieldOfView", &CameraMove::maxFieldOfView)
      .Field("minFieldOfView", &CameraMove::minFieldOfView);

  // isshakeCamera and shakeINT are missing from this list because they are statics, shared by all
  // instances and put back by the reset above.
  GameUnitCreater::RegisterGameType<SC_shakeCamera>()
      .Field("shakeTime", &SC_shakeCamera::shakeTime)
      .Field("fps", &SC_shakeCamera::fps)
      .Field("frameTime", &SC_shakeCamera::frameTime)
      .Field("shakeDelta", &SC_shakeCamera::shakeDelta)
      .Field("cam", &SC_shakeCamera::cam);
  GameUnitCreater::RegisterGameType<shakecameraControl>()
      .Field("StartTime", &shakecameraControl::StartTime)
      .Field("shaketime", &shakecameraControl::shaketime)
      .Field("shakeInt", &shakecameraControl::shakeInt)
      .Field("end", &shakecameraControl::end);
  GameUnitCreater::RegisterGameType<y_shake>()
      .Field("startTime", &y_shake::startTime)
      .Field("directionStrength", &y_shake::directionStrength)
      .Field("Speed", &y_shake::Speed)
      .Field("curve", &y_shake::curve);
  GameUnitCreater::RegisterGameType<CameraLocationTracker>()
      .Field("RuntimeCamTag", &CameraLocationTracker::RuntimeCamTag)
      .Field("DebugReport", &CameraLocationTracker::DebugReport);
  GameUnitCreater::RegisterGameType<AspectRatioFix>().Field("initialAspect", &AspectRatioFix::initialAspect);
  GameUnitCreater::RegisterGameType<MatchOrientation>()
      .Field("TrackInEditor", &MatchOrientation::TrackInEditor)
      .Field("ReferenceObj", &MatchOrientation::ReferenceObj)
      .Field("oldPos", &MatchOrientation::oldPos)
      .Field("pos", &MatchOrientation::pos);
  GameUnitCreater::RegisterGameType<MirrorMainCamera>();
  GameUnitCreater::RegisterGameType<FaceCamera>().Field("DebugReport", &FaceCamera::DebugReport);
  GameUnitCreater::RegisterGameType<BallCamera>().Field("ball", &BallCamera::ball);
  GameUnitCreater::RegisterGameType<ChangeTimeScale>()
      .Field("scale", &ChangeTimeScale::scale)
      .Field("time", &ChangeTimeScale::time)
      .Field("delayTime", &ChangeTimeScale::delayTime);
  GameUnitCreater::RegisterGameType<CameraRenderTexture>().Field("cam", &CameraRenderTexture::cam);
  // refConstraint is private, and this function reaches it as a friend of ViewPanOffset. Moving
  // the line into another function, or renaming this one, needs the friend declaration changed
  // too.
  GameUnitCreater::RegisterGameType<ViewPanOffset>().Field("refConstraint", &ViewPanOffset::refConstraint);
}
