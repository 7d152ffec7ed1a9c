/*
 * Three independent behaviours driven by engine callbacks. The flag and intensity raised by
 * shakeCamera are static, so the caller needs no reference to the camera component, whose Update
 * polls them and offsets the viewport. The controller and the curve mover keep clocks of their
 * own.
 */
#include "framework/presentation/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SC_shakeCamera::shakeCamera(float shakeInt) {
  shakeINT = shakeInt;
  isshakeCamera = true;
}

void SC_shakeCamera::ResetShake() {
  shakeTime = 0.1f;
  fps = 60.0f;
  frameTime = 0.01f;
  shakeDelta = 0.005f;
}

void SC_shakeCamera::Start() {
  ResetShake();
  const engine::GameObject* main = engine::GameObject::FindWithTag("MainCamera");
  cam = main ? main->GetComponent<engine::Camera>() : nullptr;
}

void SC_shakeCamera::Update() {
  // The clock counts down only while the flag is up; raising the flag again in mid-shake does not
  // refill shakeTime.
  if (!isshakeCamera || !(shakeTime > 0.0f)) return;
  const float step = engine::Time::deltaTime();
  shakeTime -= step;
  engine::Camera* camera = cam.Get();
  if (shakeTime <= 0.0f) {
    if (camera) camera->rect = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    isshakeCamera = false;
    ResetShake();
    return;
  }
  frameTime += step;
  // At 60 fps the threshold is 0.0167 s. Since frameTime starts at 0.01, a first step of 0.0167 s
  // already moves the view.
  if (frameTime > 1.0f / fps) {
    frameTime = 0.0f;
    const float x = shakeDelta * (shakeINT * engine::Random::value() - 1.0f);
    const float y = shakeDelta * (shakeINT * engine::Random::value() - 1.0f);
    if (camera) camera->rect = engine::Rect(x, y, 1.0f, 1.0f);
  }
}

void shakecameraControl::Update() {
  if (end) return;
  const float step = engine::Time::deltaTime();
  time += step;
  if (time < StartTime) return;
  Time0 += step;
  SC_shakeCamera::shakeCamera(shakeInt);
  // Tested after the flag is raised, so even a shaketime of 0 gives one shake.
  if (Time0 >= shaketime) end = true;
}

y_shake::y_shake()
    : curve({engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.13f, 0.4f), engine::Keyframe(0.33f, -0.33f),
             engine::Keyframe(0.5f, 0.17f), engine::Keyframe(0.71f, -0.12f), engine::Keyframe(1.0f, 0.0f)}) {}

y_shake::~y_shake() = default;

void y_shake::FixedUpdate() {
  const float step = engine::Time::deltaTime();
  clock += step;
  engine::Transform* self = transform();
  thisPosition = self->position() - shakePosition;
  // Both clocks advance by the same steps until startTime, and then timer stops. With steps of
  // 0.02 s the difference is 0.02 on the first moving step, then 0.04, so the curve starts near
  // its beginning whatever the delay.
  const float v = curve.Evaluate(Speed * (clock - timer));
  shakePosition = directionStrength * v;
  if (timer >= startTime)
    self->SetPosition(thisPosition + shakePosition);
  else
    timer += step;
}
