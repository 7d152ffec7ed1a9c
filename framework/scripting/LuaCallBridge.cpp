/*
 * Gives scripts transform, camera, vector and navigation operations as single calls that return
 * plain numbers, so a position comes back as x, y and z instead of a vector object. Functions that
 * read a vector flatten it through Out; functions that write act on the transform they are given
 * and return nothing. No state is kept between calls. SetLookDir and SetRotateAround ignore
 * vectors too short to define a direction.
 */
#include "framework/scripting/LuaCallBridge.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/system/DateTime.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compared with squared lengths, so it stands for a length of 1e-5: a vector of length 0.001 has
// 1e-6 and passes, one of length 0.000001 has 1e-12 and is refused.
constexpr float kShortest = 1e-10f;

LuaCallBridge::Vector3Out Out(Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

LuaCallBridge::Vector3Out LuaCallBridge::CreateVector3(float x, float y, float z) { return {x, y, z}; }

LuaCallBridge::Vector3Out LuaCallBridge::WorldToViewportPoint(const engine::Camera& camera, float x, float y, float z) {
  return Out(camera.WorldToViewportPoint(Vector3(x, y, z)));
}

LuaCallBridge::Vector3Out LuaCallBridge::ViewportToWorldPoint(const engine::Camera& camera, float x, float y, float z) {
  return Out(camera.ViewportToWorldPoint(Vector3(x, y, z)));
}

LuaCallBridge::Vector3Out LuaCallBridge::GetTransformPos(const engine::Transform& transform) {
  return Out(transform.position());
}

LuaCallBridge::Vector3Out LuaCallBridge::GetTargetPos(const engine::Transform& transform, Vector3 offset) {
  return Out(transform.position() + offset);
}

LuaCallBridge::Vector3Out LuaCallBridge::GetVector3Add(Vector3 a, Vector3 b) { return Out(a + b); }

LuaCallBridge::Vector3Out LuaCallBridge::GetLerpPos(const engine::Transform& transform, Vector3 point, float factor) {
  return Out(Vector3::Lerp(transform.position(), point, factor));
}

void LuaCallBridge::LookAt(engine::Transform& transform, Vector3 point) { transform.LookAt(point); }

void LuaCallBridge::SetFrontDir(engine::Transform& transform) { transform.SetRotation(Quaternion::identity); }

// The product is the turn of this one call: direction (0, 1, 0) with speed 3 gives (0, 3, 0). No
// frame time enters, so a caller that wants a steady turn must scale speed itself.
void LuaCallBridge::SetRotate(engine::Transform& transform, Vector3 direction, float speed) {
  transform.Rotate(direction * speed, engine::Space::Self);
}

void LuaCallBridge::SetRotateAround(engine::Transform& transform, Vector3 centre, Vector3 axis, float angle) {
  // A near-zero axis names no line to turn about, so the transform is neither moved nor rotated.
  if (axis.SqrMagnitude() < kShortest) return;
  transform.RotateAround(centre, axis, angle);
}

LuaCallBridge::Vector3Out LuaCallBridge::GetTransformUp(const engine::Transform& transform) {
  return Out(transform.up());
}

LuaCallBridge::Vector3Out LuaCallBridge::GetTransformLocalPos(const engine::Transform& transform) {
  return Out(transform.localPosition());
}

float LuaCallBridge::GetVector3Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }

float LuaCallBridge::GetVector3Angle(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }

float LuaCallBridge::GetVector3AndPosDistance(float x, float y, float z, Vector3 b) {
  return Vector3::Distance(Vector3(x, y, z), b);
}

LuaCallBridge::Vector3Out LuaCallBridge::GetNormalizeVector3(Vector3 vector) { return Out(vector.Normalized()); }

float LuaCallBridge::GetVector2Distance(engine::Vector2 a, engine::Vector2 b) {
  return engine::Vector2::Distance(a, b);
}

float LuaCallBridge::GetVector2AndPosDistance(float x, float y, engine::Vector2 b) {
  return engine::Vector2::Distance(engine::Vector2(x, y), b);
}

float LuaCallBridge::GetVector2AndPosDistance1(float x, float y, float x1, float y1) {
  return engine::Vector2::Distance(engine::Vector2(x, y), engine::Vector2(x1, y1));
}

LuaCallBridge::Vector3Out LuaCallBridge::GetNavMeshHitPos(const engine::NavMeshHit& hit) { return Out(hit.position); }

LuaCallBridge::Vector3Out LuaCallBridge::GetNavMeshHitNormal(const engine::NavMeshHit& hit) { return Out(hit.normal); }

LuaCallBridge::Vector3Out LuaCallBridge::GetAgentNextPos(const engine::NavMeshAgent& agent) {
  return Out(agent.nextPosition());
}

LuaCallBridge::Vector3Out LuaCallBridge::GetNavPathCornerByIndex(const engine::NavMeshPath& path, int index) {
  const auto& corners = path.corners();
  // Corners count from 0, unlike Lua sequences: a path with 3 corners accepts 0 to 2, and an empty
  // path refuses any index.
  if (index < 0 || static_cast<size_t>(index) >= corners.size())
    throw std::out_of_range("GetNavPathCornerByIndex: corner " + std::to_string(index) + " of a path with " +
                            std::to_string(corners.size()) + " corners");
  return Out(corners[static_cast<size_t>(index)]);
}

void LuaCallBridge::SetLookDir(engine::Transform& transform, Vector3 direction) {
  // A zero vector, such as the difference of two equal positions, gives no direction to face, so
  // the present rotation stays.
  if (direction.SqrMagnitude() < kShortest) return;
  transform.SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

LuaCallBridge::RayCastOut LuaCallBridge::NavMeshRayCast(Vector3 start, Vector3 end, int areaMask) {
  engine::NavMeshHit hit;
  // Without a hit the six numbers are mere fillers, so a script has to test the first result
  // before it uses them.
  if (!engine::NavMesh::Raycast(start, end, hit, areaMask)) return {false, 0, 0, 0, 0, 0, 0};
  return {true, hit.position.x, hit.position.y, hit.position.z, hit.normal.x, hit.normal.y, hit.normal.z};
}

std::int64_t LuaCallBridge::GetNowTicks() { return engine::DateTime::Now().Ticks(); }

void LuaCallBridge::SetLookAt(engine::Transform& caster, const engine::Transform& target) {
  caster.LookAt(target);
  Vector3 angles = caster.eulerAngles();
  // Dropping the x angle after LookAt keeps the caster from tilting towards a higher or lower
  // target: angles (30, 90, 0) become (0, 90, 0).
  angles.x = 0.0f;
  caster.SetEulerAngles(angles);
}

void LuaCallBridge::SetHeadPos(engine::GameObject* caster, const engine::Transform* bindTarget, bool isInit,
                               bool lerpHead, const engine::Camera& uiCamera) {
  const engine::Camera* main = engine::Camera::main();
  if (!caster || !bindTarget || !main) return;
  // The bar is placed by its spot on the screen: the main camera turns the target's position into
  // a viewport point, and the UI camera turns that into a world position of its own. Clearing z in
  // between keeps the target's distance out of the result.
  Vector3 viewport = main->WorldToViewportPoint(bindTarget->position());
  viewport.z = 0.0f;
  Vector3 position = uiCamera.ViewportToWorldPoint(viewport);
  engine::Transform* bar = caster->transform();
  // Each smoothed call covers half of the remaining way: from 0 towards 10 the bar goes to 5, then
  // 7.5. With isInit set it is put straight at the target, so it does not glide in from an old
  // position.
  if (!isInit && lerpHead) position = Vector3::Lerp(bar->position(), position, 0.5f);
  bar->SetPosition(position);
}
