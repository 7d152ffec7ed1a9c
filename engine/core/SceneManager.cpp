#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

// Rounds of destroying a scene's roots: callbacks of the dying may put new roots into it.
constexpr int kDestroyRounds = 8;

}  // namespace

SceneManager::SceneManager() {
  m_scenes.push_back(std::unique_ptr<Scene>(new Scene("Untitled", ++m_lastHandle)));
  m_scenes.back()->m_loaded = true;
  m_active = m_scenes.back().get();
  m_persistent.reset(new Scene("DontDestroyOnLoad", ++m_lastHandle));
  m_persistent->m_loaded = true;
}

SceneManager::~SceneManager() = default;

SceneManager* SceneManager::Instance() {
  Player* player = Player::Current();
  return player ? player->m_scenes.get() : nullptr;
}

// ---- The static face -----------------------------------------------------------------------------

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  SceneManager* manager = Instance();
  if (!manager) {
    Debug::LogError("SceneManager.LoadScene(" + detail::Quoted(name) + "): no Player is running");
    return false;
  }
  return manager->Enqueue(name, mode, nullptr);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  SceneManager* manager = Instance();
  if (!manager) {
    Debug::LogError("SceneManager.LoadSceneAsync(" + detail::Quoted(name) + "): no Player is running");
    return nullptr;
  }
  auto operation = std::make_shared<SceneLoadOperation>(std::string(name), mode);
  return manager->Enqueue(name, mode, operation) ? operation : nullptr;
}

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Debug::LogError("SceneManager.UnloadSceneAsync(" + detail::Quoted(name) + "): no loaded scene has that name");
    return nullptr;
  }
  return UnloadSceneAsync(*scene);
}

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  SceneManager* manager = Instance();
  if (!manager || !manager->IsLoadedScene(scene)) {
    Debug::LogError("SceneManager.UnloadSceneAsync(" + detail::Quoted(scene.name()) + "): the scene is not loaded");
    return nullptr;
  }
  if (manager->m_scenes.size() <= 1) {
    Debug::LogError("SceneManager.UnloadSceneAsync(" + detail::Quoted(scene.name()) +
                    "): the last loaded scene cannot be unloaded; load another one first");
    return nullptr;
  }
  auto operation = std::make_shared<SceneUnloadOperation>();
  Request request{std::string(scene.name()), LoadSceneMode::Single, nullptr, scene.handle(), operation};
  manager->m_requests.push_back(std::move(request));
  return operation;
}

Scene& SceneManager::GetActiveScene() {
  static Scene placeholder("", 0);
  SceneManager* manager = Instance();
  return manager && manager->m_active ? *manager->m_active : placeholder;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  SceneManager* manager = Instance();
  if (!manager || !manager->IsLoadedScene(scene)) {
    Debug::LogError("SceneManager.SetActiveScene(" + detail::Quoted(scene.name()) +
                    "): only a loaded scene can be active");
    return false;
  }
  manager->m_active = &scene;
  return true;
}

int SceneManager::sceneCount() {
  SceneManager* manager = Instance();
  return manager ? static_cast<int>(manager->m_scenes.size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
  SceneManager* manager = Instance();
  if (!manager || index < 0 || index >= static_cast<int>(manager->m_scenes.size())) return nullptr;
  return manager->m_scenes[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  SceneManager* manager = Instance();
  if (!manager) return nullptr;
  for (const auto& scene : manager->m_scenes)
    if (scene->name() == name) return scene.get();
  return nullptr;
}

Scene* SceneManager::GetPersistentScene() {
  SceneManager* manager = Instance();
  return manager ? manager->m_persistent.get() : nullptr;
}

SceneManager::SceneLoadedEvent& SceneManager::sceneLoaded() {
  static SceneLoadedEvent placeholder("SceneManager.sceneLoaded");
  SceneManager* manager = Instance();
  return manager ? manager->m_sceneLoaded : placeholder;
}

void SceneManager::AddSceneSource(std::shared_ptr<SceneSource> source) {
  SceneManager* manager = Instance();
  if (!manager) {
    Debug::LogError("SceneManager.AddSceneSource: no Player is running");
    return;
  }
  if (source) manager->m_sources.push_back(std::move(source));
}

bool SceneManager::RemoveSceneSource(const std::shared_ptr<SceneSource>& source) {
  SceneManager* manager = Instance();
  if (!manager) return false;
  auto it = std::find(manager->m_sources.begin(), manager->m_sources.end(), source);
  if (it == manager->m_sources.end()) return false;
  manager->m_sources.erase(it);
  return true;
}

bool SceneManager::HasScene(std::string_view name) {
  SceneManager* manager = Instance();
  return manager && manager->FindSource(name);
}

// ---- The Player's side ---------------------------------------------------------------------------

SceneSource* SceneManager::FindSource(std::string_view name) const {
  for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it)
    if ((*it)->HasScene(name)) return it->get();
  return nullptr;
}

bool SceneManager::Enqueue(std::string_view name, LoadSceneMode mode, std::shared_ptr<SceneLoadOperation> operation) {
  if (!FindSource(name)) {
    Debug::LogError("Scene " + detail::Quoted(name) +
                    " cannot be loaded: no scene source has it (check the name, and that its bundle is loaded)");
    return false;
  }
  m_requests.push_back(Request{std::string(name), mode, std::move(operation), 0, nullptr});
  return true;
}

bool SceneManager::IsLoadedScene(const Scene& scene) const {
  return std::any_of(m_scenes.begin(), m_scenes.end(), [&](const auto& loaded) { return loaded.get() == &scene; });
}

void SceneManager::MakePersistent(GameObject& root) {
  Scene* from = root.scene();
  if (!from || from == m_persistent.get()) return;
  std::unique_ptr<GameObject> owned = from->m_roots.Take(root);
  if (!owned) return;
  m_persistent->m_roots.Add(std::move(owned));
  root.SetSceneRecursive(m_persistent.get());
  // A root of a scene still being built wakes up now rather than with that scene.
  const bool before = root.activeInHierarchy();
  root.RefreshActiveFlags();
  if (before != root.activeInHierarchy()) root.ReconcileTree();
}

void SceneManager::ProcessRequests() {
  // Requests made by what runs here (a scene-loaded handler loading the next scene) wait a frame.
  const size_t count = m_requests.size();
  size_t done = 0;
  while (done < count) {
    Request& front = m_requests.front();
    if (front.load && !front.load->allowSceneActivation()) {
      // Everything loaded that can be before activation: the rest waits for the caller's go-ahead.
      front.load->SetProgress(0.9f);
      break;
    }
    Request request = std::move(front);
    m_requests.erase(m_requests.begin());
    ++done;
    if (request.unloadHandle != 0)
      Unload(request);
    else
      Load(request);
  }
}

bool SceneManager::DestroyScene(Scene& scene) {
  for (int round = 0; round < kDestroyRounds && !scene.m_roots.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.m_roots.Objects()) roots.emplace_back(root);
    for (const auto& root : roots) Object::DestroyImmediate(root.Get());
  }
  if (!scene.m_roots.empty()) {
    Debug::LogError("Scene " + detail::Quoted(scene.name()) +
                    ": objects kept appearing while it was being destroyed; " + std::to_string(scene.m_roots.size()) +
                    " roots are left in it");
    return false;
  }
  return true;
}

void SceneManager::Load(Request& request) {
  auto fail = [&](const std::string& why) {
    Debug::LogError("Scene " + detail::Quoted(request.name) + " failed to load: " + why);
    if (request.load) {
      request.load->m_error = why;
      request.load->Complete();
    }
  };
  SceneSource* source = FindSource(request.name);
  if (!source) {
    fail("no scene source has it any more");
    return;
  }
  std::unique_ptr<Scene> scene(new Scene(request.name, ++m_lastHandle));
  std::string error;
  try {
    source->BuildScene(request.name, *scene);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown exception";
  }
  if (!error.empty()) {
    // Nothing of it woke up (the scene is not loaded), so this runs no callbacks.
    DestroyScene(*scene);
    fail(error + "; nothing of it was kept");
    return;
  }

  Scene* loaded = scene.get();
  if (request.mode == LoadSceneMode::Single) {
    // The new scene is active before the old ones go, so that objects their OnDestroy makes land in it
    // (and wake up with it) rather than in a dying scene.
    std::vector<Scene*> old;
    for (const auto& existing : m_scenes) old.push_back(existing.get());
    m_scenes.push_back(std::move(scene));
    m_active = loaded;
    for (Scene* dying : old) {
      if (!DestroyScene(*dying)) continue;
      std::erase_if(m_scenes, [&](const auto& owned) { return owned.get() == dying; });
    }
  } else {
    m_scenes.push_back(std::move(scene));
  }

  loaded->m_loaded = true;
  // Before anything of it wakes up: its Awake and OnEnable already count from its load.
  if (Player* player = Player::Current()) player->m_time.levelLoadTime = player->m_time.time;
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : loaded->m_roots.Objects()) roots.emplace_back(root);
  // Every flag first: an Awake may look for any object of the scene.
  for (const auto& root : roots) root->RefreshActiveFlags();
  for (const auto& root : roots)
    if (GameObject* object = root.Get()) object->ReconcileTree();
  if (!IsLoadedScene(*loaded)) return;
  m_sceneLoaded.Invoke(*loaded, request.mode);
  if (request.load) request.load->Complete();
}

void SceneManager::Unload(Request& request) {
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                         [&](const auto& scene) { return scene->handle() == request.unloadHandle; });
  if (it == m_scenes.end()) {
    // Already gone (a single-mode load took it): the caller's wish holds.
    request.unloadOperation->Complete();
    return;
  }
  if (m_scenes.size() <= 1) {
    Debug::LogError("Scene " + detail::Quoted(request.name) + " was not unloaded: it is the last loaded scene");
    request.unloadOperation->Complete();
    return;
  }
  Scene* scene = it->get();
  if (m_active == scene) m_active = (m_scenes.front().get() == scene ? m_scenes[1] : m_scenes.front()).get();
  if (DestroyScene(*scene)) std::erase_if(m_scenes, [&](const auto& owned) { return owned.get() == scene; });
  request.unloadOperation->Complete();
}

void SceneManager::DestroyEverything() {
  m_requests.clear();
  for (int round = 0; round < kDestroyRounds; ++round) {
    bool empty = true;
    for (size_t i = 0; i < m_scenes.size(); ++i) empty = DestroyScene(*m_scenes[i]) && empty;
    empty = DestroyScene(*m_persistent) && empty;
    bool allEmpty = m_persistent->m_roots.empty();
    for (const auto& scene : m_scenes) allEmpty = allEmpty && scene->m_roots.empty();
    if (empty && allEmpty) return;
  }
}

}  // namespace engine
