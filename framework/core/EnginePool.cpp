#include "framework/core/EnginePool.h"

#include "engine/core/Object.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/core/LayerDefault.h"

namespace Common::Pool::Engine {

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

PoolManager::PoolManager() {
  // The root and the pools' objects die with the Player; a manager outliving it would park units nowhere.
  EndWithPlayer();
  // Persistent and under a panel, so pooled UI items keep drawing and nothing pooled is lost at a scene load.
  m_root = engine::GameObject::Create("PoolManager");
  if (!m_root) return;
  m_root->AddComponent<engine::WidgetPanel>()->SetDepth(-4);
  m_root->SetLayer(LayerDefault::UILayer);
  engine::Object::DontDestroyOnLoad(m_root.Get());
}

engine::Transform* PoolManager::root() const { return m_root ? m_root->transform() : nullptr; }

IPool* PoolManager::GetPool(std::type_index type, std::string_view name) const {
  for (const auto& [identifier, pool] : m_poolSet)
    if (identifier.Equal(name, type)) return pool.get();
  return nullptr;
}

void PoolManager::FreeUnit(std::string_view name, GameCommon::UnitBase* unit) {
  if (!unit || unit->gameObject()->IsBeingDestroyed()) return;
  const std::type_index type(typeid(*unit));
  IPool* pool = GetPool(type, name);
  if (!pool) {
    const auto maker = m_makers.find(type);
    if (maker == m_makers.end()) {
      DebugHelper::LogError(DebugTypeEnum::RunningLog, "Free " + std::string(name) + ": no pool can hold a " +
                                                           std::string(unit->GetTypeName()) +
                                                           ", so it was left as it is.");
      return;
    }
    m_poolSet.emplace_back(PoolIdentifier(std::string(name), type), maker->second(std::string(name)));
    pool = m_poolSet.back().second.get();
  }
  dynamic_cast<UnitPoolBase&>(*pool).FreeUnit(unit);
}

void PoolManager::Clear() {
  for (auto& entry : m_poolSet) entry.second->Clear();
  m_poolSet.clear();
}

void PoolManager::LogSpawnIsNull(std::string_view name) {
  if (DebugHelper::m_debugError)
    DebugHelper::LogError(DebugTypeEnum::RunningLog, std::string(name) + " spawn is null.");
}

}  // namespace Common::Pool::Engine
