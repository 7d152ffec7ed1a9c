// A trigger that moves one scene object onto another: whatever enters the trigger of this object,
// `posion` is put at the world position of `tagobj`. Both are set in the scene or by the scripts.
// Main thread only.
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Teleportation : public engine::Behaviour {
  ENGINE_COMPONENT(Teleportation)

 public:
  // The destination.
  engine::Ref<engine::GameObject> tagobj;
  // The object that is moved.
  engine::Ref<engine::GameObject> posion;

  static void Reflect(engine::ComponentRegistry::Builder<Teleportation>& builder) {
    builder.Field("tagobj", &Teleportation::tagobj).Field("posion", &Teleportation::posion);
  }

 protected:
  // Either field unset (or destroyed) is an error of the call, which the engine logs; nothing moves.
  void OnTriggerEnter(engine::Collider& other) override;
};

// Registers the map's components with the content registry, so that scenes can author them.
void RegisterMapComponents();
