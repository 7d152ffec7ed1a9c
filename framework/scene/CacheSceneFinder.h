// Placed on each cached root of the login scene: when it starts, it registers its object with
// CacheScene under its type. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"

class CacheSceneFinder : public engine::Behaviour {
  ENGINE_COMPONENT(CacheSceneFinder)

 public:
  enum class SceneType { None = 0, Login = 1, Role = 2 };

  // Authored in the scene as "m_type": "None", "Login" or "Role".
  SceneType m_type = SceneType::None;

 protected:
  void Start() override;
};

// Lets content name CacheSceneFinder and Scene.SceneAssetLoader. Once, at start-up.
void RegisterSceneComponents();
