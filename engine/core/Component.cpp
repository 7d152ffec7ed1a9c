/*
 * Ties a component to its GameObject: a per-thread pointer names the owner while a component is
 * built, the constructor reads it, and name, tag, transform and destruction then go through that
 * object. Without an owner each has its own fallback.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace detail {
namespace {

// Per thread, so that a factory run off the main thread (content tools) never sees another's owner.
thread_local GameObject* t_constructingFor = nullptr;

}  // namespace

ComponentConstructionScope::ComponentConstructionScope(GameObject* owner) : m_previous(t_constructingFor) {
  t_constructingFor = owner;
}

// Puts back the outer owner, so a constructor that adds a component to another object goes on
// building for its own.
ComponentConstructionScope::~ComponentConstructionScope() { t_constructingFor = m_previous; }

GameObject* ComponentConstructionScope::Current() { return t_constructingFor; }

}  // namespace detail

Component::Component() : m_gameObject(detail::ComponentConstructionScope::Current()) {}

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

const std::string& Component::name() const { return m_gameObject ? m_gameObject->name() : Object::name(); }

void Component::SetName(std::string name) {
  if (m_gameObject)
    m_gameObject->SetName(std::move(name));
  else
    Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return m_gameObject ? m_gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

// The owner may free this component during the call, so nothing here touches `this` afterwards.
void Component::DestroyNow() {
  if (m_gameObject)
    m_gameObject->DestroyComponent(*this);
  else
    MarkDead();
}

}  // namespace engine
