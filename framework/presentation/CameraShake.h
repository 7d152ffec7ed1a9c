// Camera shakes carried by scenes and templates:
//   SC_shakeCamera      shakes the main camera's viewport for 0.1 s of game time once a script (or a
//                       shakecameraControl) raises the shared flag; every SC_shakeCamera shakes while it
//                       is up, and the first to finish lowers it for all
//   shakecameraControl  raises it with its intensity every frame of a window after a delay
//   y_shake             moves its object along an authored curve, in its fixed steps
// Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

class SC_shakeCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(SC_shakeCamera)

 public:
  // Starts a shake (or keeps the running one, with this intensity) for every SC_shakeCamera.
  static void shakeCamera(float shakeInt);

  // The shared flag and intensity; with an intensity of 5 each axis moves between -0.005 and 0.02.
  static inline bool isshakeCamera = false;
  static inline float shakeINT = 5.0f;

  float shakeTime = 0.1f;
  float fps = 60.0f;
  float frameTime = 0.01f;
  float shakeDelta = 0.005f;
  // The camera of the object tagged "MainCamera", found at the first frame; without one the shake
  // keeps its clock and moves no viewport.
  engine::Ref<engine::Camera> cam;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ResetShake();
};

class shakecameraControl final : public engine::Behaviour {
  ENGINE_COMPONENT(shakecameraControl)

 public:
  // Seconds after its start when it begins to shake, and for how long.
  float StartTime = 2.0f;
  float shaketime = 2.0f;
  float shakeInt = 0.0f;
  bool end = false;

 protected:
  void Update() override;

 private:
  float time = 0.0f;
  float Time0 = 0.0f;
};

class y_shake final : public engine::Behaviour {
  ENGINE_COMPONENT(y_shake)

 public:
  y_shake();
  ~y_shake() override;

  // Game seconds of fixed steps before the curve moves the object.
  float startTime = 1.0f;
  engine::Vector3 directionStrength = engine::Vector3(0.0f, 1.0f, 0.0f);
  float Speed = 1.0f;
  engine::AnimationCurve curve;

 protected:
  void FixedUpdate() override;

 private:
  float timer = 0.0f;
  // Game time of the fixed steps it has made, this one included: the curve's clock is its own, so a
  // scene that loads late shakes as one loaded at the start does.
  float clock = 0.0f;
  engine::Vector3 thisPosition;
  engine::Vector3 shakePosition;
};
