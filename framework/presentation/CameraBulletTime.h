// The bullet-time show: a behaviour beside the follow camera that switches it off, slows the game's
// time scale, swings the camera about the vertical axis through two targets' midpoint while widening
// or narrowing the field of view and raising or lowering the camera, then restores normal time and,
// when asked, eases the camera back before the follow camera takes over again.
//
// The phases count real seconds: the show phase (slow motion) until `showDuration`, the way back (time
// scale 1) until `backDuration`. A request is refused, with an error naming the value, unless the time
// scale, `cameraMoveDuration` and `showDuration` are above 0 and `backDuration` above `showDuration`;
// the steps divide by all of them. Destroyed mid-show it ends the show as its end does: time scale 1,
// and the field of view and the follow camera back where they still exist. Disabled, it stands still.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "framework/presentation/CameraFollow.h"
#include "framework/presentation/CharacterHeads.h"

class CameraBulletTime final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraBulletTime)

 public:
  CameraBulletTime();
  ~CameraBulletTime() override;

  // Asks for a show, which starts at the next step; ignored while one runs, refused (logged) for the
  // values above. Both targets are needed (std::invalid_argument).
  void StartPlayBulletTimeShow(engine::Transform* target1, engine::Transform* target2, float cameraMoveDuration,
                               float showDuration, float backDuration, float degree, float fov, float timeScale,
                               float deHeight, std::int32_t isBack);
  // One step of the show phase; the per-frame step makes it.
  void CameraBulletTimeShow();

  // Authored and the scripts' own.
  float cameraMoveDuration = 0.0f;
  float showDuration = 0.0f;
  float backDuration = 0.0f;
  // The orbit's angle limit in degrees; 999: no orbit.
  float degree = 0.0f;
  float fov = 0.0f;
  float timeScale = 0.0f;
  float deHeight = 0.0f;
  engine::Ref<engine::Transform> target1;
  engine::Ref<engine::Transform> target2;

  bool IsPlaying() const { return mBeginShow; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr float kNoOrbit = 999.0f;

  // Why the show cannot run with these values, or empty.
  static std::string Refusal(float cameraMoveDuration, float showDuration, float backDuration, float timeScale);
  void BeginShow();
  void ComputeShowGeometry();
  void BackStep();
  void EndShow();
  // The angle in degrees between (rotaMidPos - point) and (camera - rotaMidPos).
  float AngleFrom(engine::Vector3 point) const;
  void FollowTarget();
  // The frame's real step as the show counts it.
  static float RealStep();
  float CameraFov() const;
  void SetCameraFov(float value);

  std::int32_t isBack = 1;
  bool startPlay = false;
  bool mBeginShow = false;
  engine::Ref<engine::Camera> mCamera;
  float mStartFov = 0.0f;
  float mEndFov = 0.0f;
  engine::Vector3 rotaMidPos;
  engine::Vector3 targetPos1;
  engine::Vector3 targetPos2;
  float rotaSpeed = 1.0f;
  float minDis = 0.0f;
  float time = 0.0f;
  CharacterHeads m_heads;
  engine::Ref<CameraFollow> cf;
  engine::Vector3 mainTargetStartPos;
  engine::Vector3 mainCameraStartPos;
  engine::Vector3 mEndHeightPos;
  bool acuteAngle = false;
};
