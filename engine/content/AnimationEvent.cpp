/*
 * Picks the events a time step passes over and hands them to the object's components.
 * FireAnimationEvents joins the two halves: ForEachPassedAnimationEvent selects, and
 * SendAnimationEvent finds receivers through each component's registered type. Receivers run
 * inside the call, so the target and its components are held by Ref and checked again before use.
 */
#include "engine/content/AnimationEvent.h"

#include <cmath>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

int SendAnimationEvent(GameObject& object, const AnimationEvent& event) {
  // A receiver may add or destroy components: the list is taken first and each entry checked again.
  std::vector<Ref<Component>> components;
  components.reserve(object.componentCount());
  for (size_t i = 0; i < object.componentCount(); ++i) components.emplace_back(object.GetComponentAt(i));
  int received = 0;
  for (const Ref<Component>& component : components) {
    if (!component) continue;
    const ComponentType* type = ComponentRegistry::Find(component->GetTypeName());
    if (!type) continue;
    const ComponentType::Receiver* receiver = type->FindReceiver(event.functionName);
    if (!receiver) continue;
    (*receiver)(*component.Get(), event);
    ++received;
  }
  return received;
}

void ForEachPassedAnimationEvent(std::span<const AnimationEvent> events, float length, bool loop, float previousTime,
                                 float newTime, const std::function<void(const AnimationEvent&)>& fire) {
  // Written as a negation so that a NaN time also fires nothing.
  if (events.empty() || !(newTime > previousTime)) return;
  if (!loop || !(length > 0.0f)) {
    if (length > 0.0f && previousTime >= length) return;
    // Length 2, step 1.9 to 2.0: an event at 2.0 is not below newTime, so this flag fires it. The
    // next pass starts at the end and returns above.
    const bool reachesEnd = length > 0.0f && previousTime < length && newTime >= length;
    for (const AnimationEvent& event : events) {
      const float at = length > 0.0f ? std::min(event.time, length) : event.time;
      if ((at >= previousTime && at < newTime) || (reachesEnd && at >= length)) fire(event);
    }
    return;
  }
  if (newTime - previousTime >= length) {
    for (const AnimationEvent& event : events) fire(event);
    return;
  }
  // Within one lap: [start, end) in clip time, wrapping at most once; an event at the clip's end is
  // passed on the way into the next lap.
  const float start = std::fmod(std::max(previousTime, 0.0f), length);
  const float end = start + (newTime - previousTime);
  for (const AnimationEvent& event : events)
    if (event.time >= start && event.time < end) fire(event);
  // Length 1, step 0.9 to 1.2: the first loop takes times from 0.9 up, this one those below 0.2.
  if (end > length)
    for (const AnimationEvent& event : events)
      if (event.time >= 0.0f && event.time < end - length && event.time < start) fire(event);
}

void FireAnimationEvents(GameObject& object, std::span<const AnimationEvent> events, float length, bool loop,
                         float previousTime, float newTime) {
  const Ref<GameObject> target(&object);
  ForEachPassedAnimationEvent(events, length, loop, previousTime, newTime, [&](const AnimationEvent& event) {
    // A receiver of an earlier event may have destroyed the object; the remaining events are then
    // dropped.
    if (target && !target->IsBeingDestroyed()) SendAnimationEvent(*target.Get(), event);
  });
}

}  // namespace engine
