#include "engine/tween/TweenShortcuts.h"

#include <utility>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// The end value of a tween whose object is gone: nothing to read, so nothing moves.
template <class V, class Get, class Set>
Tween* OnTransform(Transform& transform, V end, float duration, Get get, Set set) {
  const Ref<Transform> ref(&transform);
  Tween* tween = TweenManager::To([ref, end, get]() -> V { return ref ? get(*ref) : end; },
                                  [ref, set](V value) {
                                    if (ref) set(*ref, value);
                                  },
                                  end, duration);
  if (tween) tween->SetTarget(static_cast<const Object*>(&transform));
  return tween;
}

}  // namespace

Tween* TweenVirtual::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
  if (!onVirtualUpdate) {
    Debug::LogError("Tweens: a virtual tween needs a callback for its values; none was made");
    return nullptr;
  }
  return TweenManager::To([from] { return from; }, std::move(onVirtualUpdate), to, duration);
}

Tween* TweenVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  Tween* tween = TweenManager::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
  if (!tween) return nullptr;
  tween->SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
  return tween;
}

Tween* TweenShortcuts::DOMove(Transform& transform, Vector3 end, float duration) {
  return OnTransform(
      transform, end, duration, [](const Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween* TweenShortcuts::DOLocalMove(Transform& transform, Vector3 end, float duration) {
  return OnTransform(
      transform, end, duration, [](const Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tween* TweenShortcuts::DOScale(Transform& transform, Vector3 end, float duration) {
  return OnTransform(
      transform, end, duration, [](const Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

// A fraction from 0 to 1 slerps from the rotation read when the tween begins (the getter runs then).
Tween* TweenShortcuts::DORotate(Transform& transform, Vector3 endEuler, float duration) {
  const Ref<Transform> ref(&transform);
  const Quaternion end = Quaternion::Euler(endEuler);
  auto start = std::make_shared<Quaternion>(Quaternion::identity);
  Tween* tween = TweenManager::To(
      [ref, start] {
        if (ref) *start = ref->rotation();
        return 0.0f;
      },
      [ref, start, end](float fraction) {
        if (ref) ref->SetRotation(Quaternion::SlerpUnclamped(*start, end, fraction));
      },
      1.0f, duration);
  if (tween) tween->SetTarget(static_cast<const Object*>(&transform));
  return tween;
}

Tween* TweenShortcuts::DOColor(const std::shared_ptr<Material>& material, Color end, float duration) {
  if (!material) {
    Debug::LogError("Tweens: a colour tween needs a material; none was made");
    return nullptr;
  }
  const std::weak_ptr<Material> weak = material;
  Tween* tween = TweenManager::To(
      [weak, end] {
        const auto held = weak.lock();
        return held ? held->GetColor("_Color") : end;
      },
      [weak](Color value) {
        if (const auto held = weak.lock()) held->SetColor("_Color", value);
      },
      end, duration);
  if (tween) tween->SetTarget(static_cast<const Object*>(material.get()));
  return tween;
}

}  // namespace engine
