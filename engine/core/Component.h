// A piece of a GameObject: owned by it, created through GameObject::AddComponent. Every concrete
// component type names itself with ENGINE_COMPONENT, so logs, factories and singletons see a stable
// name rather than a compiler's mangled one. The same line tells the frame loop which per-frame
// callbacks a behaviour type overrides, so that its passes skip the behaviours that have none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

// Put first in the class body (it leaves the access at private). The name is what content files,
// the component factory and console lines use; ENGINE_COMPONENT_NAMED takes it explicitly for types
// whose system name is qualified ("GameCommon.ResLoader.LoaderManager").
#define ENGINE_COMPONENT_NAMED(Type, Name)                                       \
 public:                                                                         \
  using EngineComponentSelf = Type;                                              \
  static constexpr std::string_view TypeName = Name;                             \
  std::string_view GetTypeName() const override { return TypeName; }             \
                                                                                 \
 private:                                                                        \
  friend struct ::engine::detail::ComponentAccess;                               \
  ::engine::detail::FrameCallbackSet OverriddenFrameCallbacks() const override { \
    return ::engine::detail::ComponentAccess::FrameCallbacksOf<Type>();          \
  }
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)

namespace engine {

class Behaviour;
class Transform;

// The Player's per-frame passes, as bits of a set. A behaviour is visited by a pass only when its
// type overrides that callback and it has not left the pass (Behaviour::SetFrameCallbackWanted).
enum class FrameCallback : std::uint8_t {
  FixedUpdate = 1 << 0,
  Update = 1 << 1,
  LateUpdate = 1 << 2,
  OnGUI = 1 << 3,
  OnRenderObject = 1 << 4,
  OnWillRenderObject = 1 << 5
};

namespace detail {

using FrameCallbackSet = std::uint8_t;

constexpr FrameCallbackSet Bit(FrameCallback callback) { return static_cast<FrameCallbackSet>(callback); }

// ENGINE_COMPONENT befriends it, so that it sees a type's overrides whatever their access.
struct ComponentAccess {
  // Which per-frame callbacks T (or a base below Behaviour) overrides. A callback T does not override
  // names Behaviour's own empty one, whose member pointer is of Behaviour.
  template <class T>
  static constexpr FrameCallbackSet FrameCallbacksOf() {
    if constexpr (requires { typename T::EngineBehaviourTag; }) {
      using Empty = void (Behaviour::*)();
      FrameCallbackSet set = 0;
      if (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) set |= Bit(FrameCallback::FixedUpdate);
      if (!std::is_same_v<decltype(&T::Update), Empty>) set |= Bit(FrameCallback::Update);
      if (!std::is_same_v<decltype(&T::LateUpdate), Empty>) set |= Bit(FrameCallback::LateUpdate);
      if (!std::is_same_v<decltype(&T::OnGUI), Empty>) set |= Bit(FrameCallback::OnGUI);
      if (!std::is_same_v<decltype(&T::OnRenderObject), Empty>) set |= Bit(FrameCallback::OnRenderObject);
      if (!std::is_same_v<decltype(&T::OnWillRenderObject), Empty>) set |= Bit(FrameCallback::OnWillRenderObject);
      return set;
    } else {
      return 0;
    }
  }
};

}  // namespace detail

class Component : public Object {
 public:
  ~Component() override;

  // Set before the component's constructor body runs, so even constructors may use them.
  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;

  std::string_view GetTypeName() const override = 0;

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
  // Defined by ENGINE_COMPONENT; read once, when the object adopts the component.
  virtual detail::FrameCallbackSet OverriddenFrameCallbacks() const = 0;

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

// `component` as a T, or null: dynamic_cast's answer, learnt once per concrete type. A dynamic_cast
// that fails compares type names along the whole class hierarchy, and the lookups that walk a tree
// ask it of every component they pass (a window's layout asks it of hundreds). The answer for a type
// never changes, so each thread keeps what it learnt; the few concrete types a T meets keep the list
// short. T that is not a Component (an interface) is always cast.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else {
    if (!component) return nullptr;
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*component);
    for (const auto& [seen, isT] : known)
      if (seen == type) return isT ? static_cast<T*>(component) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    known.emplace_back(type, cast != nullptr);
    return cast;
  }
}

}  // namespace engine
