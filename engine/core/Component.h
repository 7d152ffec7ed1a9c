// A piece of a GameObject: owned by it, created through GameObject::AddComponent. Every concrete
// component type names itself with ENGINE_COMPONENT, so logs, factories and singletons see a stable
// name rather than a compiler's mangled one.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

// Put first in the class body (it leaves the access at private). The name is what content files,
// the component factory and console lines use; ENGINE_COMPONENT_NAMED takes it explicitly for types
// whose system name is qualified ("GameCommon.ResLoader.LoaderManager").
#define ENGINE_COMPONENT_NAMED(Type, Name)                           \
 public:                                                             \
  using EngineComponentSelf = Type;                                  \
  static constexpr std::string_view TypeName = Name;                 \
  std::string_view GetTypeName() const override { return TypeName; } \
                                                                     \
 private:
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)

namespace engine {

class Transform;

class Component : public Object {
 public:
  ~Component() override;

  // Set before the component's constructor body runs, so even constructors may use them.
  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;

  virtual std::string_view GetTypeName() const = 0;

  // A component has no name of its own: it answers and renames its GameObject.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Shorthands for the same calls on gameObject() (defined in GameObject.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component();

  // True from the moment its destruction began: callbacks are over for it.
  bool IsBeingDestroyed() const { return m_destroying; }

 private:
  friend class GameObject;
  friend class Player;

  void DestroyNow() override;

  GameObject* m_gameObject;
  bool m_destroying = false;
};

namespace detail {

// AddComponent names the object a component is being built for, so the Component constructor can
// attach itself before any derived constructor runs. Scopes nest (a constructor may add components).
class ComponentConstructionScope {
 public:
  explicit ComponentConstructionScope(GameObject* owner);
  ~ComponentConstructionScope();
  ComponentConstructionScope(const ComponentConstructionScope&) = delete;
  ComponentConstructionScope& operator=(const ComponentConstructionScope&) = delete;

  static GameObject* Current();

 private:
  GameObject* m_previous;
};

}  // namespace detail
}  // namespace engine
