// A loaded (or loading) scene: a name, a handle unique for the run, and its root objects in order,
// which it owns. Scenes belong to the SceneManager; a Scene& stays valid until the scene is unloaded.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RootList.h"

namespace engine {

class GameObject;

class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  int handle() const { return m_handle; }
  // False while a scene source is still building it, and for the placeholder answered without a Player.
  bool isLoaded() const { return m_loaded; }
  bool IsValid() const { return m_handle != 0; }

  size_t rootCount() const { return m_roots.size(); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class Player;

  Scene(std::string name, int handle);

  std::string m_name;
  int m_handle;
  bool m_loaded = false;
  detail::RootList m_roots;
};

}  // namespace engine
