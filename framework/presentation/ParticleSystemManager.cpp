#include "framework/presentation/ParticleSystemManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

ParticleSystemManager::ParticleSystemManager() {
  // The registered units die with the Player.
  EndWithPlayer();
}

void ParticleSystemManager::Register(ParticleSystemBase* t) {
  const std::size_t found = m_index.Find(t);
  if (found != EffectSlotIndex::kNone) {
    if (m_set[found].effect.Get() == t) return;
    // A gone unit that had this address, left behind: it goes now.
    Unregister(found);
  }
  // Closing moves every live entry, a visit to each; done when the registry grows and half of it is
  // holes, it costs a removal nothing and a play a constant share.
  if (m_holes > 64 && m_holes * 2 > m_set.size()) CloseHoles();
  m_index.Set(t, m_set.size());
  m_set.push_back(Entry{t, engine::Ref<ParticleSystemBase>(t)});
}

std::size_t ParticleSystemManager::SlotOf(const ParticleSystemBase* t) const {
  const std::size_t slot = m_index.Find(t);
  return slot != EffectSlotIndex::kNone && m_set[slot].effect.Get() == t ? slot : EffectSlotIndex::kNone;
}

void ParticleSystemManager::Unregister(std::size_t slot) {
  m_index.Erase(m_set[slot].unit);
  m_set[slot].unit = nullptr;
  ++m_holes;
  // An emptied registry is cleared at once; other holes wait for the next play (see Register).
  if (m_holes == m_set.size()) {
    m_set.clear();
    m_holes = 0;
  }
}

void ParticleSystemManager::CloseHoles() {
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < m_set.size(); ++slot) {
    if (!m_set[slot].unit) continue;
    if (slot != kept) {
      m_index.Set(m_set[slot].unit, kept);
      m_set[kept] = std::move(m_set[slot]);
    }
    ++kept;
  }
  m_set.resize(kept);
  m_holes = 0;
}

std::vector<ParticleSystemManager::Entry> ParticleSystemManager::Snapshot() const {
  std::vector<Entry> entries;
  entries.reserve(Count());
  for (const Entry& entry : m_set)
    if (entry.unit) entries.push_back(entry);
  return entries;
}

bool ParticleSystemManager::Contains(const ParticleSystemBase* t) const { return SlotOf(t) != EffectSlotIndex::kNone; }

std::vector<ParticleSystemBase*> ParticleSystemManager::Effects() const {
  std::vector<ParticleSystemBase*> effects;
  effects.reserve(Count());
  for (const Entry& entry : m_set)
    if (entry.unit) effects.push_back(entry.effect.Get());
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
  m_holes = 0;
  m_index.Clear();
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
  for (std::size_t slot = m_set.size(); slot-- > 0;)
    if (m_set[slot].unit && !m_set[slot].effect) {
      m_index.Erase(m_set[slot].unit);
      m_set[slot].unit = nullptr;
      ++m_holes;
    }
  CloseHoles();
}

void ParticleSystemManager::Destroy(ParticleSystemBase* t) {
  // By address alone: a gone unit's entry at the same address would be dropped, which Proofread would
  // do anyway.
  const std::size_t slot = m_index.Find(t);
  if (slot != EffectSlotIndex::kNone) Unregister(slot);
}
