/*
 * Holds the process-wide table of component types and answers lookups by type, field and receiver
 * name. RegisterType comes first: it creates the record that AddField and AddReceiver then extend.
 * Every access takes the one mutex, shared to read and exclusive to change. The pointers handed
 * out outlive the lock because types, fields and receivers each sit in their own heap allocation
 * and nothing here removes them.
 */
#include "engine/content/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace engine {
namespace {

// One lock for the map and every type's field list: both only grow, and only at start-up, so
// readers hold it briefly and the records themselves never move.
struct Registry {
  // Not recursive: code that holds it must not call another function here that locks, such as
  // FindField from inside AddField, or the thread can deadlock.
  std::shared_mutex mutex;
  // The transparent std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
};

// Built on first call, so registration from another file's static initialiser still finds a
// constructed table.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const detail::FieldBinding* ComponentType::FindField(std::string_view name) const {
  std::shared_lock lock(TheRegistry().mutex);
  for (const auto& field : m_fields)
    if (field->name() == name) return field.get();
  return nullptr;
}

// Copies the pointers so that the caller can iterate without the lock; fields added later are not
// in the copy.
std::vector<const detail::FieldBinding*> ComponentType::Fields() const {
  std::shared_lock lock(TheRegistry().mutex);
  std::vector<const detail::FieldBinding*> fields;
  fields.reserve(m_fields.size());
  for (const auto& field : m_fields) fields.push_back(field.get());
  return fields;
}

const ComponentType::Receiver* ComponentType::FindReceiver(std::string_view functionName) const {
  std::shared_lock lock(TheRegistry().mutex);
  for (const auto& [name, receiver] : m_receivers)
    if (name == functionName) return receiver.get();
  return nullptr;
}

void ComponentRegistry::AddReceiver(ComponentType& type, std::string_view functionName,
                                    ComponentType::Receiver receiver) {
  std::unique_lock lock(TheRegistry().mutex);
  // On a repeated name the new receiver is dropped, so pointers from FindReceiver keep their
  // target.
  for (const auto& [name, kept] : type.m_receivers)
    if (name == functionName) return;
  type.m_receivers.emplace_back(std::string(functionName),
                                std::make_unique<ComponentType::Receiver>(std::move(receiver)));
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) {
  auto& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  auto it = registry.types.find(typeName);
  return it == registry.types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::RegisteredNames() {
  auto& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  std::vector<std::string> names;
  names.reserve(registry.types.size());
  for (const auto& [name, type] : registry.types) names.push_back(name);
  return names;
}

ComponentType& ComponentRegistry::RegisterType(std::string_view typeName, std::type_index type, detail::TypeProbe probe,
                                               ComponentFactory::Factory factory) {
  auto& registry = TheRegistry();
  // Exclusive from lookup to insertion, otherwise two threads could both find the name free.
  std::unique_lock lock(registry.mutex);
  // Must precede the factory call: registering the same type twice returns the existing record
  // here, whereas the factory would refuse the taken name and cause a throw.
  if (auto it = registry.types.find(typeName); it != registry.types.end()) {
    if (it->second->type() == type) return *it->second;
    throw std::logic_error("ComponentRegistry: the component name '" + std::string(typeName) +
                           "' is already registered for another type (" + it->second->type().name() + ", now " +
                           type.name() + ")");
  }
  if (typeName == "Transform")
    throw std::logic_error("ComponentRegistry: 'Transform' is authored by the \"transform\" block, not registered");
  // The factory registry is the core's: a name there that we did not put there belongs to a type we
  // cannot see, so AddComponent by that name would not make ours.
  if (!ComponentFactory::Register(typeName, std::move(factory)))
    throw std::logic_error("ComponentRegistry: the component name '" + std::string(typeName) +
                           "' is already taken in the ComponentFactory by a type registered without fields");
  // Plain new, because make_unique cannot reach the private constructor that friendship opens to
  // this class.
  auto record = std::unique_ptr<ComponentType>(new ComponentType(std::string(typeName), type, probe));
  ComponentType& added = *record;
  registry.types.emplace(std::string(typeName), std::move(record));
  return added;
}

void ComponentRegistry::AddField(ComponentType& type, std::unique_ptr<detail::FieldBinding> field) {
  std::unique_lock lock(TheRegistry().mutex);
  // Registration functions run again are harmless: the field is there already.
  for (const auto& existing : type.m_fields)
    if (existing->name() == field->name()) return;
  type.m_fields.push_back(std::move(field));
}

}  // namespace engine
