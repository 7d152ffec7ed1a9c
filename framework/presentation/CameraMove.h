// Pinch zoom: two fingers in a region of the screen change a camera's field of view, and when the pinch
// pauses or ends the field of view snaps to its minimum (the fingers were spreading) or maximum. The
// region: right of the middle less 100 pixels, or above the middle plus 260 pixels (pixels from the
// bottom left). Main thread only.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

class CameraMove final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraMove)

 public:
  CameraMove();
  ~CameraMove() override;

  // Pinch zoom on or off.
  void SetCameraMove(bool fingerMove);

  // Authored and the scripts' own.
  float fieldOfView = 75.0f;
  // A step changes the field of view by the change of the fingers' distance in pixels × this × the
  // frame's scaled time.
  float scaleFactor = 50.0f;
  float maxFieldOfView = 75.0f;
  float minFieldOfView = 21.0f;
  // Called after each snap.
  std::function<void()> touchViewSuccesss;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool InRegion(engine::Vector2 position) const;
  void ScaleStep(engine::Vector2 first, engine::Vector2 second);

  bool _fingerSlide = true;
  engine::Ref<engine::Camera> _camera;
  engine::Vector2 _oldPosition1;
  engine::Vector2 _oldPosition2;
  float _leftX = 0.0f;
  float _rightX = 0.0f;
  float _upY = 0.0f;
  float _downY = 0.0f;
  float _tempFieldOfView = 0.0f;
  float _currentTouchDistance = 0.0f;
  float _lastTouchDistance = 0.0f;
};
