// The event listener of a widget's object: the callbacks the toolkit raises when the object is pressed
// and clicked, and a parameter the scripts attach to it.
//
// The game's own extensions: a pre-click callback, two script hooks that every accepted click calls
// (the "UIData" click hook and the "AudioManager" button-sound hook), and the global click lock. An
// accepted click runs, in this order: the click hook, onPreClick, onClick, the sound hook, then the
// click lock, which refuses every listener's clicks until it is released (0.2 s of real time). The
// lock lives in the framework (Helpers), which installs it here as the click gate; the toolkit knows
// nothing of the framework. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/lua/Function.h"
#include "engine/lua/Table.h"
#include "engine/lua/Value.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class GameObject;

class WidgetEventListener final : public Behaviour {
  ENGINE_COMPONENT(WidgetEventListener)

 public:
  using VoidDelegate = WidgetDelegate<GameObject*>;
  using BoolDelegate = WidgetDelegate<GameObject*, bool>;

  WidgetEventListener();
  ~WidgetEventListener() override;

  // The object's listener, added when it has none; null for a null object or one being destroyed.
  static WidgetEventListener* Get(GameObject* object);

  VoidDelegate onClick;
  BoolDelegate onPress;
  // Whatever the scripts attach (any Lua value).
  lua::Value parameter;

  // The collider on the object is enabled; an object without one counts as enabled (it can only be
  // clicked from code).
  bool IsColliderEnabled() const;

  // The toolkit's click handler: the accepted-click path above. A click is dropped when the collider
  // is disabled, when there is no onClick, or while the click gate is locked. An exception from a hook
  // or callback ends the click there (no sound, no lock) and reaches the caller. A handler may destroy
  // the listener or its object: the remaining handlers go with the listener, and the sound and the lock
  // follow as usual.
  void OnClick();
  void OnPress(bool isPressed);

  // --- The game's extensions ---
  VoidDelegate onPreClick;

  using PlaySound = lua::Function<void(lua::Table, GameObject*)>;
  // The script hooks and their tables; static, set once at start-up by SetLuaSound / SetClickCallBack.
  static PlaySound& PlayButtonSound;
  static lua::Table& soundManagerTable;
  static PlaySound& ClickCallBack;
  static lua::Table& uiDataManagerTable;

  // soundManagerTable = the script singleton "AudioManager", PlayButtonSound = its "PlayButtonSound".
  static void SetLuaSound();
  // uiDataManagerTable = the script singleton "UIData", ClickCallBack = its "SetClickCallBack".
  static void SetClickCallBack();

  // How SetLuaSound and SetClickCallBack reach a script singleton: the framework's Lua host installs
  // it. Without one (or for a missing singleton) the hooks stay unset.
  using SingletonLookup = std::function<lua::Table(std::string_view name)>;
  static void SetSingletonLookup(SingletonLookup lookup);

  // The global click lock, as the framework keeps it: `isLocked` refuses clicks, `lock` starts the
  // lock after an accepted click. Without a gate clicks are never locked.
  struct ClickGate {
    std::function<bool()> isLocked;
    std::function<void()> lock;
  };
  static void SetClickGate(ClickGate gate);

  // Forgets the hooks, their tables, the lookup and the gate (a Lua environment ending, tests).
  static void ResetStaticHooks();

 private:
  // table = the singleton, hook = its function (both empty when the singleton is missing).
  static void BindHook(std::string_view singleton, std::string_view function, lua::Table& table, PlaySound& hook);
};

}  // namespace engine
