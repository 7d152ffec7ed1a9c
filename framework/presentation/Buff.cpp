/*
 * Requests the template at start and disables the buff when an object arrives. The callback holds
 * a Ref, so an arrival after the buff's destruction does nothing.
 */
#include "framework/presentation/Buff.h"

#include "engine/core/Ref.h"
#include "framework/resources/LoaderType.h"
#include "framework/resources/ResourceManager.h"

void buff::Start() {
  const engine::Ref<buff> self(this);
  ResourceManager::CreateGameObject(
      GetResourceName(), transform(),
      [self](engine::GameObject* go) {
        if (self) self->InitMeshOver(go);
      },
      LoaderType::None);
}

void buff::InitMeshOver(engine::GameObject* go) {
  if (go) SetEnabled(false);
}
