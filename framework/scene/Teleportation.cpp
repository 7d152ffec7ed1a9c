/*
 * Puts one referenced object at another's world position when a collider enters the trigger.
 */
#include "framework/scene/Teleportation.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "framework/core/UnitBase.h"

void Teleportation::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* destination = tagobj.Get();
  engine::GameObject* moved = posion.Get();
  // Both references are resolved and checked before the move; if both are missing, the message
  // names tagobj.
  if (!destination || !moved)
    throw std::runtime_error(std::string("Teleportation on \"") + gameObject()->name() +
                             "\": " + (!destination ? "tagobj" : "posion") + " is not set");
  moved->transform()->SetPosition(destination->transform()->position());
}

void RegisterMapComponents() { GameCommon::GameUnitCreater::RegisterGameType<Teleportation>(); }
