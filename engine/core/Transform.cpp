/*
 * Keeps the transform tree and converts between local and world poses. Only the local position,
 * rotation and scale are stored; each world value is worked out by walking m_parent up to the
 * root, so moving a parent needs no update of its children. World setters convert their argument
 * into the parent's space and store the local result. SetParent moves the GameObject's ownership
 * between child lists and scene roots, then restores the world pose if asked and refreshes the
 * active flags.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Directions shorter than this have no meaningful way to point.
constexpr float kMinSqrDirection = 1e-12f;

// Lets SetParent work under a parent flattened to scale 0 on an axis: the local scale becomes 0
// there instead of infinity or NaN.
float SafeDivide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

}  // namespace

Transform::Transform() = default;

// Defined here, where GameObject is a complete type, because destroying m_children deletes the
// GameObjects in it.
Transform::~Transform() = default;

// m_parent keeps its old value, which SetParent still needs to report the change at the old
// parent. The caller must hand the returned object to a new owner, or it is destroyed with the
// pointer.
std::unique_ptr<GameObject> Transform::Detach() {
  GameObject* object = gameObject();
  if (!m_parent) {
    Scene* scene = object->scene();
    return scene ? scene->m_roots.Take(*object) : nullptr;
  }
  return m_parent->m_children.Take(*object);
}

// ---- Hierarchy -----------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  GameObject* object = gameObject();
  // IsChildOf counts the transform itself, so this one test refuses both self-parenting and a
  // cycle, which would make every walk up m_parent endless.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("SetParent: " + parent->name() + " is " + name() +
                    " itself or one of its descendants, so it cannot become its parent; the hierarchy is unchanged");
    return;
  }
  if (object->IsBeingDestroyed() || (parent && parent->gameObject()->IsBeingDestroyed())) {
    Debug::LogError("SetParent: " + name() + " or its new parent is being destroyed; the hierarchy is unchanged");
    return;
  }
  // The world pose has to be read before m_parent changes, since these getters compute it through
  // the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  // `owned` keeps the object, and this transform with it, alive while neither the old nor the new
  // list holds it.
  std::unique_ptr<GameObject> owned = Detach();
  if (!owned) return;
  GameObject::TreeChangedBelow(m_parent);
  // Under a parent the object joins that parent's scene; without one it becomes a root of the
  // scene it is already in.
  Scene* scene = parent ? parent->gameObject()->scene() : object->scene();
  m_parent = parent;
  if (parent)
    parent->m_children.Add(std::move(owned));
  else
    scene->m_roots.Add(std::move(owned));
  GameObject::TreeChangedBelow(m_parent);
  if (scene != object->scene()) object->SetSceneRecursive(scene);

  if (worldPositionStays) {
    if (parent) {
      // Solves for the local values that give the old world pose under the new parent. With a
      // parent at scale 2 and an old world scale of 6, the local scale becomes 3.
      m_localPosition = parent->InverseTransformPoint(worldPosition);
      m_localRotation = (Quaternion::Inverse(parent->rotation()) * worldRotation).Normalized();
      const Vector3 parentScale = parent->lossyScale();
      m_localScale = Vector3(SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                             SafeDivide(worldScale.z, parentScale.z));
    } else {
      m_localPosition = worldPosition;
      m_localRotation = worldRotation;
      m_localScale = worldScale;
    }
  }

  // The new ancestors may differ in activity. The old flag is read before the refresh so that the
  // tree is reconciled only when the object's effective state really flipped.
  const bool before = object->activeInHierarchy();
  object->RefreshActiveFlags();
  if (before != object->activeInHierarchy()) object->ReconcileTree();
}

Transform* Transform::root() const {
  const Transform* at = this;
  while (at->m_parent) at = at->m_parent;
  return const_cast<Transform*>(at);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform.GetChild(" + std::to_string(index) + ") on " + name() + ": it has " +
                    std::to_string(childCount()) + " children");
    return nullptr;
  }
  return m_children.At(static_cast<size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const {
  const GameObject* object = gameObject();
  if (!m_parent) {
    const Scene* scene = object->scene();
    return scene ? std::max(scene->m_roots.IndexOf(*object), 0) : 0;
  }
  // A negative answer, for an object not in the list, is reported as 0.
  return std::max(m_parent->m_children.IndexOf(*object), 0);
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) {
    if (Scene* scene = gameObject()->scene()) scene->m_roots.Move(*gameObject(), index);
    return;
  }
  const int current = GetSiblingIndex();
  m_parent->m_children.Move(*gameObject(), index);
  // Compares positions after the move, because a clamped index can leave the child where it was,
  // and then there is no change to report.
  if (GetSiblingIndex() != current) GameObject::TreeChangedBelow(m_parent);
}

void Transform::SetAsLastSibling() {
  if (m_parent) {
    SetSiblingIndex(m_parent->childCount() - 1);
    return;
  }
  if (Scene* scene = gameObject()->scene()) SetSiblingIndex(static_cast<int>(scene->m_roots.size()) - 1);
}

// Walks one name per pass: "a/b" first matches "a", then continues with "b". The first child with
// a matching name is taken and there is no backtracking, so if two children are named "a" and only
// the second has a "b", the answer is null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : at->m_children) {
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

void Transform::DetachChildren() {
  // Works from a copied list because each SetParent takes a child out of m_children, which would
  // upset a loop over it. The Ref is checked again before use, in case a child has gone meanwhile.
  std::vector<Ref<Transform>> children;
  for (const auto& child : m_children) children.emplace_back(child->transform());
  for (const auto& child : children)
    if (Transform* transform = child.Get()) transform->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform* parent) const {
  if (!parent) return false;
  for (const Transform* at = this; at; at = at->m_parent)
    if (at == parent) return true;
  return false;
}

// ---- Pose ----------------------------------------------------------------------------------------

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  m_localPosition = position;
  // Goes through the setter so that the stored rotation is normalized.
  SetLocalRotation(rotation);
}

Vector3 Transform::position() const {
  return m_parent ? m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position) {
  m_localPosition = m_parent ? m_parent->worldToLocalMatrix().MultiplyPoint3x4(position) : position;
}

Quaternion Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion rotation) {
  // The world rotation is parent times local, so multiplying by the parent's inverse on the left
  // leaves the local part.
  SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
  if (!m_parent) return m_localScale;
  // Take the world rotation out of the world matrix; what is left on the diagonal is the scale.
  const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
  // The translation sits in the last column and does not touch the diagonal.
  return Vector3(unrotated.m00, unrotated.m11, unrotated.m22);
}

void Transform::SetForward(Vector3 direction) {
  // The limit is a squared length, so directions shorter than 0.000001 are ignored and the
  // rotation stays.
  if (direction.SqrMagnitude() < kMinSqrDirection) return;
  SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetRight(Vector3 direction) {
  if (direction.SqrMagnitude() < kMinSqrDirection) return;
  // The result depends on `direction` alone; the rotation held before does not enter it.
  SetRotation(Quaternion::FromToRotation(Vector3::right, direction));
}

void Transform::SetUp(Vector3 direction) {
  if (direction.SqrMagnitude() < kMinSqrDirection) return;
  SetRotation(Quaternion::FromToRotation(Vector3::up, direction));
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
  return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

// Inverts the whole chain on each call, so a caller converting many points should keep the matrix.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::TransformDirection(Vector3 direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(Vector3 vector) const { return worldToLocalMatrix().MultiplyVector(vector); }

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // Self uses only the rotation, so a translation of length 1 moves the object one world unit
  // whatever its scale.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) { Turn(Quaternion::Euler(eulerDegrees), relativeTo); }

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
  Turn(Quaternion::AngleAxis(angleDegrees, axis), relativeTo);
}

void Transform::Turn(Quaternion turn, Space relativeTo) {
  // About local axes the turn applies first; about world axes, last.
  if (relativeTo == Space::Self)
    SetLocalRotation(m_localRotation * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDegrees) {
  const Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
  // Turns the offset from the point, then adds the point back: at x = 3 around x = 1, half a turn
  // about the y axis makes the offset 2 into -2 and ends at x = -1.
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) { LookAt(target.position(), worldUp); }

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 direction = worldPoint - position();
  if (direction.SqrMagnitude() < kMinSqrDirection) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace engine
