// Scenes of the current Player: loading by name from scene sources, unloading, the active scene and
// the scene-loaded event. Loads and unloads are applied at the end of the frame (step 6, after the
// deferred destroys); the static functions act on Player::Current(). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Player;

enum class LoadSceneMode { Single, Additive };

// Something that can build scenes by name: the data folder's Scenes/, later asset bundles.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool HasScene(std::string_view name) = 0;
  // Fills `scene` with its roots (GameObject::CreateIn(scene, ...)). Nothing in it wakes up before the
  // build returns. Throws on bad content; the SceneManager then destroys whatever was made.
  virtual void BuildScene(std::string_view name, Scene& scene) = 0;
};

// Completes after the scene was built, activated and announced, or after the load failed.
class SceneLoadOperation : public AsyncOperation {
 public:
  SceneLoadOperation(std::string sceneName, LoadSceneMode mode) : m_sceneName(std::move(sceneName)), m_mode(mode) {}

  const std::string& sceneName() const { return m_sceneName; }
  LoadSceneMode mode() const { return m_mode; }
  // While false the load waits (progress 0.9) and holds back the loads queued after it.
  bool allowSceneActivation() const { return m_allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }
  bool Failed() const { return IsDone() && !m_error.empty(); }
  const std::string& Error() const { return m_error; }

 private:
  friend class SceneManager;

  std::string m_sceneName;
  LoadSceneMode m_mode;
  bool m_allowSceneActivation = true;
  std::string m_error;
};

// Completes once the scene's objects were destroyed and the scene removed.
class SceneUnloadOperation : public AsyncOperation {
 private:
  friend class SceneManager;
};

class SceneManager {
 public:
  using SceneLoadedEvent = Event<Scene&, LoadSceneMode>;

  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // False (and a console error naming the scene) when no source has the scene or no Player runs.
  // Single mode then destroys every root not kept with DontDestroyOnLoad.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Null on the same errors.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error) for a scene that is not loaded or the last loaded scene.
  static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name);
  static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(Scene& scene);

  // Without a Player: an invalid, empty placeholder.
  static Scene& GetActiveScene();
  // Where GameObject::Create puts new roots. False (and an error) for a scene that is not loaded.
  static bool SetActiveScene(Scene& scene);
  // Loaded scenes, in load order; the persistent objects' own scene is not among them.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  // The scene that holds the roots kept with DontDestroyOnLoad; null without a Player.
  static Scene* GetPersistentScene();

  // Fires after a loaded scene woke up, before its load operation completes. Without a Player, a
  // placeholder event that never fires.
  static SceneLoadedEvent& sceneLoaded();

  // Sources added later are asked first, so a bundle can override a built-in scene of the same name.
  static void AddSceneSource(std::shared_ptr<SceneSource> source);
  static bool RemoveSceneSource(const std::shared_ptr<SceneSource>& source);
  static bool HasScene(std::string_view name);

 private:
  friend class Player;
  friend class GameObject;
  friend class Object;

  struct Request {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoadOperation> load;  // null for a plain LoadScene
    int unloadHandle = 0;                      // a scene to unload instead of a load
    std::shared_ptr<SceneUnloadOperation> unloadOperation;
  };

  SceneManager();

  static SceneManager* Instance();
  SceneSource* FindSource(std::string_view name) const;
  bool Enqueue(std::string_view name, LoadSceneMode mode, std::shared_ptr<SceneLoadOperation> operation);
  void MakePersistent(GameObject& root);

  // Step 6. Runs the queued loads and unloads in order.
  void ProcessRequests();
  void Load(Request& request);
  void Unload(Request& request);
  // Destroys every root (with callbacks); true when the scene ended up empty.
  bool DestroyScene(Scene& scene);
  // Player teardown: every object of every scene, persistent ones last.
  void DestroyEverything();
  bool IsLoadedScene(const Scene& scene) const;

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_persistent;
  Scene* m_active = nullptr;
  std::vector<std::shared_ptr<SceneSource>> m_sources;
  std::vector<Request> m_requests;
  SceneLoadedEvent m_sceneLoaded{"SceneManager.sceneLoaded"};
  int m_lastHandle = 0;
};

}  // namespace engine
