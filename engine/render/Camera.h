// A camera: how the scene is looked at. Headless, it keeps the settings that placement and UI code
// read (projection, size, clip planes, depth, culling mask). Camera::main() is the first enabled
// camera, active in the hierarchy, on an object tagged "MainCamera". Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera final : public Behaviour {
  ENGINE_COMPONENT(Camera)

 public:
  Camera();
  ~Camera() override;

  // Null when no camera qualifies.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  bool orthographic = false;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  int cullingMask = -1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
