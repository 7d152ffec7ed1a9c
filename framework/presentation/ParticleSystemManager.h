// The registry of played effects that are not yet removed, in the order they were played, and the
// operations on all of them. An index by address gives each unit's slot, so that membership, removal and
// a play cost the same however many effects run, and a removal touches neither the unit nor its handle:
// it leaves a hole, and the holes are closed by the next play once they are half the list (an emptied
// list is cleared at once). A unit is in it at most once: freeing a unit takes it out.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/EnginePool.h"
#include "framework/core/SingleInstance.h"
#include "framework/presentation/EffectSlotIndex.h"
#include "framework/presentation/ParticleSystemBase.h"

class ParticleSystemManager : public SingleInstance<ParticleSystemManager> {
 public:
  ParticleSystemManager();

  // Spawns a unit of the pool keyed (name, T), plays it and registers it; null when the pool gives none.
  template <class T>
  T* Play(std::string_view name, float speed);

  void Pause();
  void Resume();
  void Stop();
  void Remove();

  // Each acts on `t` only when it is registered.
  void Pause(ParticleSystemBase* t);
  void Resume(ParticleSystemBase* t);
  void Stop(ParticleSystemBase* t);
  void Remove(ParticleSystemBase* t);

  // Drops the entries whose object is gone.
  void Proofread();
  // The singleton's own Destroy (forget the instance) stays reachable beside the effect one.
  using SingleInstance<ParticleSystemManager>::Destroy;
  // Unregisters `t` without stopping or freeing it.
  void Destroy(ParticleSystemBase* t);

  bool Contains(const ParticleSystemBase* t) const;
  std::size_t Count() const { return m_set.size() - m_holes; }
  // The registered effects in play order; a gone entry reads null.
  std::vector<ParticleSystemBase*> Effects() const;

 private:
  // A hole has no unit (its handle is let go when the holes are closed). `effect` tells whether the
  // unit is still there.
  struct Entry {
    const ParticleSystemBase* unit = nullptr;
    engine::Ref<ParticleSystemBase> effect;
  };

  void Register(ParticleSystemBase* t);
  // The slot holding `t` itself (not a gone unit that had its address), or kNone.
  std::size_t SlotOf(const ParticleSystemBase* t) const;
  void Unregister(std::size_t slot);
  void CloseHoles();
  // The entries in order without the holes, so that an operation may change the registry while it
  // walks them.
  std::vector<Entry> Snapshot() const;

  std::vector<Entry> m_set;
  std::size_t m_holes = 0;
  EffectSlotIndex m_index;
};

template <class T>
T* ParticleSystemManager::Play(std::string_view name, float speed) {
  T* unit = Common::Pool::Engine::PoolManager::Instance().Spawn<T>(name);
  if (!unit) {
    GameCommon::DebugTools::DebugHelper::Log(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                             "Pool " + std::string(name) + " spawn is null.");
    return nullptr;
  }
  unit->Play(speed);
  Register(unit);
  return unit;
}
