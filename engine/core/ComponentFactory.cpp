/*
 * Keeps one process-wide map from type name to factory function. Changes take its lock exclusively
 * and lookups share it, so readers do not block one another.
 */
#include "engine/core/ComponentFactory.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace engine {
namespace {

struct Registry {
  std::shared_mutex mutex;
  // The transparent `std::less<>` lets find() take a string_view without building a string.
  std::map<std::string, ComponentFactory::Factory, std::less<>> factories;
};

// Built on first use, so a registration made during another source file's static initialisation
// finds it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool ComponentFactory::Register(std::string_view typeName, Factory factory) {
  if (typeName.empty() || !factory) return false;
  auto& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  return registry.factories.emplace(std::string(typeName), std::move(factory)).second;
}

bool ComponentFactory::Unregister(std::string_view typeName) {
  auto& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  auto it = registry.factories.find(typeName);
  if (it == registry.factories.end()) return false;
  registry.factories.erase(it);
  return true;
}

bool ComponentFactory::Has(std::string_view typeName) {
  auto& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  return registry.factories.find(typeName) != registry.factories.end();
}

std::unique_ptr<Component> ComponentFactory::Create(std::string_view typeName) {
  Factory factory;
  {
    auto& registry = TheRegistry();
    std::shared_lock lock(registry.mutex);
    auto it = registry.factories.find(typeName);
    if (it == registry.factories.end()) return nullptr;
    // Copied, because the entry may be unregistered by another thread once the lock is released.
    factory = it->second;
  }
  // Outside the lock: a constructor may add components, and so look up factories, itself.
  return factory();
}

std::vector<std::string> ComponentFactory::RegisteredNames() {
  auto& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  std::vector<std::string> names;
  names.reserve(registry.factories.size());
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, factory] : registry.factories) names.push_back(name);
  return names;
}

}  // namespace engine
