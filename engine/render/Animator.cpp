/*
 * Builds layers of states from the authored lists once, then runs one clock per layer. Play,
 * AddEvent, Update and the state query all call BuildLayers first, so whichever runs first does
 * the build, and later changes to the lists have no effect. Play picks a layer's state and sets
 * its clock, Update steps the clock and fires the events for the span it crossed, and the query
 * divides the clock by the state's length.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == Animator::StringToHash(name); }

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, folded away from 0.
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the same
    // name would hash differently between platforms. The product wraps modulo 2^32, as unsigned
    // arithmetic does.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  if (hash == 0) hash = 1;
  return static_cast<int>(hash);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  BuildLayers();
  // An animator without states has nothing to play, which is no slip of the caller's.
  if (m_layers.empty()) return;
  if (layer < 0 || layer >= layerCount()) {
    Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no layer " + std::to_string(layer) + ".");
    return;
  }
  Layer& at = m_layers[static_cast<size_t>(layer)];
  int index = -1;
  if (stateNameHash == 0) {
    index = at.defaultIndex;
  } else {
    // The scan runs to its end, so of two states on a layer with the same hash the later one
    // plays.
    for (size_t i = 0; i < at.states.size(); ++i)
      if (at.states[i].hash == stateNameHash) index = static_cast<int>(i);
  }
  if (index < 0) {
    Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no state " + std::to_string(stateNameHash) +
                      " on layer " + std::to_string(layer) + ".");
    return;
  }
  at.current = index;
  // The clock is in seconds: 0.5 on a state 2 seconds long starts it at 1.0. Playing the current
  // state again restarts it too.
  at.time = normalizedTime * at.states[static_cast<size_t>(index)].length;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // layerCount() is 0 until the build, so without this an early query would find every layer out
  // of range.
  const_cast<Animator*>(this)->BuildLayers();
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const Layer& at = m_layers[static_cast<size_t>(layer)];
  if (at.current < 0) return info;
  const StateDef& state = at.states[static_cast<size_t>(at.current)];
  info.shortNameHash = state.hash;
  info.length = state.length;
  info.loop = state.loop;
  // 3 seconds into a 2 second state gives 1.5. Length 0 is answered apart, as it cannot be divided
  // by.
  info.normalizedTime = state.length > 0.0f ? at.time / state.length : 1.0f;
  return info;
}

void Animator::AddEvent(std::string_view stateName, AnimationEvent event) {
  BuildLayers();
  bool found = false;
  for (Layer& layer : m_layers)
    for (StateDef& state : layer.states) {
      if (state.name != stateName) continue;
      found = true;
      // upper_bound keeps the list sorted and puts an event after those of equal time, so events
      // at the same moment stay in the order they were added.
      auto at = std::upper_bound(state.events.begin(), state.events.end(), event.time,
                                 [](float time, const AnimationEvent& e) { return time < e.time; });
      state.events.insert(at, event);
    }
  if (!found)
    Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no state '" + std::string(stateName) +
                      "' for the event '" + event.functionName + "'.");
}

void Animator::Update() {
  BuildLayers();
  const float step = Time::deltaTime() * m_speed;
  // Watches for this animator's destruction by an event receiver; it must be tested before the
  // loop reads m_layers again.
  Ref<Animator> self(this);
  for (size_t i = 0; i < m_layers.size(); ++i) {
    Layer& layer = m_layers[i];
    if (layer.current < 0) continue;
    const float previous = layer.time;
    // The clock moves before the events fire, so a Play made by a receiver sets the time last and
    // is not overwritten here.
    layer.time += step;
    const StateDef& state = layer.states[static_cast<size_t>(layer.current)];
    if (state.events.empty()) continue;
    // A receiver may add events, play another state or destroy the object: fire from a copy, and stop
    // once the animator is gone.
    const std::vector<AnimationEvent> events = state.events;
    FireAnimationEvents(*gameObject(), events, state.length, state.loop, previous, layer.time);
    if (!self) return;
  }
}

void Animator::BuildLayers() {
  if (m_built) return;
  // Set before the work, so a state left out for its layer is logged once and not at each later
  // call.
  m_built = true;
  for (size_t i = 0; i < states.size(); ++i) {
    const int layer = i < layers.size() ? layers[i] : 0;
    // Authored layers are small numbers; anything else is a content slip, told and skipped.
    if (layer < 0 || layer > 31) {
      Debug::LogError("Animator on '" + gameObject()->name() + "': state '" + states[i] + "' names layer " +
                      std::to_string(layer) + ", outside 0 to 31; the state is left out.");
      continue;
    }
    // States on layers 0 and 2 make three layers. Layer 1 then has no states, keeps current at -1
    // and is passed over by Update.
    if (static_cast<size_t>(layer) >= m_layers.size()) m_layers.resize(static_cast<size_t>(layer) + 1);
    StateDef def;
    def.name = states[i];
    def.hash = StringToHash(states[i]);
    // A missing or negative length becomes 0, so no state's length is below zero.
    def.length = i < lengths.size() ? std::max(0.0f, lengths[i]) : 0.0f;
    def.loop = i < loops.size() && loops[i];
    m_layers[static_cast<size_t>(layer)].states.push_back(def);
  }
  for (Layer& layer : m_layers) {
    if (layer.states.empty()) continue;
    layer.defaultIndex = 0;
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == defaultState) layer.defaultIndex = static_cast<int>(i);
    layer.current = layer.defaultIndex;
  }
}

}  // namespace engine
