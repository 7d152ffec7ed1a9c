#include "engine/physics/TriggerStep.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"

namespace engine::detail {
namespace {

struct Contact {
  // Instance ids, first < second: ids grow in creation order, so sorting contacts orders them by it.
  int first = 0;
  int second = 0;
  Ref<Collider> a;
  Ref<Collider> b;

  bool operator<(const Contact& other) const {
    return first != other.first ? first < other.first : second < other.second;
  }
};

struct TriggerWorld {
  // Every collider that exists, in creation order (ids increase along it).
  std::vector<Collider*> colliders;
  // The overlapping pairs of the last pass, sorted.
  std::vector<Contact> contacts;
  bool hooked = false;
};

TriggerWorld& World() {
  static TriggerWorld world;
  return world;
}

void ForgetContacts() { World().contacts.clear(); }

void Hook() {
  TriggerWorld& world = World();
  if (world.hooked) return;
  world.hooked = true;
  Player::AddFixedStepHook(&world, &RunTriggerStep);
  // Contacts of one Player's world mean nothing to the next.
  Player::AddShutdownHook(&world.contacts, &ForgetContacts);
}

// To every enabled and active behaviour of the receiver's object, which the callbacks may destroy along the way.
void Send(const Ref<Collider>& receiver, TriggerEvent event, const Ref<Collider>& other) {
  Collider* self = receiver.Get();
  if (!self || !other) return;
  std::vector<Ref<Behaviour>> listeners;
  for (Behaviour* behaviour : self->gameObject()->GetComponents<Behaviour>()) listeners.emplace_back(behaviour);
  for (const Ref<Behaviour>& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    Collider* partner = other.Get();
    if (!behaviour || !partner || !behaviour->isActiveAndEnabled()) continue;
    SendTriggerEvent(*behaviour, event, *partner);
  }
}

void SendBoth(const Contact& contact, TriggerEvent event) {
  Send(contact.a, event, contact.b);
  Send(contact.b, event, contact.a);
}

}  // namespace

void AddCollider(Collider& collider) {
  Hook();
  World().colliders.push_back(&collider);
}

void RemoveCollider(Collider& collider) { std::erase(World().colliders, &collider); }

const std::vector<Collider*>& AllColliders() { return World().colliders; }

void RunTriggerStep() {
  TriggerWorld& world = World();
  struct Live {
    Collider* collider;
    WorldShape shape;
  };
  std::vector<Live> live;
  for (Collider* collider : world.colliders)
    if (collider->IsLive()) live.push_back({collider, collider->WorldShape()});

  std::vector<Contact> now;
  for (size_t i = 0; i < live.size(); ++i) {
    for (size_t j = i + 1; j < live.size(); ++j) {
      Collider* a = live[i].collider;
      Collider* b = live[j].collider;
      if (!a->isTrigger && !b->isTrigger) continue;
      // Two colliders of one object never trigger each other.
      if (a->gameObject() == b->gameObject()) continue;
      if (!Overlaps(live[i].shape, live[j].shape)) continue;
      if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
      now.push_back(Contact{a->GetInstanceID(), b->GetInstanceID(), Ref<Collider>(a), Ref<Collider>(b)});
    }
  }
  std::sort(now.begin(), now.end());

  std::vector<Contact> ended;
  std::vector<Contact> started;
  std::set_difference(world.contacts.begin(), world.contacts.end(), now.begin(), now.end(), std::back_inserter(ended));
  std::set_difference(now.begin(), now.end(), world.contacts.begin(), world.contacts.end(),
                      std::back_inserter(started));
  // Stored before anything is sent: a callback may run a nested frame's worth of engine calls.
  world.contacts = std::move(now);

  for (const Contact& contact : ended) SendBoth(contact, TriggerEvent::Exit);
  for (const Contact& contact : started) SendBoth(contact, TriggerEvent::Enter);
}

}  // namespace engine::detail
