#include "framework/core/SingleInstance.h"

#include "engine/core/Player.h"

namespace GameCommon::SingleInstance {
namespace {

struct Listed {
  void* instance;
  SingleInstanceRegistry::DestroyIfCurrent destroy;
};

struct Registry {
  std::mutex lock;
  std::vector<Listed> listed;
};

// Never freed, like the instances it lists: a singleton may still be made during static destruction.
Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

void SingleInstanceRegistry::Add(void* instance, DestroyIfCurrent destroy) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.lock);
  registry.listed.push_back(Listed{instance, destroy});
}

std::size_t SingleInstanceRegistry::DestroyAll() {
  Registry& registry = TheRegistry();
  std::size_t destroyed = 0;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<Listed> listed;
    {
      std::lock_guard lock(registry.lock);
      listed.swap(registry.listed);
    }
    if (listed.empty()) break;
    // No lock is held here: a Destroy may make another singleton, which lists itself for the next round.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
      if (it->destroy(it->instance)) ++destroyed;
  }
  return destroyed;
}

namespace detail {

void AddPlayerShutdownHook(const void* key, void (*hook)()) { engine::Player::AddShutdownHook(key, hook); }

}  // namespace detail
}  // namespace GameCommon::SingleInstance
