/*
 * Keys for frame 1 are pressed at install, and the rest by a persistent object that drops each
 * press once posted and disables itself when none are left.
 */
#include "app/KeyDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace client {

void KeyDriver::Install(const std::vector<KeyPress>& presses) {
  if (presses.empty()) return;
  for (const KeyPress& press : presses)
    if (press.frame == 1) engine::Input::PressKey(press.key);
  engine::GameObject* object = engine::GameObject::Create("KeyDriver");
  engine::Object::DontDestroyOnLoad(object);
  object->AddComponent<KeyDriver>()->m_presses = presses;
}

void KeyDriver::LateUpdate() {
  const int next = engine::Time::frameCount() + 1;
  for (const KeyPress& press : m_presses)
    if (press.frame == next) engine::Input::PressKey(press.key);
  // Using <= also clears the frame 1 entries that Install already pressed, so they cannot keep the
  // list from emptying.
  std::erase_if(m_presses, [next](const KeyPress& press) { return press.frame <= next; });
  if (m_presses.empty()) SetEnabled(false);
}

}  // namespace client
