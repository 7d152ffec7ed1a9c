// Static bridges the scripts call for vector, camera, transform and navigation work without making
// vector objects in Lua: arguments come as separate numbers or as vector values, results go back as
// several return values. Angles are degrees; rotations from three angles follow the engine's Euler
// convention (engine/math/Math.h); lerp factors are clamped to 0..1. A zero direction or axis leaves the
// transform as it was rather than giving it a rotation that is not a number. Main thread only.
#pragma once

#include <cstdint>
#include <tuple>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class GameObject;
class NavMeshAgent;
class NavMeshPath;
class Transform;
struct NavMeshHit;
}  // namespace engine

class LuaCallBridge {
 public:
  using Vector3Out = std::tuple<float, float, float>;
  // Stopped, then the stop position and the edge normal there (all six 0 when not stopped).
  using RayCastOut = std::tuple<bool, float, float, float, float, float, float>;

  static Vector3Out CreateVector3(float x, float y, float z);
  static Vector3Out WorldToViewportPoint(const engine::Camera& camera, float x, float y, float z);
  static Vector3Out ViewportToWorldPoint(const engine::Camera& camera, float x, float y, float z);
  static Vector3Out GetTransformPos(const engine::Transform& transform);
  static Vector3Out GetTargetPos(const engine::Transform& transform, engine::Vector3 offset);
  static Vector3Out GetVector3Add(engine::Vector3 a, engine::Vector3 b);
  static Vector3Out GetLerpPos(const engine::Transform& transform, engine::Vector3 point, float factor);
  static void LookAt(engine::Transform& transform, engine::Vector3 point);
  static void SetFrontDir(engine::Transform& transform);
  static void SetRotate(engine::Transform& transform, engine::Vector3 direction, float speed);
  static void SetRotateAround(engine::Transform& transform, engine::Vector3 centre, engine::Vector3 axis, float angle);
  static Vector3Out GetTransformUp(const engine::Transform& transform);
  static Vector3Out GetTransformLocalPos(const engine::Transform& transform);
  static float GetVector3Distance(engine::Vector3 a, engine::Vector3 b);
  static float GetVector3Angle(engine::Vector3 a, engine::Vector3 b);
  static float GetVector3AndPosDistance(float x, float y, float z, engine::Vector3 b);
  static Vector3Out GetNormalizeVector3(engine::Vector3 vector);
  static float GetVector2Distance(engine::Vector2 a, engine::Vector2 b);
  static float GetVector2AndPosDistance(float x, float y, engine::Vector2 b);
  static float GetVector2AndPosDistance1(float x, float y, float x1, float y1);
  static Vector3Out GetNavMeshHitPos(const engine::NavMeshHit& hit);
  static Vector3Out GetNavMeshHitNormal(const engine::NavMeshHit& hit);
  static Vector3Out GetAgentNextPos(const engine::NavMeshAgent& agent);
  // Throws std::out_of_range naming the index and the count for an index outside the corners.
  static Vector3Out GetNavPathCornerByIndex(const engine::NavMeshPath& path, int index);
  static void SetLookDir(engine::Transform& transform, engine::Vector3 direction);
  static RayCastOut NavMeshRayCast(engine::Vector3 start, engine::Vector3 end, int areaMask);
  // Local time now, in 100-nanosecond ticks since 0001-01-01 00:00.
  static std::int64_t GetNowTicks();
  // Faces the target, then levels the x angle (y and z stay).
  static void SetLookAt(engine::Transform& caster, const engine::Transform& target);
  // Places a head bar over its target: the main camera's viewport point of the target (depth dropped,
  // so the bar sits on the UI camera's own plane) turned into a world point by the UI camera; half way
  // there from where it was when lerping after the first placement. Does nothing without the caster,
  // the target or the main camera.
  static void SetHeadPos(engine::GameObject* caster, const engine::Transform* bindTarget, bool isInit, bool lerpHead,
                         const engine::Camera& uiCamera);
};
