/*
 * Gives objects their ids and ends their lives. Destroy puts an object on the running Player's
 * queue, or ends it at once when there is no frame loop to wait for; the queue later comes back
 * through DestroyImmediate, so both routes meet in the virtual DestroyNow. The base DestroyNow
 * just marks the object dead, which also nulls the anchor its Refs share.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

std::atomic<int> g_lastInstanceId{0};

}  // namespace

// Counting up before use makes the first id 1.
Object::Object() : m_instanceId(++g_lastInstanceId) {}

Object::Object(std::string name) : m_name(std::move(name)), m_instanceId(++g_lastInstanceId) {}

Object::~Object() {
  if (m_anchor) m_anchor->object = nullptr;
}

const std::shared_ptr<detail::ObjectAnchor>& Object::Anchor() const {
  if (!m_anchor) {
    m_anchor = std::make_shared<detail::ObjectAnchor>();
    // An anchor first asked for after death starts null, so a late Ref reads the same as an early
    // one.
    m_anchor->object = m_dead ? nullptr : const_cast<Object*>(this);
  }
  return m_anchor;
}

void Object::MarkDead() {
  m_dead = true;
  if (m_anchor) m_anchor->object = nullptr;
}

void Object::DestroyNow() { MarkDead(); }

void Object::Destroy(Object* object) {
  if (!object || object->m_dead || object->m_destroyQueued) return;
  // Refused now rather than at the end of the frame, where the error would be far from its cause.
  if (auto* transform = dynamic_cast<Transform*>(object)) {
    transform->gameObject()->DestroyComponent(*transform);
    return;
  }
  Player* player = Player::Current();
  // Without a frame loop there is no end of frame to wait for.
  if (!player || player->m_shuttingDown) {
    DestroyImmediate(object);
    return;
  }
  // Makes a second Destroy before the queue runs return early, so the object is queued once.
  object->m_destroyQueued = true;
  player->QueueDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
  if (!object || object->m_dead) return;
  // Written before DestroyNow, since that call may free the object.
  object->m_destroyQueued = false;
  object->DestroyNow();
}

void Object::DontDestroyOnLoad(GameObject* gameObject) {
  if (!gameObject || gameObject->IsBeingDestroyed()) return;
  Player* player = Player::Current();
  if (!player) {
    Debug::LogError("DontDestroyOnLoad('" + gameObject->name() + "'): no Player is running");
    return;
  }
  if (Transform* parent = gameObject->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad('" + gameObject->name() + "'): only root objects can be kept across scene " +
                      "loads, and this one is under '" + parent->gameObject()->name() + "'; nothing was changed");
    return;
  }
  player->m_scenes->MakePersistent(*gameObject);
}

}  // namespace engine
