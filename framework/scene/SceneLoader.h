// The one way scripts change the world scene: the bundle of the scene showing is released, the next
// scene's bundle is opened with its dependencies through the asset-bundle manager, the engine loads
// the scene by name in single mode, and one completion action runs once it has loaded.
//
// The completion action belongs to the scene it was given with: it runs when that scene has loaded
// (whoever started the load), once, and is cleared before it runs, so an action that loads the next
// scene keeps that scene's action. A newer LoadScene replaces it, and the scene of a superseded request
// is not shown when its bundles arrive late. A scene the engine cannot load, or a bundle that cannot be
// opened, is logged with the scene's name and drops the action, so that it can never run for a later
// scene. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "framework/core/SingleInstance.h"

namespace engine {
class AsyncOperation;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace Scene {

class SceneLoader : public SingleInstance<SceneLoader> {
 public:
  using Action = std::function<void()>;

  SceneLoader();

  // The world scenes' bundles: "parent/scenes/" + the scene's name, lower-cased.
  static std::string SceneBundleName(std::string_view sceneName);

  // Returns loadSceneOperation, which nothing sets. An empty name is refused (logged, nothing changes).
  std::shared_ptr<engine::AsyncOperation> LoadScene(std::string_view str, Action action);
  // The name last passed to LoadScene; none before the first call.
  const std::optional<std::string>& currentScene() const { return currentLoadScene; }
  // Has the engine load the scene in single mode. A name the engine does not know is logged and drops
  // the pending action if it was waiting for that scene.
  void Loaded(std::string_view sceneName);
  // The handler of the engine's scene-loaded event. Scripts name the scene that loaded by its name.
  void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void SceneLoaded(std::string_view sceneName, engine::LoadSceneMode mode);

  std::shared_ptr<engine::AsyncOperation> loadSceneOperation;
  std::optional<std::string> currentLoadScene;
  // The pending completion action; empty when none is pending.
  Action action;

 private:
  engine::Routine Load(std::string sceneName, std::uint64_t request);
  // Drops the pending action when it still belongs to `request` (0: to whichever request asked for
  // `sceneName`), with the console line saying why.
  void DropAction(std::string_view sceneName, std::uint64_t request, std::string_view why);

  // The scene the pending action waits for, and the LoadScene call that gave it.
  std::string m_actionScene;
  std::uint64_t m_actionRequest = 0;
  // Counts LoadScene calls: a request whose number is not the last is superseded.
  std::uint64_t m_lastRequest = 0;
  bool m_subscribed = false;
};

}  // namespace Scene
