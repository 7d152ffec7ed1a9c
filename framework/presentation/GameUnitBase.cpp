/*
 * Backs the plain game unit: InitResource starts a mesh load, its callback reaches Create while
 * the unit lives, and OnDestroy takes the unit's count back from the loader.
 */
#include "framework/presentation/GameUnitBase.h"

namespace GameUnitSupport {

bool Encloses(const engine::GameObject& object, const engine::GameObject& other) {
  // Starts at other itself, so an object encloses itself.
  for (const engine::Transform* at = other.transform(); at; at = at->parent())
    if (at == object.transform()) return true;
  return false;
}

}  // namespace GameUnitSupport

void GameUnitBase<>::InitResource(std::string name, InitAction action) {
  GameUnitSupport::LoadMesh(m_creater, *this, &GameUnitBase::Create, std::move(name), std::move(action));
}

void GameUnitBase<>::Awake() { m_transform = transform(); }

void GameUnitBase<>::MeshSetOver() { m_setOver = true; }

void GameUnitBase<>::OnDestroy() {
  if (m_creater) m_creater->RemoveLoaderCount();
}

void GameUnitBase<>::Create() {
  if (m_creater) m_creater->Create();
}
