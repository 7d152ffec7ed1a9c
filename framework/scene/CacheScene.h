// The two roots of the login scene, the login view and the role view, which live in one scene and
// are switched by activating one and deactivating the other rather than by loading a scene each time.
// A root is held as a Ref: one destroyed with its scene counts as not registered, so switching after
// the login scene was replaced loads it again instead of touching a dead object. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "framework/scene/CacheSceneFinder.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine

class CacheScene {
 public:
  using SceneType = CacheSceneFinder::SceneType;

  // The login scene's bundle and its name in the engine.
  static constexpr const char* kLoginBundle = "Scenes/Login";
  static constexpr const char* kLoginScene = "Login";

  // Shows the root of `type`, hiding the current one. With no live root of `type` registered the login
  // scene is loaded (in the background, single mode) and its operation returned; otherwise null. The
  // current type asks for nothing and changes nothing.
  static std::shared_ptr<engine::AsyncOperation> Load(SceneType type);
  // Registers a root, active exactly when `type` is the current type. Ignored for null and for a
  // type whose registered root is still alive (the first one wins).
  static void Add(SceneType type, engine::GameObject* scene);
  // Forgets every root (the objects are left as they are) and makes None current.
  static void Clear();

  static inline std::map<SceneType, engine::Ref<engine::GameObject>> _Dic;
  static inline SceneType _currentType = SceneType::None;

 private:
  // The registered root of `type` while it is alive; null otherwise.
  static engine::GameObject* Root(SceneType type);
};
