/*
 * Passes transform reads and writes between scripts and the engine as loose floats, so that a
 * script need not build vector objects. Reads unpack the engine's vector through Out; writes pack
 * their numbers into a Vector3 or Quaternion and hand it to the matching world or local setter. No
 * state is kept here, and the transforms come in as references, so a null has to be stopped before
 * these functions are reached.
 */
#include "framework/scripting/LuaTransform.h"

#include "engine/core/Transform.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

LuaTransform::Vector3Out Out(Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

LuaTransform::Vector3Out LuaTransform::GetPos(const engine::Transform& transform) { return Out(transform.position()); }

LuaTransform::Vector3Out LuaTransform::GetLocalPos(const engine::Transform& transform) {
  return Out(transform.localPosition());
}

LuaTransform::Vector3Out LuaTransform::GetLocalScale(const engine::Transform& transform) {
  return Out(transform.localScale());
}

LuaTransform::Vector3Out LuaTransform::GetUp(const engine::Transform& transform) { return Out(transform.up()); }

LuaTransform::Vector3Out LuaTransform::GetForward(const engine::Transform& transform) {
  return Out(transform.forward());
}

float LuaTransform::GetDistance(const engine::Transform& transform, const engine::Transform& other) {
  return Vector3::Distance(transform.position(), other.position());
}

// Measures to a point in world space, since it is compared with position() and not with
// localPosition().
float LuaTransform::GetDistance2(const engine::Transform& transform, float x, float y, float z) {
  return Vector3::Distance(transform.position(), Vector3(x, y, z));
}

void LuaTransform::SetPos(engine::Transform& transform, float x, float y, float z) {
  transform.SetPosition(Vector3(x, y, z));
}

void LuaTransform::SetlocalPos(engine::Transform& transform, float x, float y, float z) {
  transform.SetLocalPosition(Vector3(x, y, z));
}

// Starts from the current position on each call, so repeated calls with the same s close in on the
// target instead of moving evenly: from 0 towards 10 with s 0.5, the first call gives 5 and the
// second 7.5.
void LuaTransform::SetLerpPos(engine::Transform& transform, float x, float y, float z, float s) {
  transform.SetPosition(Vector3::Lerp(transform.position(), Vector3(x, y, z), s));
}

// Adds a turn about the object's own axes to the rotation it has, whereas SetRotation replaces the
// rotation.
void LuaTransform::SetRotate(engine::Transform& transform, float x, float y, float z) {
  transform.Rotate(Vector3(x, y, z), engine::Space::Self);
}

void LuaTransform::LookAt(engine::Transform& transform, float x, float y, float z) {
  transform.LookAt(Vector3(x, y, z));
}

void LuaTransform::SetlocalTransform(engine::Transform& transform, engine::Transform* parent, Vector3 localPosition,
                                     Quaternion localRotation, Vector3 localScale) {
  // A null parent leaves the present one in place; it does not detach the object. Keeping the
  // world pose rewrites the local values, so the parent has to change before they are set.
  if (parent) transform.SetParent(parent, true);
  transform.SetLocalPosition(localPosition);
  // A zero quaternion has no rotation in it: the one there stays.
  if (Quaternion::Dot(localRotation, localRotation) > 1e-12f) transform.SetLocalRotation(localRotation);
  transform.SetLocalScale(localScale);
}

// The parent is left alone. Angles of zero are a real rotation here, the identity, so unlike in
// SetlocalTransform the rotation is replaced on each call.
void LuaTransform::SetlocalTransform2(engine::Transform& transform, float x, float y, float z, float rx, float ry,
                                      float rz, float sx, float sy, float sz) {
  transform.SetLocalPosition(Vector3(x, y, z));
  transform.SetLocalRotation(Quaternion::Euler(rx, ry, rz));
  transform.SetLocalScale(Vector3(sx, sy, sz));
}

void LuaTransform::SetRotation(engine::Transform& transform, float x, float y, float z) {
  transform.SetRotation(Quaternion::Euler(x, y, z));
}

void LuaTransform::SetlocalRotation(engine::Transform& transform, float x, float y, float z) {
  transform.SetLocalRotation(Quaternion::Euler(x, y, z));
}

void LuaTransform::SetlocalScale(engine::Transform& transform, float x, float y, float z) {
  transform.SetLocalScale(Vector3(x, y, z));
}
