// An animator as a headless state machine: each layer plays one state at a time, whose clock steps by
// the scaled frame time × `speed` while the animator is enabled and its object active in the hierarchy.
// A disabled animator holds its states where they are. Nothing is posed; effect code reads how far
// each state has played.
//
// States are authored as parallel lists (`states`, `lengths`, `loops`, `layers`): the names, their
// lengths in seconds, whether they loop and their layer (0 when the list is shorter). The default state
// of a layer is `defaultState` when it names a state of that layer, otherwise the layer's first state.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AnimationEvent.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  float length = 0.0f;
  bool loop = false;
  // State time / length: passes 1 once a run is over and goes on counting (never wrapped); a state of
  // length 0 is over as soon as it begins (1).
  float normalizedTime = 0.0f;

  bool IsName(std::string_view name) const;
};

class Animator final : public Behaviour {
  ENGINE_COMPONENT(Animator)

 public:
  Animator();
  ~Animator() override;

  // The hash Play takes for a state name (never 0 for a name, so that 0 can name the default state).
  static int StringToHash(std::string_view name);

  // Restarts the state named by `stateNameHash` on `layer` (0 names the layer's default state), at
  // `normalizedTime` of its length. An unknown hash or layer is logged and changes nothing; an animator
  // without any state ignores the call.
  void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f);
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

  // A layer without states answers an empty info.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  int layerCount() const { return static_cast<int>(m_layers.size()); }

  // The events a state's clip carries (seconds into the clip): each pass that the state plays fires
  // those its time passes, once a pass, to the receivers of the animator's object (AnimationEvent.h).
  // Every state of that name, on any layer, takes the event; an unknown name is logged.
  void AddEvent(std::string_view stateName, AnimationEvent event);

  float speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  // Authored.
  std::vector<std::string> states;
  std::vector<float> lengths;
  std::vector<bool> loops;
  std::vector<int> layers;
  std::string defaultState;

 protected:
  void Update() override;

 private:
  // Content authors the speed.
  friend void RegisterRenderComponents();

  struct StateDef {
    std::string name;
    int hash = 0;
    float length = 0.0f;
    bool loop = false;
    // Sorted by time.
    std::vector<AnimationEvent> events;
  };
  struct Layer {
    std::vector<StateDef> states;
    int defaultIndex = -1;
    int current = -1;
    float time = 0.0f;
  };

  // Builds the layers from the authored lists the first time they are needed (after the content, or
  // the code that added the animator, has set them).
  void BuildLayers();

  std::vector<Layer> m_layers;
  bool m_built = false;
  float m_speed = 1.0f;
};

}  // namespace engine
