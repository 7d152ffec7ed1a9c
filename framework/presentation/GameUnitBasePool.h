// A first-in first-out pool of game units of one type: new units carry the pool's resource name,
// freed units wait inactive under the pool's object. The pool object does not survive scene loads.
// Main thread only.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/core/Pool.h"
#include "framework/core/UnitBase.h"

template <class T>
class GameUnitBasePool : public Common::Pool::Pool<engine::Ref<T>> {
  static_assert(std::is_base_of_v<GameCommon::UnitBase, T>, "a game-unit pool holds units");

 public:
  // The pool object is named T's full type name directly followed by `name`.
  explicit GameUnitBasePool(std::string name) : m_resourceName(std::move(name)) {
    m_poolObject = engine::GameObject::Create(std::string(T::TypeName) + m_resourceName);
  }
  GameUnitBasePool() { m_poolObject = engine::GameObject::Create(); }

  const std::string& GetResourceName() const { return m_resourceName; }

  engine::Ref<engine::GameObject> m_poolObject;

 protected:
  // A new top-level active unit.
  engine::Ref<T> Create() override {
    T* unit = GameCommon::GameUnitCreater::CreateGameUnit<T>();
    if (unit) unit->SetResourceName(m_resourceName);
    return unit;
  }
  void Hide(engine::Ref<T>& unit) override {
    unit->gameObject()->SetActive(false);
    unit->transform()->SetParent(m_poolObject ? m_poolObject->transform() : nullptr);
  }
  // The unit stays under the pool object until its user moves it.
  void Show(engine::Ref<T>& unit) override { unit->gameObject()->SetActive(true); }

 private:
  std::string m_resourceName;
};
