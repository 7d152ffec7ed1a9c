// The follow camera: a behaviour on the main game camera that, after every frame, puts the camera at a
// distance along a direction from the transform it follows and turns it to look at that transform plus
// a height offset. The scripts pick one of three distance presets, change the distance, direction and
// target, shake the camera and start eased modes:
//   reset       a springy return to the chosen preset (out-elastic on game time, about 0.25 s)
//   zoom        jumps to a pose and eases back (linear, real time)
//   offset      towards the midpoint with a second target along a curve (real time)
//   preset shot two close-ups around the followed transform and their way back (linear, real time)
//   move        a free eased move of the camera itself, held until ResetMoveCamera (real time)
// Modes change the distance, direction, look-at offset and field of view (the move mode the pose
// itself); the follow step of the next frame places the camera. Each time the follow step moves the
// camera it calls the scripts' "CharacterManager"."UpdateAllHead".
//
// Eased values are never trusted blindly: a mode whose duration is 0 or less takes its end values on
// its first step (the move mode then holds its end pose), and an ease value that is not finite counts
// as past the end, so no NaN reaches the camera. Finite values past the end stay what the ease gives
// (out-quad turns back).
//
// Shakes run on TimeTaskManager's real-time timers; every timer a follow camera started is cancelled
// when it is destroyed, so none outlives it. Main thread only: the after-frame step, the script calls
// and the shake timers of the timer service, stepped by Game::Update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/CharacterHeads.h"

enum class CameraDistance : std::int32_t { Near = 0, Far = 1, Close = 2 };

class CameraFollow final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollow)

 public:
  class CameraConfig {
   public:
    CameraConfig() = default;
    CameraConfig(float distance, engine::Vector3 lookAtHeight) : distance(distance), lookAtHeight(lookAtHeight) {}

    float distance = 0.0f;
    // From the followed transform's position to the point the camera looks at.
    engine::Vector3 lookAtHeight;
  };

  CameraFollow();
  ~CameraFollow() override;

  // Follows `tag` (none suspends the follow step) and places the camera at once.
  void SetTag(engine::Transform* tag);
  // The direction from the followed transform to the camera, used as given (not normalised).
  void SetDir(engine::Vector3 dir);
  // The distance at once, and the presets rebuilt around it: near = length, far = length + 3,
  // close = length - 3.
  void SetLength(float length);
  // Chooses a preset (any other value keeps the chosen one) and springs to it when the distance differs.
  void SwitchConfig(CameraDistance distance);
  // The close preset's look-at offset back to (-3, 1, 0).
  void ResetOff();
  // Jumps to the given distance, look-at offset and direction ((0, 0, 0): the current one) and eases back
  // over `time` seconds.
  void ZoomCamera(float length, engine::Vector3 lookAtHeight, engine::Vector3 dir, float time);
  // New end values for the running mode.
  void SetTargetParam(float length, engine::Vector3 targetLookAtHeight, engine::Vector3 targetDir);
  // Eases the distance to `length` and the look-at point to the midpoint of the followed transform and
  // `targetTrans` along `curve` over `time` seconds. Both transforms are needed (std::invalid_argument).
  void OffestCamera(float length, engine::Transform* targetTrans, const engine::AnimationCurve& curve, float time);
  // Back the way the last offset came; nothing before any offset.
  void ResetOffestCamera();
  // The close-up shots, around the followed transform's axes (needed: std::invalid_argument), 0.8 s.
  void DuoSheMoveCamera();
  // `height` is not used.
  void FowardMoveCamera(float height);
  void ResetDuoSheCamera();
  // The way back in 0.01 s, which stays the preset shot's duration until the next shot.
  void ResetFowardCamera();
  // Moves the camera itself to a pose (a field of view of 0 or less leaves it alone) with the ease of
  // the scripts' number, and holds it there, with the follow step off, until ResetMoveCamera.
  void MoveCamera(int tweenEase, engine::Vector3 targetPos, engine::Vector3 targetEuler, float targetFov,
                  float duration);
  void ResetMoveCamera();
  // Shakes for `time` milliseconds by 0 to range × 0.0002 on each axis, added every frame on top of the
  // camera's place. A time of 0 or less starts nothing. A new shake leaves a running one's timers alone:
  // its end still clears the shake at its own time.
  void ShakeStart(std::int32_t time, std::int32_t range);
  // Whether any of the five eased modes runs.
  bool GetCameraZoomState() const;

  // The after-frame step: the follow placement, then the modes in the order above. Public so that a
  // benchmark can make it without a frame; the engine calls it after every frame.
  void LateUpdate() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend void RegisterCameraComponents();

  CameraConfig& ChosenConfig();
  void LookUpScript();
  void Follow();
  void StepReset();
  void StepZoom();
  void StepOffset();
  void StepPresetShot();
  void StepMove();
  // The distance and look-at offset (and the direction) at their end values, or `v` of the way from
  // the start values.
  void EaseToTargets(float v, bool ended, bool withDirection);
  float CameraFov() const;
  void SetCameraFov(float fov);
  // The followed transform, or std::invalid_argument naming `call`.
  engine::Transform& FollowedFor(const char* call) const;
  void StartPresetShot(engine::Vector3 lookAtHeight, engine::Vector3 dir);

  engine::Ref<engine::Transform> m_tag;
  engine::Vector3 m_dir;
  engine::Ref<engine::Camera> m_camera;
  float m_length = 14.0f;
  engine::Vector3 m_lookAtHeight = engine::Vector3(0.0f, 1.0f, 0.0f);
  bool m_isShake = false;
  engine::Vector3 m_shakeVec;
  float m_shakeRange = 1.0f;
  TimeTaskManager::TaskPtr m_taskOver;
  TimeTaskManager::TaskPtr m_taskShake;
  // Every shake timer started and not yet over, the last shake's two included.
  std::vector<TimeTaskManager::TaskPtr> m_shakeTasks;
  bool m_firstShake = false;
  bool m_resetCamera = false;
  bool m_isZoom = false;
  bool m_isOffest = false;
  bool m_isDuoShe = false;
  bool m_isMoveCamera = false;
  std::unique_ptr<TimeCounter> m_resetCounter;
  CameraDistance m_chosen = CameraDistance::Near;
  float m_lastDis = 0.0f;
  engine::Vector3 m_lastLookAtHeight;
  engine::Vector3 m_lastDir;
  float m_lastFov = 0.0f;
  float m_targetDis = 0.0f;
  engine::Vector3 m_targetLookAtHeight;
  engine::Vector3 m_targetDir;
  float m_targetFov = 0.0f;
  engine::Vector3 m_targetPos;
  engine::Vector3 m_targetEuler;
  engine::Vector3 m_lastPos;
  engine::Vector3 m_lastEuler;
  float m_MoveCameraDuration = 3.0f;
  float m_MoveCameraTimer = 0.0f;
  float m_ZoomDuration = 3.0f;
  float m_zoomTimer = 0.0f;
  float m_OffestDuration = 3.0f;
  float m_OffestTimer = 0.0f;
  float m_DuoSheDuration = 3.0f;
  float m_DuoSheTimer = 0.0f;
  float m_ShenShiChangeDistance = 3.0f;
  float m_CloseChangeDistance = 3.0f;
  bool m_isInit = false;
  int _tweenEase = 0;
  const CameraConfig near = CameraConfig(14.0f, engine::Vector3(0.0f, 1.0f, 0.0f));
  const CameraConfig far = CameraConfig(17.0f, engine::Vector3(0.0f, 2.0f, 0.0f));
  const CameraConfig close = CameraConfig(11.0f, engine::Vector3(-3.0f, 1.0f, 0.0f));
  CameraConfig originNearConfig = near;
  CameraConfig originFarConfig = far;
  CameraConfig originCloseConfig = close;
  CharacterHeads m_heads;
  // The offset mode's curve; none before the first OffestCamera.
  std::unique_ptr<engine::AnimationCurve> easeFunc;
};
