// Animation events: a record a clip carries at a time, sent by name to the components of the animated
// object. A component type takes events by registering a receiver under the function name with the
// ComponentRegistry (Builder::Receiver); an object's components without one of that name ignore it.
// Main thread only (receivers are registered at start-up, like fields).
#pragma once

#include <functional>
#include <span>
#include <string>

namespace engine {

class GameObject;

struct AnimationEvent {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
  // Seconds into the clip.
  float time = 0.0f;
};

// Each component of `object`, in order, whose registered type has a receiver named
// `event.functionName`, gets the event. Returns how many received it.
int SendAnimationEvent(GameObject& object, const AnimationEvent& event);

// The events one pass of a playing state passes over, each at most once, in time order: `events` sorted
// by time, `previousTime` and `newTime` the state's time (seconds since it began, never wrapped) before
// and after the pass. An event is passed when its time is reached: at or after `previousTime`, before
// `newTime`. A clip that does not loop holds at its end, so an event at (or past) `length` fires on the
// pass that reaches the end and never again; a looping clip fires the events of every lap the pass
// crosses, each once even when the pass spans more than a lap (an event at `length` as the lap ends). A pass that does
// not move fires nothing.
void ForEachPassedAnimationEvent(std::span<const AnimationEvent> events, float length, bool loop, float previousTime,
                                 float newTime, const std::function<void(const AnimationEvent&)>& fire);

// The two together: what an animator calls once a pass for the state it plays on `object`.
void FireAnimationEvents(GameObject& object, std::span<const AnimationEvent> events, float length, bool loop,
                         float previousTime, float newTime);

}  // namespace engine
