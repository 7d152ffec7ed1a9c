#include "framework/presentation/ParticleSystemManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

ParticleSystemManager::ParticleSystemManager() {
  // The registered units die with the Player.
  EndWithPlayer();
}

void ParticleSystemManager::Register(ParticleSystemBase* t) {
  const int id = t->GetInstanceID();
  if (m_index.count(id)) return;
  m_set.push_back(Entry{id, engine::Ref<ParticleSystemBase>(t)});
  m_index.emplace(id, std::prev(m_set.end()));
}

std::vector<ParticleSystemManager::Entry> ParticleSystemManager::Snapshot() const {
  return std::vector<Entry>(m_set.begin(), m_set.end());
}

bool ParticleSystemManager::Contains(const ParticleSystemBase* t) const {
  return t && m_index.count(t->GetInstanceID()) != 0;
}

std::vector<ParticleSystemBase*> ParticleSystemManager::Effects() const {
  std::vector<ParticleSystemBase*> effects;
  effects.reserve(m_set.size());
  for (const Entry& entry : m_set) effects.push_back(entry.effect.Get());
  return effects;
}

void ParticleSystemManager::Pause() {
  for (const Entry& entry : Snapshot()) {
    if (ParticleSystemBase* effect = entry.effect.Get())
      effect->Pause();
    else
      DebugHelper::Log(DebugTypeEnum::RunningLog, "ParticleSystemManager object of pause is null at pause all.");
  }
}

void ParticleSystemManager::Resume() {
  for (const Entry& entry : Snapshot()) {
    if (ParticleSystemBase* effect = entry.effect.Get())
      effect->Resume();
    else
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "ParticleSystemManager object of resume is null at resume all.");
  }
}

void ParticleSystemManager::Stop() {
  for (const Entry& entry : Snapshot()) {
    if (ParticleSystemBase* effect = entry.effect.Get())
      effect->Stop();
    else
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "ParticleSystemManager object of stop is null at stop all.");
  }
}

void ParticleSystemManager::Remove() {
  // Emptied first: each unit's free would otherwise take itself out while the walk is on it.
  const std::vector<Entry> entries = Snapshot();
  m_set.clear();
  m_index.clear();
  for (const Entry& entry : entries) {
    if (ParticleSystemBase* effect = entry.effect.Get()) {
      effect->Stop();
      effect->Remove();
    }
  }
}

void ParticleSystemManager::Pause(ParticleSystemBase* t) {
  if (Contains(t)) t->Pause();
}

void ParticleSystemManager::Resume(ParticleSystemBase* t) {
  if (Contains(t)) t->Resume();
}

void ParticleSystemManager::Stop(ParticleSystemBase* t) {
  if (Contains(t)) t->Stop();
}

void ParticleSystemManager::Remove(ParticleSystemBase* t) {
  if (!Contains(t)) return;
  t->Stop();
  t->Remove();
  Destroy(t);
}

void ParticleSystemManager::Proofread() {
  for (auto at = m_set.end(); at != m_set.begin();) {
    --at;
    if (!at->effect) {
      m_index.erase(at->id);
      at = m_set.erase(at);
    }
  }
}

void ParticleSystemManager::Destroy(ParticleSystemBase* t) {
  if (!t) return;
  const auto found = m_index.find(t->GetInstanceID());
  if (found == m_index.end()) return;
  m_set.erase(found->second);
  m_index.erase(found);
}
