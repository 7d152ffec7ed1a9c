// Components by type name: the map GameObject::AddComponent(name) and content loading build on.
// The content layer's ComponentRegistry registers here when it registers a type. Registration happens
// at start-up; lookups are safe from any thread (a reader-writer lock guards the map).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentFactory {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // False, keeping the factory already there, when the name is taken: whether that is an error
  // (another type) or a repeat (the same type) only the caller can tell.
  static bool Register(std::string_view typeName, Factory factory);
  template <class T>
  static bool Register() {
    // Without its own line a type would pass for its base, name and frame callbacks alike.
    static_assert(std::is_same_v<typename T::EngineComponentSelf, T>,
                  "the component type needs its own ENGINE_COMPONENT(...) line");
    return Register(T::TypeName, [] { return std::make_unique<T>(); });
  }

  static bool Unregister(std::string_view typeName);
  static bool Has(std::string_view typeName);
  // Null for an unknown name. The component belongs to no object until GameObject adopts it; prefer
  // GameObject::AddComponent(name), which also lets the constructor see its object.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  static std::vector<std::string> RegisteredNames();
};

}  // namespace engine
