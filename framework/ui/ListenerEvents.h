// Script handlers on a widget's event listener, and a click run as a real click runs it. Main thread
// only.
#pragma once

#include "engine/lua/Function.h"

namespace engine {
class GameObject;
}

class ListenerEvents {
 public:
  // Script functions: a removal finds the handler by the function it was added with.
  using ClickAction = engine::lua::Function<void(engine::GameObject*)>;
  using PressAction = engine::lua::Function<void(engine::GameObject*, bool)>;

  // The listener on `go` (added when missing): adds or removes the action.
  static void SetListenerEvent(engine::GameObject* go, ClickAction action, bool add);
  static void SetPreListenerEvent(engine::GameObject* go, ClickAction action, bool add);
  static void SetPressListenerEvent(engine::GameObject* go, PressAction action, bool add);
  // The listener's own click handling, as a real click runs it: hooks, handlers and the lock.
  static void InvokeWidgetEventListenerOnClick(engine::GameObject* go);
};
