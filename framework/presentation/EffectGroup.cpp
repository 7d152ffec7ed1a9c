/*
 * Each Action runs the same sequence: Place checks the object and sets parent and pose, then Watch
 * starts the repeating task that ties the effect's life to the object. The groups differ in the
 * pose function given to Place, in the tick given to Watch, and in whether they also call
 * AutoRemoveActive. When Place refuses the object, Action returns before any task is started.
 */
#include "framework/presentation/EffectGroup.h"

#include <any>
#include <limits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/EffectManager.h"

namespace {

void CopyLocalPose(engine::Transform& effect, const engine::Transform& go) {
  effect.SetLocalPosition(go.localPosition());
  effect.SetLocalRotation(go.localRotation());
}

}  // namespace

bool EffectBase::Place(engine::GameObject* go, bool isBind, bool resetRotation,
                       const std::function<void(engine::Transform& effect, const engine::Transform& go)>& place) {
  if (!go || !go->IsAlive() || go->IsBeingDestroyed()) return false;
  engine::Transform& self = *transform();
  if (isBind) {
    // Passing false keeps the local values instead of the world pose; the lines after it then set
    // the local position.
    self.SetParent(go->transform(), false);
    self.SetLocalPosition(engine::Vector3::zero);
    if (resetRotation) self.SetLocalRotation(engine::Quaternion::Euler(engine::Vector3::zero));
  } else {
    self.SetParent(EffectManager::Instance().root(), false);
    place(self, *go->transform());
  }
  return true;
}

void EffectBase::Watch(engine::GameObject& go, Tick tick) {
  // The task can outlive both objects, so it holds Refs, which read as null once their object is
  // gone, and not raw pointers.
  const engine::Ref<EffectBase> self(this);
  const engine::Ref<engine::GameObject> target(&go);
  m_timeTask.push_back(TimeTaskManager::Instance().AddTask(
      [self, target, tick = std::move(tick)](std::any) {
        EffectBase* effect = self.Get();
        if (!effect) return;
        engine::GameObject* followed = target.Get();
        // activeSelf is the object's own flag: deactivating only a parent of it does not remove
        // the effect.
        if (!followed || followed->IsBeingDestroyed() || !followed->activeSelf()) {
          EffectManager::Instance().Remove(effect);
          return;
        }
        if (tick) tick(*effect, *followed);
      },
      std::numeric_limits<float>::max(), kWatchInterval, std::any{}, true));
}

void EffectGroup0::Action(engine::GameObject* go, engine::Vector3 targetPosition, float moveSpeed, bool isBind) {
  if (!Place(go, isBind, true, CopyLocalPose)) return;
  // No AutoRemoveActive in this group: of the two, only the watcher is set up to end the effect.
  Watch(*go, nullptr);
}

void EffectGroup1::Action(engine::GameObject* go, bool isBind) {
  if (!Place(go, isBind, true, CopyLocalPose)) return;
  Tick tick;
  // A bound effect moves with its parent, so only the unbound one needs the pose copied at each
  // tick.
  if (!isBind)
    tick = [](EffectBase& effect, engine::GameObject& followed) {
      CopyLocalPose(*effect.transform(), *followed.transform());
    };
  Watch(*go, std::move(tick));
  AutoRemoveActive();
}

void EffectGroup2::Action(engine::GameObject* go, float distance, bool isBind) {
  const auto ahead = [distance](engine::Transform& effect, const engine::Transform& followed) {
    effect.SetLocalPosition(followed.TransformPoint(engine::Vector3(0.0f, 0.0f, distance)));
    effect.SetLocalRotation(followed.localRotation());
  };
  // When bound, Place never calls `ahead`, so `distance` has no effect. Unbound, the pose is set
  // once and not updated, as the watcher gets no tick.
  if (!Place(go, isBind, true, ahead)) return;
  Watch(*go, nullptr);
  AutoRemoveActive();
}

void EffectGroup3::Action(engine::GameObject* go, engine::Vector3 targetPosition, float moveSpeed, bool isBind) {
  const auto atObject = [](engine::Transform& effect, const engine::Transform& followed) {
    effect.SetLocalPosition(followed.localPosition());
  };
  if (!Place(go, isBind, false, atObject)) return;
  transform()->LookAt(targetPosition);
  const float speed = moveSpeed > 0.0f ? moveSpeed : 1.0f;
  // The direction is worked out once, so later moves of the object do not bend the path. A
  // moveSpeed of 2 gives a step of 2 * 0.03 = 0.06 units per tick.
  const engine::Vector3 away = (go->transform()->localPosition() - targetPosition).Normalized();
  Watch(*go, [step = away * (speed * kWatchInterval)](EffectBase& effect, engine::GameObject&) {
    effect.transform()->SetLocalPosition(effect.transform()->localPosition() + step);
  });
  AutoRemoveActive();
}
