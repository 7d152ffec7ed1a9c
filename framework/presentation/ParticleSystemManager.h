// The registry of played effects that are not yet removed, in the order they were played, and the
// operations on all of them. An index beside the order makes membership, removal and a play cost the
// same however many effects run. A unit is in it at most once: freeing a unit takes it out.
// Main thread only.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/EnginePool.h"
#include "framework/core/SingleInstance.h"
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
  std::size_t Count() const { return m_set.size(); }
  // The registered effects in play order; a gone entry reads null.
  std::vector<ParticleSystemBase*> Effects() const;

 private:
  struct Entry {
    int id;
    engine::Ref<ParticleSystemBase> effect;
  };

  void Register(ParticleSystemBase* t);
  // A copy of the order, so that an operation may change the registry while it walks it.
  std::vector<Entry> Snapshot() const;

  std::list<Entry> m_set;
  std::unordered_map<int, std::list<Entry>::iterator> m_index;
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
