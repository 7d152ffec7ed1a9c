/*
 * Adds small increments to an object's pose frame by frame, or holds its rotation to limits taken
 * at the start. The spinning behaviours keep no angle of their own, so a frame turns the pose
 * further from wherever it stands. RotationConstraint needs its Start to run first: that caches
 * the start angle and two limit rotations, which LateUpdate then uses with the wrapped-degree
 * helpers to test and correct the pose.
 */
#include "framework/presentation/TransformAnimators.h"

#include <array>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Into [0, 360).
float Wrap360(float degrees) {
  // fmod keeps the sign of its first argument, so -30 stays -30 here and becomes 330 in the
  // return.
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// The size of the turn between two angles, in [0, 180].
float WrappedDistance(float a, float b) {
  const float turn = Wrap360(a - b);
  // A turn of 270 counts as 90 the other way round.
  return turn > 180.0f ? 360.0f - turn : turn;
}

float AxisAngle(Vector3 v, RotationConstraint::ConstraintAxis axis) {
  switch (axis) {
    case RotationConstraint::ConstraintAxis::X: return v.x;
    case RotationConstraint::ConstraintAxis::Y: return v.y;
    case RotationConstraint::ConstraintAxis::Z: return v.z;
  }
  return v.x;
}

Vector3 WithComponent(Vector3 v, RotationConstraint::ConstraintAxis axis, float value) {
  switch (axis) {
    case RotationConstraint::ConstraintAxis::X: v.x = value; break;
    case RotationConstraint::ConstraintAxis::Y: v.y = value; break;
    case RotationConstraint::ConstraintAxis::Z: v.z = value; break;
  }
  return v;
}

constexpr std::array<std::pair<std::string_view, RotationConstraint::ConstraintAxis>, 3> kAxisNames = {
    {{"X", RotationConstraint::ConstraintAxis::X},
     {"Y", RotationConstraint::ConstraintAxis::Y},
     {"Z", RotationConstraint::ConstraintAxis::Z}}};

}  // namespace

void RandomRotation::Start() {
  randomSpinSpeed = engine::Random::Range(-10.0f, 10.0f);
  randomDir = engine::Random::onUnitSphere();
}

void RandomRotation::Update() {
  engine::Transform* pose = transform();
  // With rotSpeed at 1, a spin speed of 10 turns the object half a degree a frame.
  pose->RotateAround(pose->position(), pose->forward(), randomSpinSpeed * rotSpeed / 20.0f);
  // World space keeps the drift on one heading while the spin turns the local axes.
  pose->Translate(randomDir * driftSpeed / 150.0f, engine::Space::World);
}

void rote::Start() {
  transform()->SetRotation(Quaternion::Euler(0.0f, static_cast<float>(engine::Random::Range(-180, 180)), 0.0f));
}

void AutoRotary::Update() { transform()->Rotate(vector * engine::Time::deltaTime(), engine::Space::Self); }

void Rotator::Update() {
  if (!engine::Application::isPlaying()) return;
  engine::Transform* pose = transform();
  const Vector3 around = rotateVertically ? pose->up() : pose->forward();
  // The default Rate of 0.25 comes to 15 degrees per second.
  pose->RotateAround(pose->position(), around, Rate * engine::Time::deltaTime() * 60.0f);
}

engine::EnumNameTable<RotationConstraint::ConstraintAxis> RotationConstraint::ConstraintAxisNames() {
  return kAxisNames;
}

float RotationConstraint::Clamp(float theta, float min, float max) {
  const float span = max - min;
  // Theta comes back as given, not wrapped, which lets LateUpdate detect a change with ==. Limits
  // of -30 and 30 accept 350: 380 wraps to 20, within the span of 60.
  if (span >= 360.0f || Wrap360(theta - min) <= span) return theta;
  // With limits 0 and 90, 100 goes to 90, while 225 is 135 from both and goes to 0.
  return WrappedDistance(theta, min) > WrappedDistance(theta, max) ? max : min;
}

void RotationConstraint::Start() {
  thisTransform = transform();
  rotateAround = axis == ConstraintAxis::X   ? Vector3(1, 0, 0)
                 : axis == ConstraintAxis::Y ? Vector3(0, 1, 0)
                                             : Vector3(0, 0, 1);
  m_startAngle = AxisAngle(transform()->localEulerAngles(), axis);
  const Quaternion start = Quaternion::AngleAxis(m_startAngle, rotateAround);
  // Turns about one axis add up: a start of 20 and a min of -30 give a turn of -10.
  minQuaternion = start * Quaternion::AngleAxis(min, rotateAround);
  maxQuaternion = start * Quaternion::AngleAxis(max, rotateAround);
  range = max - min;
}

// The limits are measured from the start angle in wrapped degrees, so that a range of 120 degrees or
// more (where both limits can lie within `range` of an angle outside them) still clamps.
void RotationConstraint::LateUpdate() {
  engine::Transform* pose = thisTransform.Get();
  if (!pose) return;
  const Vector3 euler = pose->localEulerAngles();
  const float theta = AxisAngle(euler, axis) - m_startAngle;
  const float kept = Clamp(theta, min, max);
  if (kept == theta) return;
  // Clamp returned one of the limits unaltered, so == tells which one it was.
  const Quaternion& limit = kept == max && kept != min ? maxQuaternion : minQuaternion;
  pose->SetLocalEulerAngles(WithComponent(euler, axis, AxisAngle(limit.EulerAngles(), axis)));
}

void DelayedDestroyController::Start() { StartCoroutine(DestroyAfter(gameObject(), destroyDelay)); }

// The delay is copied into the coroutine, so changing destroyDelay later does not alter a wait
// already begun.
engine::Routine DelayedDestroyController::DestroyAfter(engine::GameObject* object, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  engine::Object::Destroy(object);
}
