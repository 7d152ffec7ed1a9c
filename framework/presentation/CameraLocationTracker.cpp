/*
 * Passes camera data through the tracker's statics: the tracker's render step writes them, and the
 * follower behaviours read them in their own steps without holding a camera themselves. Position
 * is refreshed at each render step in play, while the field of view is read only when the tagged
 * object is looked up. Aspect is also refreshed during the settling time, which is why the aspect
 * follower repeats its placement for just as long.
 */
#include "framework/presentation/CameraLocationTracker.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vector3;

// The settling time of a scene: what follows the aspect does so only this long after a load.
constexpr float kAspectSettleSeconds = 2.0f;

std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

const engine::Camera* TrackedCamera() {
  const engine::GameObject* tracked = CameraLocationTracker::CameraToTrack.Get();
  return tracked ? tracked->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void CameraLocationTracker::ResetStatics() {
  cameraLoc = Vector3::zero;
  cameraTransform.Reset();
  frameCount = 0;
  Aspect = 0.0f;
  FOV = 0.0f;
  CameraToTrack.Reset();
}

void CameraLocationTracker::FindTracked() {
  // The result replaces the old reference even when nothing is found; FOV and Aspect then keep
  // their previous values.
  CameraToTrack = engine::GameObject::FindWithTag(RuntimeCamTag);
  if (const engine::Camera* camera = TrackedCamera()) {
    FOV = camera->fieldOfView;
    Aspect = camera->aspect();
  }
}

void CameraLocationTracker::Start() {
  if (!engine::Application::isPlaying()) return;
  FindTracked();
  if (CameraToTrack && Aspect == 0.0f)
    if (const engine::Camera* camera = TrackedCamera()) Aspect = camera->aspect();
}

void CameraLocationTracker::OnRenderObject() {
  if (engine::Application::isPlaying()) {
    if (!CameraToTrack) FindTracked();
    const engine::GameObject* tracked = CameraToTrack.Get();
    cameraLoc = tracked ? tracked->transform()->position() : Vector3::zero;
    // Filled only while empty, so followers keep the same transform until the reference no longer
    // holds.
    if (!cameraTransform && tracked) cameraTransform = tracked->transform();
    if (tracked && engine::Time::timeSinceLevelLoad() < kAspectSettleSeconds)
      if (const engine::Camera* camera = TrackedCamera()) Aspect = camera->aspect();
    if (DebugReport) engine::Debug::Log("The currently tracked Camera is located at: " + cameraLoc.ToString());
  }
  ++frameCount;
}

void AspectRatioFix::Place() {
  if (initialAspect == 0.0f) return;
  // Computed from the stored start, never from the current place, so repeated calls do not add up.
  // With x = 3, an initial aspect of 1.5 and a tracked aspect of 2, the result is 3 / 1.5 * 2.1 =
  // 4.2.
  XPos = StartLocation.x / initialAspect * (CameraLocationTracker::Aspect * 1.05f);
  transform()->SetLocalPosition(Vector3(XPos, StartLocation.y, StartLocation.z));
}

void AspectRatioFix::Start() {
  StartLocation = transform()->localPosition();
  Place();
  engine::Debug::Log(Number(CameraLocationTracker::Aspect));
}

void AspectRatioFix::Update() {
  if (engine::Time::timeSinceLevelLoad() < kAspectSettleSeconds) Place();
}

void MatchOrientation::OnRenderObject() {
  if (engine::Application::isPlaying()) transform()->SetPosition(CameraLocationTracker::cameraLoc);
}

void MirrorMainCamera::OnRenderObject() {
  if (const engine::Transform* tracked = CameraLocationTracker::cameraTransform.Get())
    transform()->SetRotation(tracked->rotation());
}

void FaceCamera::OnRenderObject() {
  const engine::Transform* tracked = CameraLocationTracker::cameraTransform.Get();
  if (!tracked) return;
  engine::Transform* self = transform();
  const Vector3 own = self->position();
  const Vector3 behind = own + tracked->rotation() * Vector3(0.0f, 0.0f, -1.0f);
  cameraDir = behind - (own + Vector3(0.0f, 0.5f, 0.0f));
  // The target's height is fixed at 0.3 in world space, so the camera's pitch does not tilt the
  // object.
  self->LookAt(Vector3(behind.x, 0.3f, behind.z), Vector3::up);
  // 1 when cameraDir points straight up, 0 when level, negative below. The stretch starts at a =
  // 1/3 (60 degrees from up): at 30 degrees a is 2/3 and the height scale 1 + 0.375 * 0.5 =
  // 1.1875.
  const float a = (90.0f - Vector3::Angle(cameraDir.Normalized(), Vector3::up)) / 90.0f;
  if (DebugReport)
    engine::Debug::Log(cameraDir.ToString() + "is the camera location, normalized Angle to camera is " + Number(a));
  self->SetLocalScale(Vector3(1.0f, 1.0f + 0.375f * engine::Mathf::Clamp(1.5f * a - 0.5f, 0.0f, 1.0f), 1.0f));
}
