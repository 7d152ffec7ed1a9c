/*
 * Splits the pinch between two steps: Update turns finger movement into a pending field of view,
 * and LateUpdate writes it to the camera once a finger rests or lifts, then snaps it to a limit.
 * The last two measured distances link the steps, as their difference decides which limit is
 * taken.
 */
#include "framework/presentation/CameraMove.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

bool Pausing(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Stationary; }

}  // namespace

CameraMove::CameraMove() = default;
CameraMove::~CameraMove() = default;

void CameraMove::SetCameraMove(bool fingerMove) { _fingerSlide = fingerMove; }

void CameraMove::Start() {
  _camera = engine::Camera::main();
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  // Measured once, here. A 1920 by 1080 screen gives a left bound of 860 and a lower bound of 800.
  _leftX = static_cast<float>(width / 2 - 100);
  _rightX = static_cast<float>(width);
  _upY = static_cast<float>(height);
  _downY = static_cast<float>(height / 2 + 260);
  engine::Debug::LogError("当前设备分辨率的宽:" + std::to_string(width) + ", 高:" + std::to_string(height));
}

bool CameraMove::InRegion(Vector2 p) const { return (_leftX < p.x && p.x < _rightX) || (_downY < p.y && p.y < _upY); }

void CameraMove::Update() {
  if (!_fingerSlide || Input::touchCount() < 2) return;
  const engine::Touch first = Input::GetTouch(0);
  const engine::Touch second = Input::GetTouch(1);
  if (InRegion(first.position))
    _oldPosition1 = first.position;
  else if (InRegion(second.position))
    _oldPosition2 = second.position;
  else
    return;
  if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) return;
  if (InRegion(first.position) && InRegion(second.position)) ScaleStep(first.position, second.position);
}

void CameraMove::ScaleStep(Vector2 first, Vector2 second) {
  // _oldPosition1 is already touch 0's position of this frame: what is measured is touch 1's move
  // against where touch 0 is now.
  _currentTouchDistance = Vector2::Distance(first, second);
  _lastTouchDistance = Vector2::Distance(_oldPosition1, _oldPosition2);
  // Spreading lowers the value, which zooms in: 10 pixels in a 0.02 s frame take off 10 * 50 *
  // 0.02 = 10.
  fieldOfView -= (_currentTouchDistance - _lastTouchDistance) * scaleFactor * engine::Time::deltaTime();
  fieldOfView = engine::Mathf::Clamp(fieldOfView, minFieldOfView, maxFieldOfView);
  _oldPosition1 = first;
  _oldPosition2 = second;
}

void CameraMove::LateUpdate() {
  if (!_camera) _camera = engine::Camera::main();
  if (!_fingerSlide || Input::touchCount() < 2) return;
  if (!Pausing(Input::GetTouch(0).phase) && !Pausing(Input::GetTouch(1).phase)) return;
  engine::Camera* camera = _camera.Get();
  if (camera) camera->fieldOfView = fieldOfView;
  // Compares with the value left by the previous pause, so a resting pinch does not snap or call
  // back again until a step changes the value. The remembered value starts at 0, so the first
  // pause snaps even without a measured move, and a difference of 0 picks the maximum.
  if (fieldOfView != _tempFieldOfView) {
    fieldOfView = _currentTouchDistance - _lastTouchDistance > 0.0f ? minFieldOfView : maxFieldOfView;
    if (camera) camera->fieldOfView = fieldOfView;
    if (touchViewSuccesss) touchViewSuccesss();
  }
  _tempFieldOfView = fieldOfView;
}
