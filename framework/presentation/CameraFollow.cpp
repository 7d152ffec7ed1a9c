/*
 * Keeps the camera at a direction and distance from a followed transform, and lets timed modes
 * ease those values. Script calls record start and target values, note the real time and raise a
 * flag; LateUpdate then places the camera first and steps the flagged modes afterwards, so eased
 * values show at the next placement. The modes share one set of last and target values, so
 * starting one changes what another running one eases between. The move mode is different: it
 * drives the transform directly and suspends following.
 */
#include "framework/presentation/CameraFollow.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"

namespace {

using engine::Vector3;

// Beyond this squared distance from its follow place the camera is moved (and the scripts told).
constexpr float kMoveThreshold = 0.001f;
constexpr int kOutElastic = static_cast<int>(engine::Ease::OutElastic);
constexpr int kLinear = static_cast<int>(engine::Ease::Linear);
constexpr float kShakeTick = 0.03f;
// The upper bound of the random offset per axis, before the shake's range scales it.
constexpr float kShakeStep = 0.02f;

// Real time, so the modes timed with it keep their pace when the time scale changes.
float RealNow() { return engine::Time::realtimeSinceStartup(); }

// The eased value of a mode `elapsed` seconds in, as the modes compare it with 1: a duration of 0 or
// less, or a value that is not finite (in-circ past its end), is past the end.
float ModeValue(int ease, float elapsed, float duration, const engine::AnimationCurve* curve = nullptr) {
  // Infinity counts as past the end, so a mode with no duration goes straight to its targets at
  // its next step. The negated test catches NaN as well.
  if (!(duration > 0.0f)) return engine::Mathf::Infinity;
  const float value = engine::EvaluateEaseNumber(ease, elapsed, duration, 1.0f, 1.0f, curve);
  return std::isfinite(value) ? value : engine::Mathf::Infinity;
}

// The offset mode's curve: read at the elapsed share of the duration times its last key's time; an
// empty curve is no curve, the linear ease.
float CurveValue(const engine::AnimationCurve& curve, float elapsed, float duration) {
  if (!(duration > 0.0f)) return engine::Mathf::Infinity;
  if (curve.Length() == 0) return ModeValue(kLinear, elapsed, duration);
  // With a last key at time 2, a read 0.25 seconds into a duration of 1 takes the curve at 0.5.
  const float value = curve.Evaluate(elapsed / duration * curve.Keys().back().time);
  return std::isfinite(value) ? value : engine::Mathf::Infinity;
}

}  // namespace

CameraFollow::CameraFollow() = default;
CameraFollow::~CameraFollow() = default;

void CameraFollow::Awake() {
  // Already here for the scripts that set the camera up before its first frame.
  m_camera = GetComponent<engine::Camera>();
}

void CameraFollow::Start() {
  m_camera = GetComponent<engine::Camera>();
  m_isShake = false;
  // A reset a script started before this first frame keeps its clock.
  if (!m_resetCounter) m_resetCounter = std::make_unique<TimeCounter>();
  m_chosen = CameraDistance::Near;
  m_length = ChosenConfig().distance;
  m_lookAtHeight = ChosenConfig().lookAtHeight;
  // Passes the near distance back in to derive the far and close distances from it; this also runs
  // a full LateUpdate.
  SetLength(m_length);
  LookUpScript();
}

void CameraFollow::OnDestroy() {
  // A shake's timers call back into this component: none may run once it is gone, whichever shake
  // started them.
  TimeTaskManager& timers = TimeTaskManager::Instance();
  // The two task members know only the latest shake, while this list also holds the timers of
  // earlier ones still running.
  for (const auto& task : m_shakeTasks) timers.RemoveTask(task);
  m_shakeTasks.clear();
  m_taskOver.reset();
  m_taskShake.reset();
}

// Returns the preset itself, not a copy, so a distance changed by SetLength also moves the goal of
// a reset already running.
CameraFollow::CameraConfig& CameraFollow::ChosenConfig() {
  switch (m_chosen) {
    case CameraDistance::Far: return originFarConfig;
    case CameraDistance::Close: return originCloseConfig;
    default: return originNearConfig;
  }
}

// The flag lets SetTag do the lookup when it is called before Start, and skip it afterwards.
void CameraFollow::LookUpScript() {
  m_isInit = true;
  m_heads.LookUp("CameraFollow");
}

engine::Transform& CameraFollow::FollowedFor(const char* call) const {
  engine::Transform* tag = m_tag.Get();
  // The script binding names the call in front of the message; a host caller has `call` in it.
  if (!tag) throw std::invalid_argument(std::string("the camera follows no transform (") + call + ")");
  return *tag;
}

float CameraFollow::CameraFov() const {
  const engine::Camera* camera = m_camera.Get();
  return camera ? camera->fieldOfView : 0.0f;
}

void CameraFollow::SetCameraFov(float fov) {
  if (engine::Camera* camera = m_camera.Get()) camera->fieldOfView = fov;
}

// ---- The after-frame step --------------------------------------------------------------------------

void CameraFollow::LateUpdate() {
  // The order decides who wins: reset, zoom, offset and preset shot all write the distance and
  // look-at height, so the last active one counts. The setters call this too; the modes read
  // clocks, so extra calls do not speed them up.
  Follow();
  if (m_resetCamera) StepReset();
  if (m_isZoom) StepZoom();
  if (m_isOffest) StepOffset();
  if (m_isDuoShe) StepPresetShot();
  if (m_isMoveCamera) StepMove();
}

void CameraFollow::Follow() {
  const engine::Transform* tag = m_tag.Get();
  if (!tag || m_isMoveCamera) return;
  engine::Transform* self = transform();
  const Vector3 followed = tag->position();
  // Following (2, 0, 3) with direction (0, 0.6, -0.8) and length 10 puts the camera at (2, 6, -5).
  // The direction is not normalized here, so its own length scales the distance.
  const Vector3 place = followed + m_dir * m_length;
  // The threshold is squared, so it stands for about 0.032 units. The camera is turned only along
  // with a move, so a new look-at height alone waits for the next one.
  if ((self->position() - place).SqrMagnitude() > kMoveThreshold) {
    self->SetPosition(place);
    self->LookAt(followed + m_lookAtHeight);
    m_heads.Call("CameraFollow");
  }
  // Unmoved, the camera still stands where the last frame shook it: the shake adds up until it moves.
  if (m_isShake) self->SetPosition(self->position() + m_shakeVec);
}

void CameraFollow::StepReset() {
  const CameraConfig& preset = ChosenConfig();
  const float v = ModeValue(kOutElastic, m_resetCounter->GetPassTime(), 1.0f);
  // An elastic ease overshoots 1 on its way, and the first value above 1 ends the reset, so it can
  // finish before its full second.
  if (v > 1.0f) {
    m_length = preset.distance;
    m_lookAtHeight = preset.lookAtHeight;
    m_resetCamera = false;
    return;
  }
  m_length = engine::Mathf::Lerp(m_lastDis, preset.distance, v);
  m_lookAtHeight = Vector3::Lerp(m_lastLookAtHeight, preset.lookAtHeight, v);
}

// The end writes the exact targets, because v may be infinite by then. Before that, going from 10
// to 6 at v = 0.25 gives 9.
void CameraFollow::EaseToTargets(float v, bool ended, bool withDirection) {
  if (ended) {
    m_length = m_targetDis;
    m_lookAtHeight = m_targetLookAtHeight;
    if (withDirection) m_dir = m_targetDir;
    return;
  }
  m_length = engine::Mathf::Lerp(m_lastDis, m_targetDis, v);
  m_lookAtHeight = Vector3::Lerp(m_lastLookAtHeight, m_targetLookAtHeight, v);
  if (withDirection) m_dir = Vector3::Lerp(m_lastDir, m_targetDir, v);
}

void CameraFollow::StepZoom() {
  const float v = ModeValue(kLinear, RealNow() - m_zoomTimer, m_ZoomDuration);
  EaseToTargets(v, v > 1.0f, true);
  if (v > 1.0f) m_isZoom = false;
}

void CameraFollow::StepOffset() {
  // This one ends on reaching 1, not on passing it.
  const float v = CurveValue(*easeFunc, RealNow() - m_OffestTimer, m_OffestDuration);
  EaseToTargets(v, v >= 1.0f, false);
  if (v >= 1.0f) m_isOffest = false;
}

void CameraFollow::StepPresetShot() {
  const float v = ModeValue(kLinear, RealNow() - m_DuoSheTimer, m_DuoSheDuration);
  EaseToTargets(v, v > 1.0f, true);
  SetCameraFov(v > 1.0f ? m_targetFov : engine::Mathf::Lerp(m_lastFov, m_targetFov, v));
  if (v > 1.0f) m_isDuoShe = false;
}

void CameraFollow::StepMove() {
  engine::Transform* self = transform();
  const float v = ModeValue(_tweenEase, RealNow() - m_MoveCameraTimer, m_MoveCameraDuration);
  const engine::Quaternion target = engine::Quaternion::Euler(m_targetEuler);
  // The flag stays up after arrival, so the camera is held at the target each frame until
  // ResetMoveCamera.
  if (v > 1.0f) {
    self->SetPosition(m_targetPos);
    self->SetLocalRotation(target);
    // A target of 0 or less leaves the field of view alone.
    if (m_targetFov > 0.0f) SetCameraFov(m_targetFov);
    return;
  }
  self->SetPosition(Vector3::Lerp(m_lastPos, m_targetPos, v));
  self->SetLocalRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(m_lastEuler), target, v));
  if (m_targetFov > 0.0f) SetCameraFov(engine::Mathf::Lerp(m_lastFov, m_targetFov, v));
}

// ---- Script operations -----------------------------------------------------------------------------

void CameraFollow::SetTag(engine::Transform* tag) {
  m_tag = tag;
  if (!m_isInit) LookUpScript();
  LateUpdate();
}

void CameraFollow::SetDir(Vector3 dir) {
  m_dir = dir;
  LateUpdate();
}

// The far and close presets keep fixed offsets from the near one: if the offsets were 3 and 2, a
// length of 10 would give 13 and 8.
void CameraFollow::SetLength(float length) {
  m_length = length;
  originNearConfig.distance = length;
  originFarConfig.distance = length + m_ShenShiChangeDistance;
  originCloseConfig.distance = length - m_CloseChangeDistance;
  LateUpdate();
}

void CameraFollow::SwitchConfig(CameraDistance distance) {
  // Any other value keeps the preset already chosen.
  if (distance == CameraDistance::Near || distance == CameraDistance::Far || distance == CameraDistance::Close)
    m_chosen = distance;
  // Only the distance is compared, so a preset with the same distance starts no reset, even if its
  // look-at height differs.
  if (m_length != ChosenConfig().distance) {
    m_lastDis = m_length;
    m_lastLookAtHeight = m_lookAtHeight;
    // Switching during a reset takes the present view as the new start, but the clock runs on.
    if (!m_resetCamera) {
      // Before the first frame there is no clock yet; the reset starts now either way.
      if (!m_resetCounter) m_resetCounter = std::make_unique<TimeCounter>();
      m_resetCounter->ResetCounter();
    }
    m_resetCamera = true;
  }
  if (distance != CameraDistance::Close) ResetOff();
}

void CameraFollow::ResetOff() { originCloseConfig.lookAtHeight = close.lookAtHeight; }

// The arguments are the view to start from, and the present view is the target. At length 10, a
// call with 4 jumps to about 4 and eases back to 10. A zero dir keeps the present direction.
void CameraFollow::ZoomCamera(float length, Vector3 lookAtHeight, Vector3 dir, float time) {
  m_lastDis = length;
  m_lastLookAtHeight = lookAtHeight;
  m_lastDir = dir == Vector3::zero ? m_dir : dir;
  m_targetDis = m_length;
  m_targetLookAtHeight = m_lookAtHeight;
  m_targetDir = m_dir;
  m_ZoomDuration = time;
  if (!m_isZoom) m_zoomTimer = RealNow();
  m_isZoom = true;
}

// Starts nothing itself; it redirects the modes already running, until another mode sets its own
// targets.
void CameraFollow::SetTargetParam(float length, Vector3 targetLookAtHeight, Vector3 targetDir) {
  m_targetDis = length;
  m_targetLookAtHeight = targetLookAtHeight;
  m_targetDir = targetDir;
}

void CameraFollow::OffestCamera(float length, engine::Transform* targetTrans, const engine::AnimationCurve& curve,
                                float time) {
  const engine::Transform& tag = FollowedFor("OffestCamera");
  if (!targetTrans) throw std::invalid_argument("no target transform was given");
  const Vector3 followed = tag.position();
  const Vector3 midpoint = (followed + targetTrans->position()) * 0.5f;
  m_lastDis = m_length;
  m_lastLookAtHeight = m_lookAtHeight;
  m_targetDis = length;
  // Stored relative to the followed transform, because Follow adds its position again. Following
  // (0, 0, 0) with a target at (4, 0, 2) gives (2, 0, 1).
  m_targetLookAtHeight = midpoint - followed;
  m_OffestDuration = time;
  // The curve is copied, so the caller's need not outlive the call.
  easeFunc = std::make_unique<engine::AnimationCurve>(curve);
  if (!m_isOffest) m_OffestTimer = RealNow();
  m_isOffest = true;
}

// Eases back to the view saved by OffestCamera, with the same curve and duration. The saved values
// must become targets before the present view overwrites them.
void CameraFollow::ResetOffestCamera() {
  if (!easeFunc) return;
  m_targetDis = m_lastDis;
  m_targetLookAtHeight = m_lastLookAtHeight;
  m_lastDis = m_length;
  m_lastLookAtHeight = m_lookAtHeight;
  if (!m_isOffest) m_OffestTimer = RealNow();
  m_isOffest = true;
}

// Saves the present view so that ResetDuoSheCamera can return to it, then eases over 0.8 seconds
// to distance 6 and field of view 65.
void CameraFollow::StartPresetShot(Vector3 lookAtHeight, Vector3 dir) {
  m_lastDis = m_length;
  m_lastLookAtHeight = m_lookAtHeight;
  m_lastDir = m_dir;
  m_lastFov = CameraFov();
  m_targetDis = 6.0f;
  m_targetLookAtHeight = lookAtHeight;
  m_targetFov = 65.0f;
  m_targetDir = dir;
  m_DuoSheDuration = 0.8f;
  if (!m_isDuoShe) m_DuoSheTimer = RealNow();
  m_isDuoShe = true;
}

void CameraFollow::DuoSheMoveCamera() {
  const engine::Transform& tag = FollowedFor("DuoSheMoveCamera");
  const Vector3 f = tag.forward();
  const Vector3 r = tag.right();
  const Vector3 u = tag.up();
  // Before normalizing, this points along -f - 1.5r + u: behind, to the left and above, or about
  // -0.49, -0.73 and 0.49 on those axes. The axes are read once, so later turns of the followed
  // transform do not swing the shot.
  StartPresetShot(Vector3::zero, ((-f + (-3.0f * r + 2.0f * u) * 0.5f) * 0.5f).Normalized());
}

void CameraFollow::FowardMoveCamera(float) {
  const engine::Transform& tag = FollowedFor("FowardMoveCamera");
  const Vector3 f = tag.forward();
  const Vector3 r = tag.right();
  const Vector3 u = tag.up();
  StartPresetShot(Vector3(0.0f, 3.0f, 0.0f), ((-f + (-2.7f * r + 2.0f * u) * 0.5f) * 0.5f).Normalized());
}

// Swaps the saved and present views, so a second call after arrival goes back to the shot. The
// duration is whatever was set last.
void CameraFollow::ResetDuoSheCamera() {
  m_targetDis = m_lastDis;
  m_targetLookAtHeight = m_lastLookAtHeight;
  m_targetDir = m_lastDir;
  m_targetFov = m_lastFov;
  m_lastDis = m_length;
  m_lastLookAtHeight = m_lookAtHeight;
  m_lastDir = m_dir;
  m_lastFov = CameraFov();
  if (!m_isDuoShe) m_DuoSheTimer = RealNow();
  m_isDuoShe = true;
}

void CameraFollow::ResetFowardCamera() {
  // Short enough to be over within a frame or so; it stays in force until the next preset shot
  // sets 0.8 again.
  m_DuoSheDuration = 0.01f;
  ResetDuoSheCamera();
}

// Unlike the other modes, a new call restarts the clock even during a move, going on from the
// present pose. The position is in world space, the angles are local.
void CameraFollow::MoveCamera(int tweenEase, Vector3 targetPos, Vector3 targetEuler, float targetFov, float duration) {
  const engine::Transform* self = transform();
  m_lastPos = self->position();
  m_lastEuler = self->localEulerAngles();
  m_lastFov = CameraFov();
  m_targetPos = targetPos;
  m_targetEuler = targetEuler;
  m_targetFov = targetFov;
  _tweenEase = tweenEase;
  m_MoveCameraDuration = duration;
  m_isMoveCamera = true;
  m_MoveCameraTimer = RealNow();
}

// Following resumes at the next LateUpdate with no easing back, and the field of view stays as the
// move left it.
void CameraFollow::ResetMoveCamera() { m_isMoveCamera = false; }

// Time is in milliseconds and range in hundredths: 500 and 50 give half a second with offsets
// between 0 and 0.01 per axis. A time of 0 or less leaves a running shake untouched.
void CameraFollow::ShakeStart(std::int32_t time, std::int32_t range) {
  if (time <= 0) return;
  m_isShake = true;
  m_shakeRange = static_cast<float>(range) * 0.01f;
  m_shakeVec = Vector3::zero;
  m_firstShake = false;
  const float seconds = static_cast<float>(time) * 0.001f;
  // The timers hold the component weakly: a Ref that reads null once it is gone, beside the
  // cancellation in OnDestroy.
  const engine::Ref<CameraFollow> self(this);
  TimeTaskManager& timers = TimeTaskManager::Instance();
  // Finished timers are dropped here, so repeated shakes do not make the list grow without end.
  std::erase_if(m_shakeTasks, [](const TimeTaskManager::TaskPtr& task) { return task->GetRemainingTime() <= 0.0f; });
  m_taskOver = timers.AddTask(
      [self](std::any) {
        if (CameraFollow* follow = self.Get()) follow->m_isShake = false;
      },
      seconds, std::any{}, true);
  m_taskShake = timers.AddTask(
      [self](std::any) {
        CameraFollow* follow = self.Get();
        if (!follow) return;
        // The first tick only sets the flag, so the offset stays zero until the second one.
        if (!follow->m_firstShake) {
          follow->m_firstShake = true;
          return;
        }
        const float a = engine::Random::Range(0.0f, kShakeStep);
        const float b = engine::Random::Range(0.0f, kShakeStep);
        const float c = engine::Random::Range(0.0f, kShakeStep);
        follow->m_shakeVec = Vector3(a, b, c) * follow->m_shakeRange;
      },
      seconds, kShakeTick, std::any{}, true);
  m_shakeTasks.push_back(m_taskOver);
  m_shakeTasks.push_back(m_taskShake);
}

// A finished move still counts until ResetMoveCamera, while a shake does not count at all.
bool CameraFollow::GetCameraZoomState() const {
  return m_resetCamera || m_isZoom || m_isOffest || m_isDuoShe || m_isMoveCamera;
}
