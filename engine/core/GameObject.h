// An object in a scene: a name, an active flag, a layer, a tag, its Transform and its components.
// Created with GameObject::Create (in the active scene or under a parent) or CreateIn (a given scene);
// owned by its scene or its parent's Transform, freed by Destroy / DestroyImmediate.
//
// Building a tree before anything in it wakes up: create the root inactive (`active = false`), add
// children, components and their fields, then SetActive(true) on the root: Awake and OnEnable then run
// for the whole tree, parents before children, components in the order they were added. Objects of a
// scene that is still being built (not yet loaded) wake up when the scene finishes loading.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;
class Scene;
namespace detail {
class RootList;
}

class GameObject final : public Object {
 public:
  static constexpr int kLayerCount = 32;

  // In the active scene, or as the last child of `parent`. Null (and an error) without a running Player
  // or when the parent is being destroyed.
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr, bool active = true);
  // As a root of `scene` (the scene a SceneSource is filling, for instance).
  static GameObject* CreateIn(Scene& scene, std::string name, bool active = true);

  ~GameObject() override;

  std::string_view GetTypeName() const override { return "GameObject"; }

  Transform* transform() const { return m_transform; }
  Scene* scene() const { return m_scene; }

  bool activeSelf() const { return m_activeSelf; }
  // Cached: this object and every ancestor are active (and its scene is loaded).
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  // Runs Awake / OnEnable / OnDisable for the subtree at once. Re-entry is safe: a callback may set the
  // flag again (on this object or any other); each component still sees OnEnable and OnDisable
  // alternate and the end state matches the last call. Deactivating stops the subtree's routines.
  void SetActive(bool active);

  int layer() const { return m_layer; }
  // 0..31; anything else is an error and changes nothing.
  void SetLayer(int layer);
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  // Null when the object is being destroyed, or when the new component's Awake destroyed it.
  template <class T>
  T* AddComponent();
  // Through the ComponentFactory; an unknown name, or "Transform", is an error and gives null.
  Component* AddComponent(std::string_view typeName);

  // The first component that is a T (a base class matches its subclasses).
  template <class T>
  T* GetComponent() const;
  // By registered type name, exactly.
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors; inactive objects only when asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  size_t componentCount() const { return m_components.size(); }
  // In the order they were added; 0 is the Transform.
  Component* GetComponentAt(size_t index) const;

  // An active object by name, or by path ("Hand/Finger": a Finger whose parent is a Hand; "/Root/Child"
  // anchors the path at a root), searching the loaded scenes in order, then the persistent objects.
  // These three never find an object hidden from the hierarchy, nor anything under one.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool IsBeingDestroyed() const { return m_destroying; }
  // Changes whenever a component or a child joins, leaves or moves anywhere in this object's tree
  // (itself included), and never takes a value twice in a process, so that what a caller found in the
  // tree stays good while the version it found it at is current.
  std::uint64_t treeVersion() const { return m_treeVersion; }

 private:
  friend class Transform;
  friend class Component;
  friend class Behaviour;
  friend class Object;
  friend class Player;
  friend class SceneManager;
  friend class detail::RootList;

  explicit GameObject(std::string name);

  static GameObject* Make(std::string name, Scene* scene, Transform* parent, bool active);
  Component* Adopt(std::unique_ptr<Component> component);
  bool CanAddComponent(std::string_view typeName) const;

  // Activation: flags first (no callbacks), then callbacks until every component matches them.
  bool ParentActiveInHierarchy() const;
  void RefreshActiveFlags();
  void ReconcileTree();
  void ReconcileComponents();
  // Brings one behaviour's Awake / OnEnable / OnDisable in line with its flags.
  static void Reconcile(Behaviour& behaviour);
  void SetSceneRecursive(Scene* scene);

  void DestroyNow() override;
  void DestroyComponent(Component& component);
  // The steps of a behaviour's end, each at most once however destruction is re-entered.
  static void DisableForDestroy(Behaviour& behaviour);
  static void EndScheduledWork(Behaviour& behaviour);
  static void CallOnDestroy(Behaviour& behaviour);

  template <class T, class Visit>
  static bool VisitTree(const GameObject* object, bool includeInactive, Visit&& visit);

  static std::uint64_t NextTreeVersion();
  // This object's tree changed: it and every object above it take a new version.
  void TreeChanged();
  // The tree above `parent` changed: null (a scene root's parent) changes nothing.
  static void TreeChangedBelow(Transform* parent);

  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroying = false;
  std::uint64_t m_treeVersion = NextTreeVersion();
  // Where the list that owns it holds it: its scene's roots, or its parent's children (see RootList).
  size_t m_listSlot = 0;
};

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
  static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its one Transform");
  static_assert(std::is_same_v<typename T::EngineComponentSelf, T>,
                "the component type needs its own ENGINE_COMPONENT(...) line");
  if (!CanAddComponent(T::TypeName)) return nullptr;
  std::unique_ptr<Component> component;
  {
    detail::ComponentConstructionScope scope(this);
    component = std::make_unique<T>();
  }
  return static_cast<T*>(Adopt(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : m_components)
    if (auto* match = ComponentAs<T>(component.get())) return match;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : m_components)
    if (auto* match = ComponentAs<T>(component.get())) found.push_back(match);
  return found;
}

template <class T, class Visit>
bool GameObject::VisitTree(const GameObject* object, bool includeInactive, Visit&& visit) {
  if (!includeInactive && !object->m_activeInHierarchy) return true;
  for (const auto& component : object->m_components)
    if (auto* match = ComponentAs<T>(component.get()))
      if (!visit(match)) return false;
  for (const auto& child : object->m_transform->m_children)
    if (!VisitTree<T>(child.get(), includeInactive, visit)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitTree<T>(this, includeInactive, [&](T* match) {
    found = match;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitTree<T>(this, includeInactive, [&](T* match) {
    found.push_back(match);
    return true;
  });
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* object = this; object;
       object = object->m_transform->m_parent ? object->m_transform->m_parent->gameObject() : nullptr) {
    if (!includeInactive && !object->m_activeInHierarchy) continue;
    if (auto* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
