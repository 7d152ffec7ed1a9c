#include "framework/scripting/LuaPool.h"

#include "engine/core/Object.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/core/LayerDefault.h"
#include "framework/resources/ResourceManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

// ---- UnitPoolItem ----

void UnitPoolItem::Init(std::string resourceName, std::string scriptName) {
  name = std::move(resourceName);
  _scriptName = std::move(scriptName);
  std::string path = name;
  for (char& c : path)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  ResourceManager::CreateGameObject(
      path, nullptr,
      [this, alive = std::weak_ptr<int>(m_lifetime)](engine::GameObject* go) {
        // A load already in flight for the path completes later, possibly after this item is gone.
        if (!alive.expired()) LoadSuccess(go);
      },
      LoaderType::None);
}

void UnitPoolItem::LoadSuccess(engine::GameObject* go) {
  _gameObject = go;
  if (_scriptName.empty() || !go) return;
  go->SetActive(false);
  PoolSpawBase* behaviour = go->GetComponent<PoolSpawBase>();
  if (!behaviour) behaviour = go->AddComponent<PoolSpawBase>();
  if (!behaviour) return;
  poolItemObj = behaviour;
  behaviour->SetLuaScriptName(_scriptName);
  // Enabling binds the behaviour to its module, which OnLoad then calls.
  go->SetActive(true);
  if (poolItemObj) poolItemObj->OnLoad();
}

engine::Transform* UnitPoolItem::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

engine::lua::Table UnitPoolItem::Module() const {
  return poolItemObj ? poolItemObj->GetModule() : engine::lua::Table();
}

namespace Common::Pool::Lua {

// ---- PoolManager ----

PoolManager::PoolManager() {
  // The root and the pools' objects die with the Player; a manager outliving it would park units nowhere.
  EndWithPlayer();
  // Persistent and under a panel, so pooled UI items keep drawing and nothing pooled is lost at a scene load.
  m_root = engine::GameObject::Create("LuaPoolManager");
  if (!m_root) return;
  m_root->AddComponent<engine::WidgetPanel>()->SetDepth(-4);
  m_root->SetLayer(LayerDefault::UILayer);
  engine::Object::DontDestroyOnLoad(m_root.Get());
}

engine::Transform* PoolManager::root() const { return m_root ? m_root->transform() : nullptr; }

std::shared_ptr<UnitPoolItem> PoolManager::Spawn(const std::string& name, const std::string& resourceName) {
  auto found = m_poolSet.find(name);
  if (found == m_poolSet.end())
    found = m_poolSet.emplace(name, std::make_unique<UnitPool<UnitPoolItem>>(name, resourceName)).first;
  std::shared_ptr<UnitPoolItem> item = found->second->Spawn();
  if (!item) {
    if (DebugHelper::m_debugError) DebugHelper::LogError(DebugTypeEnum::RunningLog, name + " spawn is null.");
    return nullptr;
  }
  return item;
}

void PoolManager::Free(const std::string& name, const std::shared_ptr<UnitPoolItem>& item) {
  if (!item) return;
  auto found = m_poolSet.find(name);
  if (found == m_poolSet.end()) return;
  found->second->Free(item);
}

void PoolManager::Clear() {
  for (auto& entry : m_poolSet) entry.second->Clear();
  m_poolSet.clear();
}

}  // namespace Common::Pool::Lua
