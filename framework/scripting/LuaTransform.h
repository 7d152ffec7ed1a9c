// Transform reads and writes for the scripts, each taking the transform first and numbers for the rest,
// reads answering several return values. Rotations from three angles follow the engine's Euler
// convention (engine/math/Math.h). Main thread only.
#pragma once

#include <tuple>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

class LuaTransform {
 public:
  using Vector3Out = std::tuple<float, float, float>;

  static Vector3Out GetPos(const engine::Transform& transform);
  static Vector3Out GetLocalPos(const engine::Transform& transform);
  static Vector3Out GetLocalScale(const engine::Transform& transform);
  static Vector3Out GetUp(const engine::Transform& transform);
  static Vector3Out GetForward(const engine::Transform& transform);
  static float GetDistance(const engine::Transform& transform, const engine::Transform& other);
  static float GetDistance2(const engine::Transform& transform, float x, float y, float z);
  static void SetPos(engine::Transform& transform, float x, float y, float z);
  static void SetlocalPos(engine::Transform& transform, float x, float y, float z);
  static void SetLerpPos(engine::Transform& transform, float x, float y, float z, float s);
  static void SetRotate(engine::Transform& transform, float x, float y, float z);
  static void LookAt(engine::Transform& transform, float x, float y, float z);
  // A live parent becomes the parent first, the world pose kept; then the local values are set.
  static void SetlocalTransform(engine::Transform& transform, engine::Transform* parent, engine::Vector3 localPosition,
                                engine::Quaternion localRotation, engine::Vector3 localScale);
  static void SetlocalTransform2(engine::Transform& transform, float x, float y, float z, float rx, float ry, float rz,
                                 float sx, float sy, float sz);
  static void SetRotation(engine::Transform& transform, float x, float y, float z);
  static void SetlocalRotation(engine::Transform& transform, float x, float y, float z);
  static void SetlocalScale(engine::Transform& transform, float x, float y, float z);
};
