// Pools of script-driven objects keyed by name, parked under the persistent root "LuaPoolManager":
// each item is an instantiated object template with a PoolSpawBase bound to a script module. All of
// it is exported to the scripts, its only callers. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/lua/Table.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/Pool.h"
#include "framework/core/SingleInstance.h"
#include "framework/scripting/PoolSpawBase.h"

class UnitPoolItem {
 public:
  UnitPoolItem() = default;
  virtual ~UnitPoolItem() = default;

  // Loads and instantiates the template before returning, so a fresh item has its object (unless the
  // template could not be loaded).
  void Init(std::string resourceName, std::string scriptName);
  void LoadSuccess(engine::GameObject* go);

  const std::string& m_scriptName() const { return _scriptName; }
  engine::GameObject* gameObject() const { return _gameObject.Get(); }
  engine::Transform* transform() const;
  // Empty when the object has no script behaviour.
  engine::lua::Table Module() const;

  std::string name;
  std::string _scriptName;
  engine::Ref<engine::GameObject> _gameObject;
  engine::Ref<PoolSpawBase> poolItemObj;

 private:
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

namespace Common::Pool::Lua {

class PoolManager;

template <class T>
class UnitPool : public Pool<std::shared_ptr<T>> {
 public:
  UnitPool(std::string name, std::string scriptName);

  void Clear() override {
    for (auto& item : this->m_data) {
      if (item && item->gameObject())
        engine::Object::DestroyImmediate(item->gameObject());
      else
        GameCommon::DebugTools::DebugHelper::LogError(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                                      "Clear " + PoolName() + " pool find null.");
    }
    this->m_data.clear();
    if (m_pool) engine::Object::DestroyImmediate(m_pool.Get());
  }

 protected:
  std::shared_ptr<T> Create() override {
    auto item = std::make_shared<T>();
    item->Init(m_resourceName, m_scriptName);
    return item;
  }

  void Hide(std::shared_ptr<T>& t) override {
    engine::GameObject* go = t->gameObject();
    if (!go) return;
    go->SetActive(false);
    go->transform()->SetParent(m_pool ? m_pool->transform() : nullptr);
  }

  // An item in use leaves the "Set" object, so that a Clear destroying it spares the items in use.
  void Show(std::shared_ptr<T>& t) override {
    engine::GameObject* go = t->gameObject();
    if (m_pool && go->transform()->parent() == m_pool->transform()) go->transform()->SetParent(nullptr);
    go->SetActive(true);
  }

  // An item whose object is gone is of no use to anyone: dropped rather than handed out.
  bool IsPresent(const std::shared_ptr<T>& t) const override { return t && t->gameObject(); }

 private:
  std::string PoolName() const { return m_pool ? m_pool->name() : "Set [" + m_resourceName + "]"; }

  std::string m_resourceName;
  std::string m_scriptName;
  engine::Ref<engine::GameObject> m_pool;
};

class PoolManager : public SingleInstance<PoolManager> {
 public:
  PoolManager();

  engine::Transform* root() const;

  // The first spawn of a name fixes the script module of its pool; later ones ignore resourceName.
  std::shared_ptr<UnitPoolItem> Spawn(const std::string& name, const std::string& resourceName);
  void Free(const std::string& name, const std::shared_ptr<UnitPoolItem>& item);
  void Clear();

 private:
  std::map<std::string, std::unique_ptr<UnitPool<UnitPoolItem>>, std::less<>> m_poolSet;
  engine::Ref<engine::GameObject> m_root;
};

template <class T>
UnitPool<T>::UnitPool(std::string name, std::string scriptName)
    : m_resourceName(std::move(name)), m_scriptName(std::move(scriptName)) {
  m_pool = engine::GameObject::Create("Set [" + m_resourceName + "]", PoolManager::Instance().root());
}

}  // namespace Common::Pool::Lua
