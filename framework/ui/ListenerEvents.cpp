/*
 * Binds script functions to a widget's click, pre-click and press handlers. Each setter looks up
 * the object's listener and hands the matching handler list to SetScriptHandler, which adds or
 * removes the function; with no listener the call does nothing.
 */
#include "framework/ui/ListenerEvents.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/WidgetEventListener.h"

namespace {

template <class... Args>
void SetScriptHandler(engine::WidgetDelegate<Args...>& handlers, const engine::lua::Function<void(Args...)>& action,
                      bool add) {
  // A nil function has no handler to add or find, so both directions leave the list unchanged.
  if (action.IsNil()) return;
  if (!add) {
    handlers.RemoveScript(action);
    return;
  }
  // The function is both the key RemoveScript looks for and the callable's target; it is captured
  // by value because the handler outlives this call.
  handlers.AddScript(action, [action](Args... args) { action(args...); });
}

}  // namespace

void ListenerEvents::SetListenerEvent(engine::GameObject* go, ClickAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onClick, action, add);
}

void ListenerEvents::SetPreListenerEvent(engine::GameObject* go, ClickAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onPreClick, action, add);
}

void ListenerEvents::SetPressListenerEvent(engine::GameObject* go, PressAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onPress, action, add);
}

void ListenerEvents::InvokeWidgetEventListenerOnClick(engine::GameObject* go) {
  if (engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go)) listener->OnClick();
}
