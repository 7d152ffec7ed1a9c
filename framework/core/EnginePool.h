// Pools of component units keyed by (name, component type), parked under the persistent root
// "PoolManager". Used by the particle-effect manager; root, Free and Clear are exported to the
// scripts, which free a unit under its own (most derived) type. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/Pool.h"
#include "framework/core/SingleInstance.h"
#include "framework/core/UnitBase.h"

namespace Common::Pool::Engine {

class PoolIdentifier {
 public:
  PoolIdentifier(std::string name, std::type_index type) : name(std::move(name)), type(type) {}

  bool Equal(std::string_view otherName, std::type_index otherType) const {
    return name == otherName && type == otherType;
  }

  std::string name;
  std::type_index type;
};

class PoolManager : public SingleInstance<PoolManager> {
 public:
  PoolManager();

  engine::Transform* root() const;

  IPool* GetPool(std::type_index type, std::string_view name) const;

  template <class T>
  T* Spawn(std::string_view name);
  template <class T>
  void Free(std::string_view name, T* t);
  // The scripts' Free: the unit's own type picks the pool. A pool can only be made for a type the host
  // has pooled before (only it knows how to make one); a unit of any other type is reported and left
  // as it is.
  void FreeUnit(std::string_view name, GameCommon::UnitBase* unit);
  void Clear();

 private:
  using MakePool = std::unique_ptr<IPool> (*)(std::string name);

  template <class T>
  IPool& FindOrMakePool(std::string_view name);
  static void LogSpawnIsNull(std::string_view name);

  std::vector<std::pair<PoolIdentifier, std::unique_ptr<IPool>>> m_poolSet;
  // How to make a pool of each type pooled so far, for the scripts' frees.
  std::unordered_map<std::type_index, MakePool> m_makers;
  engine::Ref<engine::GameObject> m_root;
};

// What the scripts' Free needs of a pool whose unit type it cannot name.
class UnitPoolBase {
 public:
  virtual ~UnitPoolBase() = default;
  virtual void FreeUnit(GameCommon::UnitBase* unit) = 0;
};

template <class T>
class UnitPool : public Pool<engine::Ref<T>>, public UnitPoolBase {
 public:
  explicit UnitPool(std::string name) : m_resourceName(std::move(name)) {
    m_pool = engine::GameObject::Create("Set [" + m_resourceName + "]", PoolManager::Instance().root());
  }

  void FreeUnit(GameCommon::UnitBase* unit) override { this->Free(engine::Ref<T>(dynamic_cast<T*>(unit))); }

  void Clear() override {
    for (auto& unit : this->m_data) {
      if (unit)
        engine::Object::DestroyImmediate(unit->gameObject());
      else
        GameCommon::DebugTools::DebugHelper::LogError(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                                      "Clear " + PoolName() + " pool find null.");
    }
    this->m_data.clear();
    if (m_pool) engine::Object::DestroyImmediate(m_pool.Get());
  }

 protected:
  engine::Ref<T> Create() override {
    T* unit = GameCommon::GameUnitCreater::CreateGameUnit<T>();
    if (!unit) return nullptr;
    unit->m_resourceName = m_resourceName;
    unit->gameObject()->SetName(m_resourceName);
    return unit;
  }

  void Hide(engine::Ref<T>& t) override {
    t->gameObject()->SetActive(false);
    t->transform()->SetParent(m_pool ? m_pool->transform() : nullptr);
  }

  // A unit in use leaves the "Set" object, so that a Clear destroying it spares the units in use.
  void Show(engine::Ref<T>& t) override {
    if (t->transform()->parent() && m_pool && t->transform()->parent() == m_pool->transform())
      t->transform()->SetParent(nullptr);
    t->gameObject()->SetActive(true);
  }

 private:
  std::string PoolName() const { return m_pool ? m_pool->name() : "Set [" + m_resourceName + "]"; }

  std::string m_resourceName;
  engine::Ref<engine::GameObject> m_pool;
};

template <class T>
IPool& PoolManager::FindOrMakePool(std::string_view name) {
  if (IPool* pool = GetPool(std::type_index(typeid(T)), name)) return *pool;
  m_makers.emplace(std::type_index(typeid(T)), [](std::string poolName) -> std::unique_ptr<IPool> {
    return std::make_unique<UnitPool<T>>(std::move(poolName));
  });
  m_poolSet.emplace_back(PoolIdentifier(std::string(name), std::type_index(typeid(T))),
                         std::make_unique<UnitPool<T>>(std::string(name)));
  return *m_poolSet.back().second;
}

template <class T>
T* PoolManager::Spawn(std::string_view name) {
  auto& pool = static_cast<UnitPool<T>&>(FindOrMakePool<T>(name));
  engine::Ref<T> unit = pool.Spawn();
  if (!unit) {
    LogSpawnIsNull(name);
    return nullptr;
  }
  return unit.Get();
}

template <class T>
void PoolManager::Free(std::string_view name, T* t) {
  auto& pool = static_cast<UnitPool<T>&>(FindOrMakePool<T>(name));
  engine::Ref<T> unit(t);
  if (!unit || unit->gameObject()->IsBeingDestroyed()) return;
  pool.Free(unit);
}

}  // namespace Common::Pool::Engine
