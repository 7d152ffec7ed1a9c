// Rays from screen points, for the scripts' taps on the world. Screen points are pixels from the
// bottom left; `layer` is a layer mask. The widget toolkit's main UI camera is the camera of the first
// enabled WidgetCamera; without one the answers are false. Main thread only.
#pragma once

#include <vector>

#include "engine/physics/Physics.h"

namespace engine {
class Camera;
}

class LuaClickCheck {
 public:
  // True when any collider hit within 500 units of the UI camera's ray is on an object not named
  // "Control".
  static bool HaveNoControl(float x, float y, float z, int layer);
  static bool Raycast(float x, float y, float z, float distance, int layer);

  // Null when there is none.
  static engine::Camera* MainUICamera();
  // Every hit of the camera's ray through the screen point, nearest first: a tap picks the closest of
  // the objects that want it, whatever order the physics query found them in.
  static std::vector<engine::RaycastHit> HitsNearestFirst(const engine::Camera& camera, float x, float y, float z,
                                                          float distance, int layer);
};
