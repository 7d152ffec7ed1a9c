// A buff's look: on its first frame the object template named by its resource name is instantiated
// under it through ResourceManager (the global loader type); the buff then disables itself. A template
// that never comes leaves it enabled and showing nothing. Main thread only.
#pragma once

#include "engine/core/GameObject.h"
#include "framework/presentation/GameUnitBase.h"

class buff final : public GameUnitBase<> {
  ENGINE_COMPONENT(buff)

 protected:
  void Start() override;

 private:
  void InitMeshOver(engine::GameObject* go);
};
