/*
 * Connects a behaviour to the current Player, which holds the coroutine scheduler, the list of
 * delayed calls and the frame callback counts. An m_listIndex other than kNotListed marks a
 * behaviour as adopted; until then nothing can be started or scheduled, and changes to flags are
 * merely stored. Without a Player, requests to start are refused, and stopping or cancelling does
 * nothing.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeList.h"
#include "engine/core/Player.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace detail {

void SendTriggerEvent(Behaviour& behaviour, TriggerEvent event, Collider& other) {
  if (event == TriggerEvent::Enter)
    GuardedCall(behaviour.m_typeName, "OnTriggerEnter", [&] { behaviour.OnTriggerEnter(other); });
  else
    GuardedCall(behaviour.m_typeName, "OnTriggerExit", [&] { behaviour.OnTriggerExit(other); });
}

}  // namespace detail

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() = default;

// Either mark is enough, as the object may be going while this component is not marked itself. The
// null check covers a behaviour that has no object yet.
bool Behaviour::IsDying() const { return IsBeingDestroyed() || (gameObject() && gameObject()->IsBeingDestroyed()); }

// The effective set is what the type has minus what was declined. With type callbacks 0b011,
// declining 0b001 leaves 0b010, and wanting it again restores 0b011. Wanting 0b100 changes
// nothing, since the type does not have it.
void Behaviour::SetFrameCallbackWanted(FrameCallback callback, bool wanted) {
  const detail::FrameCallbackSet bit = detail::Bit(callback);
  m_unwantedCallbacks = wanted ? (m_unwantedCallbacks & ~bit) : (m_unwantedCallbacks | bit);
  const detail::FrameCallbackSet before = m_frameCallbacks;
  m_frameCallbacks = m_typeCallbacks & ~m_unwantedCallbacks;
  // Before adoption (inside a constructor) the Player does not count it yet: adoption does.
  if (m_listIndex != kNotListed && before != m_frameCallbacks)
    if (Player* player = Player::Current()) player->CountFrameCallbacks(before, m_frameCallbacks);
}

void Behaviour::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  // Stored before Reconcile runs, so that it sees the new value.
  m_enabled = enabled;
  // Not yet adopted (inside a constructor): Adopt reconciles.
  if (!gameObject() || m_listIndex == kNotListed) return;
  GameObject::Reconcile(*this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  Player* player = Player::Current();
  GameObject* object = gameObject();
  // Must come before the next check, which dereferences `object`.
  if (!player || !object || m_listIndex == kNotListed) {
    Debug::LogError("StartCoroutine on " + std::string(GetTypeName()) + ": the behaviour is not on a live object");
    return {};
  }
  // The behaviour's own enabled flag is not consulted here, just the object's state. A refused
  // caller gets an empty Coroutine.
  if (IsDying() || !object->activeInHierarchy()) {
    Debug::LogError("StartCoroutine on " + std::string(m_typeName) + " of '" + object->name() +
                    "': the object is inactive or being destroyed, so the routine was not started");
    return {};
  }
  return player->m_routines->Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
  if (Player* player = Player::Current()) player->m_routines->Stop(*this, routine);
}

void Behaviour::StopAllCoroutines() {
  if (Player* player = Player::Current()) player->m_routines->StopAll(*this);
}

void Behaviour::Invoke(std::string name, float seconds, std::function<void()> action) {
  Player* player = Player::Current();
  // A dying behaviour's delayed calls would only be cancelled again.
  if (!player || !action || IsDying() || m_listIndex == kNotListed) return;
  // A negative delay becomes 0, and so does NaN, because max keeps its first argument when the
  // comparison fails. The repeat rate 0.0 marks a single call; InvokeRepeating refuses that value,
  // so the two cannot be confused.
  player->m_invokes->Add(*this, m_typeName, std::move(name), std::max(0.0f, seconds), 0.0, std::move(action));
}

void Behaviour::InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> action) {
  // Written as a negated test so that NaN is refused along with zero and negative rates. It comes
  // first, so a bad rate is logged even without a Player.
  if (!(repeatRate > 0.0f)) {
    Debug::LogError("InvokeRepeating('" + name + "') on " + std::string(GetTypeName()) +
                    ": the repeat rate must be positive; nothing was scheduled");
    return;
  }
  Player* player = Player::Current();
  // Unlike StartCoroutine, this refuses silently, and an inactive object is no obstacle.
  if (!player || !action || IsDying() || m_listIndex == kNotListed) return;
  player->m_invokes->Add(*this, m_typeName, std::move(name), std::max(0.0f, seconds), repeatRate, std::move(action));
}

bool Behaviour::IsInvoking(std::string_view name) const {
  Player* player = Player::Current();
  return player && player->m_invokes->IsInvoking(*this, name);
}

// nullopt stands for any name, here and in the CancelInvoke without arguments.
bool Behaviour::IsInvoking() const {
  Player* player = Player::Current();
  return player && player->m_invokes->IsInvoking(*this, std::nullopt);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (Player* player = Player::Current()) player->m_invokes->Cancel(*this, name);
}

void Behaviour::CancelInvoke() {
  if (Player* player = Player::Current()) player->m_invokes->Cancel(*this, std::nullopt);
}

}  // namespace engine
