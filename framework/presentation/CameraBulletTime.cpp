/*
 * Runs a timed camera show as a small state machine driven by Update. A request only stores its
 * values and sets startPlay; the next Update checks them again, switches the follow camera off and
 * computes the orbit. From then on the accumulated real time selects the show step, the way back
 * or the end. The show and back steps first carry the camera along with target1, then ease from
 * the camera's present state, so they depend on the geometry computed at the beginning.
 */
#include "framework/presentation/CameraBulletTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Vector3;

std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

CameraBulletTime::CameraBulletTime() = default;
CameraBulletTime::~CameraBulletTime() = default;

void CameraBulletTime::Awake() {
  mCamera = GetComponent<engine::Camera>();
  cf = GetComponent<CameraFollow>();
  m_heads.LookUp("CameraBulletTime");
}

// The tests are written as !(x > 0), so a NaN is refused too. The first failing value is the one
// named. A showDuration of 2 with a backDuration of 2 is refused, because the way back divides by
// their difference.
std::string CameraBulletTime::Refusal(float cameraMoveDuration, float showDuration, float backDuration,
                                      float timeScale) {
  if (!(timeScale > 0.0f)) return "timeScale is " + Number(timeScale) + "; the show needs a time scale above 0";
  if (!(cameraMoveDuration > 0.0f))
    return "cameraMoveDuration is " + Number(cameraMoveDuration) + "; it must be above 0";
  if (!(showDuration > 0.0f)) return "showDuration is " + Number(showDuration) + "; it must be above 0";
  if (!(backDuration > showDuration))
    return "backDuration is " + Number(backDuration) + "; it must be above showDuration (" + Number(showDuration) + ")";
  return std::string();
}

// While a show runs, the call returns before looking at its arguments. A second request before the
// next Update replaces the first.
void CameraBulletTime::StartPlayBulletTimeShow(engine::Transform* target1, engine::Transform* target2,
                                               float cameraMoveDuration, float showDuration, float backDuration,
                                               float degree, float fov, float timeScale, float deHeight,
                                               std::int32_t isBack) {
  if (mBeginShow) return;
  if (!target1 || !target2) throw std::invalid_argument("the show needs both targets");
  const std::string refusal = Refusal(cameraMoveDuration, showDuration, backDuration, timeScale);
  if (!refusal.empty()) {
    engine::Debug::LogError("CameraBulletTime.StartPlayBulletTimeShow: refused, " + refusal);
    return;
  }
  this->target1 = target1;
  this->target2 = target2;
  this->cameraMoveDuration = cameraMoveDuration;
  this->showDuration = showDuration;
  this->backDuration = backDuration;
  this->degree = degree;
  this->fov = fov;
  this->timeScale = timeScale;
  this->deHeight = deHeight;
  this->isBack = isBack;
  // target1's position is the base from which FollowTarget measures movement; the camera's
  // position is where BackStep returns to.
  mainTargetStartPos = target1->position();
  mainCameraStartPos = transform()->position();
  startPlay = true;
}

float CameraBulletTime::RealStep() {
  // The frame's scaled time over the time scale: its real step, clamped as the scaled one is. Read
  // without the division, it holds at a time scale of 0 and in the frame whose scale a show has changed.
  return std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
}

float CameraBulletTime::CameraFov() const {
  const engine::Camera* camera = mCamera.Get();
  return camera ? camera->fieldOfView : 0.0f;
}

void CameraBulletTime::SetCameraFov(float value) {
  if (engine::Camera* camera = mCamera.Get()) camera->fieldOfView = value;
}

// The angle is 0 when the camera lies straight beyond the midpoint as seen from the point, and 180
// when it is on the point's own side. With the point at x = -2, the midpoint at 0 and the camera
// at x = 5, it is 0.
float CameraBulletTime::AngleFrom(Vector3 point) const {
  return Vector3::Angle(rotaMidPos - point, transform()->position() - rotaMidPos);
}

void CameraBulletTime::Update() {
  if (startPlay) BeginShow();
  if (!mBeginShow) return;
  // The scripts may change the public values while the show runs; the steps divide by them.
  const std::string refusal = Refusal(cameraMoveDuration, showDuration, backDuration, timeScale);
  if (!refusal.empty()) {
    engine::Debug::LogError("CameraBulletTime: the show ended early, " + refusal);
    EndShow();
    return;
  }
  // With showDuration 2 and backDuration 3, a time of 1.9 is still slow motion, 2.0 is on the way
  // back and 3.0 ends the show.
  time += RealStep();
  if (time < showDuration) {
    CameraBulletTimeShow();
    return;
  }
  engine::Time::SetTimeScale(1.0f);
  if (time < backDuration) {
    // With any other isBack the camera holds its place at normal speed until backDuration.
    if (isBack == 1) BackStep();
    return;
  }
  EndShow();
}

void CameraBulletTime::BeginShow() {
  // Cleared before the checks, so a refused start is reported once and not again each frame.
  startPlay = false;
  // Checked again because the public values can change, and a target can be destroyed, between the
  // request and this step.
  const std::string refusal = Refusal(cameraMoveDuration, showDuration, backDuration, timeScale);
  if (!refusal.empty()) {
    engine::Debug::LogError("CameraBulletTime: the show did not start, " + refusal);
    return;
  }
  if (!target1 || !target2) {
    engine::Debug::LogError("CameraBulletTime: the show did not start, a target was destroyed before it began");
    return;
  }
  if (CameraFollow* follow = cf.Get()) follow->SetEnabled(false);
  time = 0.0f;
  mBeginShow = true;
  engine::Time::SetTimeScale(timeScale);
  // Has to come before the angle tests, which read the midpoint and target points it sets.
  ComputeShowGeometry();
  // Starting within the limit of either target's line, the camera turns the other way and moves
  // until both angles exceed the limit. Starting outside, it moves until one angle falls below it.
  if (AngleFrom(targetPos1) < degree || std::abs(AngleFrom(targetPos2)) < degree) {
    acuteAngle = false;
    rotaSpeed = -rotaSpeed;
  } else {
    acuteAngle = true;
  }
}

void CameraBulletTime::ComputeShowGeometry() {
  mStartFov = CameraFov();
  mEndFov = mStartFov + fov;
  const Vector3 camera = transform()->position();
  const Vector3 first = target1->position();
  const Vector3 second = target2->position();
  const Vector3 middle = (first + second) * 0.5f;
  // The midpoint and both target points are taken at the camera's height, which keeps the orbit's
  // geometry level.
  rotaMidPos = Vector3(middle.x, camera.y, middle.z);
  targetPos1 = Vector3(first.x, camera.y, first.z);
  targetPos2 = Vector3(second.x, camera.y, second.z);
  mEndHeightPos = camera + Vector3(0.0f, deHeight, 0.0f);
  if (degree == kNoOrbit) return;
  const Vector3 fromMiddle = camera - rotaMidPos;
  const engine::Quaternion forth = engine::Quaternion::Euler(0.0f, degree, 0.0f);
  const engine::Quaternion back = engine::Quaternion::Euler(0.0f, -degree, 0.0f);
  // Both target directions, seen from the midpoint, are turned by plus and minus the limit. The
  // one closest to the camera's direction gives the orbit its size, and its index gives the sign:
  // even -1, odd 1.
  const Vector3 candidates[] = {forth * (targetPos1 - rotaMidPos), back * (targetPos1 - rotaMidPos),
                                forth * (targetPos2 - rotaMidPos), back * (targetPos2 - rotaMidPos)};
  int nearest = 0;
  float smallest = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float angle = std::abs(Vector3::Angle(fromMiddle, candidates[i]));
    // On equal angles the earlier candidate wins.
    if (i == 0 || angle < smallest) {
      smallest = angle;
      nearest = i;
    }
  }
  minDis = smallest;
  rotaSpeed = nearest % 2 == 0 ? -1.0f : 1.0f;
}

// The base moves on with each call, so only the movement since the last call is added. Without
// target1 the camera is not shifted.
void CameraBulletTime::FollowTarget() {
  const engine::Transform* main = target1.Get();
  if (!main) return;
  engine::Transform* self = transform();
  const Vector3 now = main->position();
  self->SetPosition(self->position() + now - mainTargetStartPos);
  mainTargetStartPos = now;
}

void CameraBulletTime::CameraBulletTimeShow() {
  if (!mBeginShow) return;
  const float k = showDuration / cameraMoveDuration;
  const float u = RealStep();
  FollowTarget();
  // Lerping from the present value covers a share of the remaining gap each frame, so the change
  // slows as it nears the end. With showDuration 2, cameraMoveDuration 1 and a step of 0.05, the
  // share is 0.1.
  SetCameraFov(engine::Mathf::Lerp(CameraFov(), mEndFov, k * u));
  const float a = std::abs(AngleFrom(targetPos1));
  const float b = std::abs(AngleFrom(targetPos2));
  // Once the angle limit stops the camera, the field of view still eases, but the orbit, the
  // height and the script call are skipped. A degree of 999 is above any angle, so the limit never
  // stops that show.
  if (acuteAngle) {
    if (a < degree || b < degree) return;
  } else if (std::min(a, b) > degree) {
    return;
  }
  engine::Transform* self = transform();
  // showDuration cancels out: the camera turns minDis degrees per cameraMoveDuration. With minDis
  // 30, cameraMoveDuration 1.5 and a step of 0.1 it turns 2 degrees.
  if (degree != kNoOrbit) self->RotateAround(rotaMidPos, Vector3::up, k * (rotaSpeed * minDis / showDuration * u));
  // Scaled time times the scale: a strong slow motion raises the camera much more slowly than it
  // widens the view.
  const float heightStep = engine::Time::deltaTime() * engine::Time::timeScale();
  self->SetPosition(Vector3::Lerp(self->position(), mEndHeightPos, k * heightStep));
  m_heads.Call("CameraBulletTime");
}

// The orbit is undone at minDis degrees per back phase, with no angle limit. The divisor is above
// 0 because Update has checked the values in the same frame.
void CameraBulletTime::BackStep() {
  const float k = showDuration / (backDuration - showDuration);
  const float u = RealStep();
  FollowTarget();
  SetCameraFov(engine::Mathf::Lerp(CameraFov(), mStartFov, k * u));
  engine::Transform* self = transform();
  if (degree != kNoOrbit) self->RotateAround(rotaMidPos, Vector3::up, k * (-rotaSpeed * minDis / showDuration * u));
  const float step = engine::Time::deltaTime() * engine::Time::timeScale();
  self->SetPosition(Vector3::Lerp(self->position(), mainCameraStartPos, k * step));
  m_heads.Call("CameraBulletTime");
}

void CameraBulletTime::EndShow() {
  engine::Time::SetTimeScale(1.0f);
  SetCameraFov(mStartFov);
  time = 0.0f;
  mBeginShow = false;
  CameraFollow* follow = cf.Get();
  // A follow camera dying with this object stays as it is.
  if (follow && !follow->gameObject()->IsBeingDestroyed()) follow->SetEnabled(true);
}

void CameraBulletTime::OnDestroy() {
  // A request that has not begun has changed neither the time scale nor the camera, so it needs no
  // undoing.
  if (mBeginShow) EndShow();
}
