// Position, rotation and scale of a GameObject, and the hierarchy. Every GameObject has exactly one,
// made with it and its first component; it cannot be added or destroyed alone. A Transform owns its
// children's GameObjects (a Scene owns the roots); reparenting moves that ownership. World values are
// computed from the parent chain on demand. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

enum class Space { World, Self };

class Transform final : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  ~Transform() override;

  // Hierarchy
  Transform* parent() const { return m_parent; }
  // Keeps the world pose when `worldPositionStays` (scale as nearly as a rotated, non-uniformly scaled
  // parent allows), otherwise keeps the local values. Null makes the object a root of its scene.
  // A parent that is this transform or one of its descendants is an error and changes nothing.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(m_children.size()); }
  // Null (and an error) for an index out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Clamped to the list: a root reorders its scene's roots.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by relative path of child names ("a/b"); inactive ones count. Null when none matches.
  Transform* Find(std::string_view path) const;
  void DetachChildren();
  // True for this transform itself too.
  bool IsChildOf(const Transform* parent) const;

  // Local pose, relative to the parent
  Vector3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 position) { m_localPosition = position; }
  Quaternion localRotation() const { return m_localRotation; }
  void SetLocalRotation(Quaternion rotation) { m_localRotation = rotation.Normalized(); }
  Vector3 localScale() const { return m_localScale; }
  void SetLocalScale(Vector3 scale) { m_localScale = scale; }
  // Degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::Euler(degrees); }
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  // World pose
  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale with the world rotation taken out; exact unless a parent is both rotated and
  // non-uniformly scaled (then the world matrix is skewed and no scale describes it).
  Vector3 lossyScale() const;

  // The world directions of the local axes. Setting one turns the object the shortest way onto it.
  Vector3 forward() const { return rotation() * Vector3::forward; }
  void SetForward(Vector3 direction);
  Vector3 right() const { return rotation() * Vector3::right; }
  void SetRight(Vector3 direction);
  Vector3 up() const { return rotation() * Vector3::up; }
  void SetUp(Vector3 direction);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Points take position, rotation and scale; directions only rotation; vectors rotation and scale.
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  Vector3 TransformDirection(Vector3 direction) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  Vector3 TransformVector(Vector3 vector) const;
  Vector3 InverseTransformVector(Vector3 vector) const;

  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  // Euler degrees (z, then x, then y) about the local axes or the world axes.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::Self);
  // Turns position and rotation about a world axis through a world point.
  void RotateAround(Vector3 point, Vector3 axis, float angleDegrees);
  // Points forward at the target; a target at the object's own position leaves the rotation alone.
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up);

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Player;

  Transform();

  void Turn(Quaternion turn, Space relativeTo);
  // Takes this transform's GameObject out of what owns it (the parent's children or the scene's
  // roots) and hands it to the caller; null when neither holds it.
  std::unique_ptr<GameObject> Detach();

  Vector3 m_localPosition = Vector3::zero;
  Quaternion m_localRotation = Quaternion::identity;
  Vector3 m_localScale = Vector3::one;
  Transform* m_parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> m_children;
};

}  // namespace engine
