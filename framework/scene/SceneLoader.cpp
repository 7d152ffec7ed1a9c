#include "framework/scene/SceneLoader.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/AssetBundleManager.h"

namespace Scene {
namespace {

constexpr std::string_view kSceneBundleFolder = "parent/scenes/";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// It listens to the Player's scene manager and counts the scene bundle it holds open: with a next Player
// it would neither hear its scene loads nor hold that bundle.
SceneLoader::SceneLoader() { EndWithPlayer(); }

std::string SceneLoader::SceneBundleName(std::string_view sceneName) {
  return AssetBundleManager::NormalizeBundleName(std::string(kSceneBundleFolder) + std::string(sceneName));
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadScene(std::string_view str, Action action) {
  if (str.empty()) {
    engine::Debug::LogError("Scene.SceneLoader.LoadScene: an empty scene name was refused; nothing was loaded");
    return loadSceneOperation;
  }
  const std::uint64_t request = ++m_lastRequest;
  this->action = std::move(action);
  m_actionScene = std::string(str);
  m_actionRequest = request;

  if (!m_subscribed && engine::Player::Current()) {
    m_subscribed = true;
    engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
  }
  // The scene showing lets go of its bundle before the next one is asked for, even when it is the
  // same scene: a bundle only that scene held is closed and opened again.
  if (currentLoadScene && !ApplicationSettings::GetDebugMode())
    AssetBundleManager::Instance().Unload(SceneBundleName(*currentLoadScene), true);

  // The routine's first step runs inside this call; with everything open, so does the engine's request.
  if (CoroutineHelper* host = CoroutineHelper::Instance())
    host->StartCoroutine(Load(std::string(str), request));
  else
    DropAction(str, request, "no Player runs to load it");
  currentLoadScene = std::string(str);
  return loadSceneOperation;
}

engine::Routine SceneLoader::Load(std::string sceneName, std::uint64_t request) {
  if (ApplicationSettings::GetDebugMode()) {
    Loaded(sceneName);
    co_return;
  }
  auto onAllLoaded = [this, sceneName, request] {
    // A later LoadScene took over: this scene is no longer wanted, and showing it now would only
    // replace the world for a moment.
    if (request != m_lastRequest) {
      engine::Debug::Log("Scene.SceneLoader: the bundles of " + Quoted(sceneName) +
                         " arrived after another scene was asked for; it is not loaded");
      return;
    }
    Loaded(sceneName);
  };
  auto onFailed = [this, sceneName, request](const std::string& bundle) {
    DropAction(sceneName, request, "its bundle " + Quoted(bundle) + " could not be opened");
  };
  co_await AssetBundleManager::Instance().LoadAllAsync(SceneBundleName(sceneName), std::move(onAllLoaded), {},
                                                       std::move(onFailed));
}

void SceneLoader::Loaded(std::string_view sceneName) {
  const std::uint64_t request = m_actionScene == sceneName ? m_actionRequest : 0;
  const auto operation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  if (!operation) {
    DropAction(sceneName, request, "the engine has no scene of that name");
    return;
  }
  // A load that fails while it builds announces nothing; its action must not wait for a later scene.
  std::weak_ptr<engine::SceneLoadOperation> watched = operation;
  operation->OnCompleted([this, watched, name = std::string(sceneName), request] {
    const auto done = watched.lock();
    if (done && done->Failed()) DropAction(name, request, "the engine could not load it");
  });
}

void SceneLoader::SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene.name(), mode); }

void SceneLoader::SceneLoaded(std::string_view sceneName, engine::LoadSceneMode mode) {
  if (!action || sceneName != m_actionScene) return;
  // Cleared first: the action may call LoadScene, whose own action must survive this one.
  Action run = std::move(action);
  action = nullptr;
  m_actionScene.clear();
  m_actionRequest = 0;
  run();
}

void SceneLoader::DropAction(std::string_view sceneName, std::uint64_t request, std::string_view why) {
  const bool ours = action && m_actionScene == sceneName && (request == 0 || request == m_actionRequest);
  engine::Debug::LogError("Scene.SceneLoader: the scene " + Quoted(sceneName) + " was not loaded: " + std::string(why) +
                          (ours ? "; its completion action was dropped" : ""));
  if (!ours) return;
  action = nullptr;
  m_actionScene.clear();
  m_actionRequest = 0;
}

}  // namespace Scene
