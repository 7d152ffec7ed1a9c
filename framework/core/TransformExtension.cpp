/*
 * Keeps a list of running turns and moves each one along by a frame's share of game time per
 * Update. A request reads the transform's current rotation, works out the rotation that faces the
 * point, drops the turn that transform already had and appends a new one. Update then steps the
 * list and erases turns that have finished or lost their transform.
 */
#include "framework/core/TransformExtension.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/DebugHelper.h"

// ---- SlerpClass ----

SlerpClass::SlerpClass(engine::Transform* trans, engine::Quaternion origin, engine::Quaternion target, int speed)
    : origin(origin), target(target), trans(trans), speed(static_cast<float>(speed)) {}

void SlerpClass::SlerpLookAt() {
  // Progress is a fraction of the whole turn: at speed 2 a frame of 0.02 s adds 0.04, so the turn
  // ends after 0.5 s. The clamp below makes the last frame land exactly on the target.
  progress += engine::Time::deltaTime() * speed;
  if (progress >= 1.0f) {
    progress = 1.0f;
    finished = true;
  }
  if (engine::Transform* transform = trans.Get())
    transform->SetRotation(engine::Quaternion::Slerp(origin, target, progress));
}

bool SlerpClass::HaveTrans() const { return static_cast<bool>(trans); }

// A null argument matches nothing, not even a turn whose own transform is gone.
bool SlerpClass::IsSameTans(const engine::Transform* other) const { return other && trans.Get() == other; }

void SlerpClass::Stop(bool moveToEnd) {
  finished = true;
  progress = 1.0f;
  if (!moveToEnd) return;
  if (engine::Transform* transform = trans.Get()) transform->SetRotation(target);
}

// ---- TransformExtension ----

void TransformExtension::SlerpLookAt(engine::Transform* trans, engine::Vector3 point, int speed) {
  if (!trans) {
    GameCommon::DebugTools::DebugHelper::LogError(
        GameCommon::DebugTools::DebugTypeEnum::RunningLog,
        "TransformExtension.SlerpLookAt: the transform is null; nothing turns");
    return;
  }
  const engine::Quaternion origin = trans->rotation();
  const engine::Vector3 direction = point - trans->position();
  const engine::Quaternion target =
      direction == engine::Vector3::zero ? origin : engine::Quaternion::LookRotation(direction, engine::Vector3::up);
  // Dropping the old turn before appending keeps at most one turn per transform, which is why
  // CheckTransform can stop at the first match.
  CheckTransform(trans);
  s_slerpObjectList.emplace_back(trans, origin, target, speed);
}

void TransformExtension::StopSlerpLookAt(engine::Transform* trans) { CheckTransform(trans); }

void TransformExtension::CheckTransform(engine::Transform* trans) {
  auto found = std::find_if(s_slerpObjectList.begin(), s_slerpObjectList.end(),
                            [trans](const SlerpClass& turn) { return turn.IsSameTans(trans); });
  if (found == s_slerpObjectList.end()) return;
  found->Stop(false);
  s_slerpObjectList.erase(found);
}

void TransformExtension::Update() {
  for (int i = 0; i < static_cast<int>(s_slerpObjectList.size()); ++i) {
    SlerpClass& turn = s_slerpObjectList[i];
    if (turn.Running() && turn.HaveTrans()) turn.SlerpLookAt();
    // A turn that reached its target just now goes in the same pass.
    if (!turn.Running() || !turn.HaveTrans()) s_removeList.push_back(i);
  }
  // Marked in ascending order; erasing from the highest keeps the lower indices valid.
  for (auto it = s_removeList.rbegin(); it != s_removeList.rend(); ++it)
    s_slerpObjectList.erase(s_slerpObjectList.begin() + *it);
  // Indices left here would be erased again on the next pass, hitting other turns.
  s_removeList.clear();
}
