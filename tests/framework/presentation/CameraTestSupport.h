// The camera tests' world: a player on the virtual clock whose timer service steps every frame (as
// Game::Update steps it), a main camera, and on demand the Lua host with a "CharacterManager" singleton
// that counts its "UpdateAllHead" calls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "framework/core/TimeTask.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace cameratest {

// Steps the timer service in its Update, first of every frame's behaviours.
class TimerDriver final : public engine::Behaviour {
  ENGINE_COMPONENT(TimerDriver)

 protected:
  void Update() override { TimeTaskManager::Instance().Update(); }
};

// UpdateAllHead counts its calls on the singleton, and fails when handed anything but the singleton.
inline constexpr const char* kCountingManager = R"(
  local CharacterManager = {}
  local instance
  function CharacterManager.Instance()
    instance = instance or setmetatable({ calls = 0 }, { __index = CharacterManager })
    return instance
  end
  function CharacterManager.UpdateAllHead(self)
    if not rawequal(self, instance) then error('UpdateAllHead was not called with the singleton') end
    self.calls = self.calls + 1
  end
  return CharacterManager)";

class CameraFixture : public test::PlayerFixture {
 protected:
  void SetUp() override;

  // Packs the module "CharacterManager" (none: the game has no such module) and starts the Lua host.
  void StartScripts(const char* characterManager = kCountingManager);
  // How many times UpdateAllHead ran; 0 without the module.
  int HeadCalls();

  // An active object tagged "MainCamera" with a camera (field of view 60).
  static engine::Camera* MakeMainCamera(const std::string& name = "Main Camera");
  static engine::GameObject* MakeObject(const std::string& name, engine::Vector3 position);

  void Frames(int count, float seconds = 0.02f) { player().RunFrames(count, seconds); }

 private:
  test::ContentSource m_source;
};

}  // namespace cameratest
