// The base of resource-backed units (game units, music players), the small pool-object base, and the
// maker of a scene object carrying a unit component. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Common::Pool::Engine {
template <class T>
class UnitPool;
}

namespace GameCommon {

class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void Free() = 0;
};

class UnitBase : public engine::Behaviour, public IPoolObject {
  ENGINE_COMPONENT_NAMED(UnitBase, "GameCommon.UnitBase")

 public:
  using InitAction = std::function<void(bool success, engine::GameObject* go)>;

  ~UnitBase() override;

  virtual void InitResource(std::string name, InitAction action) = 0;
  // Destroys the unit's scene object at once; nothing when it is already gone.
  virtual void Destroy();
  void Free() override;

  const std::string& GetResourceName() const { return m_resourceName; }
  // For the pools that hand their name to the units they make.
  void SetResourceName(std::string name) { m_resourceName = std::move(name); }

 protected:
  UnitBase();

  std::string m_resourceName;

 private:
  // The engine pool names each unit it makes after itself.
  template <class T>
  friend class Common::Pool::Engine::UnitPool;
};

class PoolObjectBase {
 public:
  virtual ~PoolObjectBase() = default;
  virtual void Free() {}
};

class GameUnitCreater {
 public:
  template <class T>
  static T* CreateGameUnit() {
    engine::GameObject* go = engine::GameObject::Create();
    return go ? go->AddComponent<T>() : nullptr;
  }

  // Makes only the game's own component types, those registered through RegisterGameType. The engine's
  // types and the start-up behaviours are not among them: a script that could add a second WinMain
  // would start the client again. Any other name is logged and gives nothing, and no scene object is
  // left behind.
  static engine::Component* CreateGameUnit(std::string_view typeName);

  // Registers T with the content registry, so scenes and templates can author it, and lists it among
  // the game's own types. Registering again is harmless.
  template <class T>
  static engine::ComponentRegistry::Builder<T> RegisterGameType() {
    engine::ComponentRegistry::Builder<T> builder = engine::ComponentRegistry::Register<T>();
    AddGameType(T::TypeName);
    return builder;
  }
  static bool IsGameType(std::string_view typeName);

 private:
  static void AddGameType(std::string_view typeName);
};

}  // namespace GameCommon
