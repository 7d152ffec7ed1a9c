/*
 * Fronts ParticleSystemManager for callers that play or remove effects. Play refuses an empty
 * name, asks that manager for a unit and parents it to the persistent root; the removal calls are
 * passed on, with a check for effects already on their way out.
 */
#include "framework/presentation/EffectManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

EffectManager::EffectManager() {
  // The root dies with the Player; the next Player gets a new manager and root.
  EndWithPlayer();
  m_root = engine::GameObject::Create("EffectManager");
  if (!m_root) return;
  m_root->transform()->SetLocalPosition(engine::Vector3(-100.0f, 100.0f, -100.0f));
  engine::Object::DontDestroyOnLoad(m_root.Get());
}

bool EffectManager::LogIfEmpty(std::string_view name) {
  if (!name.empty()) return false;
  DebugHelper::LogError(DebugTypeEnum::RunningLog, "Name of effect is the empty string.");
  return true;
}

void EffectManager::PlaceUnderRoot(ParticleSystemBase* unit, std::string_view name) const {
  // Only logs: Play goes on to return the null unit, so its callers must test the result.
  if (!unit) {
    DebugHelper::LogError(DebugTypeEnum::RunningLog, "effect " + std::string(name) + " get null.");
    return;
  }
  unit->transform()->SetParent(root(), false);
  unit->transform()->SetLocalPosition(engine::Vector3::zero);
  unit->transform()->SetLocalRotation(engine::Quaternion::Euler(engine::Vector3::zero));
}

void EffectManager::Remove(ParticleSystemBase* psb) {
  // The null test must come first, as the others read through psb. An effect that is already going
  // is not passed to Remove; the manager is told to proofread instead.
  if (!psb || !psb->IsAlive() || psb->gameObject()->IsBeingDestroyed())
    ParticleSystemManager::Instance().Proofread();
  else
    ParticleSystemManager::Instance().Remove(psb);
}

void EffectManager::Remove() { ParticleSystemManager::Instance().Remove(); }

void EffectManager::Destroy(ParticleSystemBase* psb) { ParticleSystemManager::Instance().Destroy(psb); }

std::string EffectManager::GetPath(const engine::GameObject* obj) {
  if (!obj) return std::string();
  // Walked upwards, so a deep hierarchy costs no stack.
  std::string path = obj->name();
  // Each parent is put in front: "Hand" under "Arm" under "Body" gives "Arm_Hand", then
  // "Body_Arm_Hand".
  for (const engine::Transform* at = obj->transform()->parent(); at; at = at->parent())
    path = at->gameObject()->name() + "_" + path;
  return path;
}
