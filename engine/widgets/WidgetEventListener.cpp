#include "engine/widgets/WidgetEventListener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/widgets/WidgetCollider.h"

namespace engine {
namespace {

// Never destroyed: script references must not be released after the Lua environment at exit.
struct Hooks {
  WidgetEventListener::SingletonLookup lookup;
  WidgetEventListener::ClickGate gate;
};

Hooks& TheHooks() {
  static auto* hooks = new Hooks();
  return *hooks;
}

}  // namespace

WidgetEventListener::PlaySound& WidgetEventListener::PlayButtonSound = *new WidgetEventListener::PlaySound();
lua::Table& WidgetEventListener::soundManagerTable = *new lua::Table();
WidgetEventListener::PlaySound& WidgetEventListener::ClickCallBack = *new WidgetEventListener::PlaySound();
lua::Table& WidgetEventListener::uiDataManagerTable = *new lua::Table();

WidgetEventListener::WidgetEventListener() = default;
WidgetEventListener::~WidgetEventListener() = default;

WidgetEventListener* WidgetEventListener::Get(GameObject* object) {
  if (!object || object->IsBeingDestroyed()) return nullptr;
  if (auto* listener = object->GetComponent<WidgetEventListener>()) return listener;
  return object->AddComponent<WidgetEventListener>();
}

bool WidgetEventListener::IsColliderEnabled() const {
  const WidgetCollider* collider = GetComponent<WidgetCollider>();
  return !collider || collider->enabled();
}

void WidgetEventListener::OnClick() {
  if (!IsColliderEnabled() || onClick.empty()) return;
  const ClickGate& gate = TheHooks().gate;
  if (gate.isLocked && gate.isLocked()) return;
  // Hooks and callbacks run scripts, which may destroy this listener or its object: keep what the
  // later steps need. The handlers went with a destroyed listener, so none of them runs after that;
  // while the listener lives, its object does too.
  GameObject* const object = gameObject();
  const Ref<GameObject> alive(object);
  const Ref<WidgetEventListener> self(this);
  const auto listening = [&self] { return static_cast<bool>(self); };
  if (ClickCallBack) ClickCallBack(uiDataManagerTable, object);
  if (self) onPreClick.InvokeWhile(listening, object);
  if (self) onClick.InvokeWhile(listening, object);
  // An object destroyed at once reaches the sound hook as nil.
  if (PlayButtonSound) PlayButtonSound(soundManagerTable, alive.Get());
  // The gate may have been replaced by a callback: take it afresh.
  const ClickGate& after = TheHooks().gate;
  if (after.lock) after.lock();
}

void WidgetEventListener::OnPress(bool isPressed) {
  if (!IsColliderEnabled() || onPress.empty()) return;
  const Ref<WidgetEventListener> self(this);
  onPress.InvokeWhile([&self] { return static_cast<bool>(self); }, gameObject(), isPressed);
}

void WidgetEventListener::SetLuaSound() {
  BindHook("AudioManager", "PlayButtonSound", soundManagerTable, PlayButtonSound);
}

void WidgetEventListener::SetClickCallBack() {
  BindHook("UIData", "SetClickCallBack", uiDataManagerTable, ClickCallBack);
}

void WidgetEventListener::BindHook(std::string_view singleton, std::string_view function, lua::Table& table,
                                   PlaySound& hook) {
  const SingletonLookup& lookup = TheHooks().lookup;
  table = lookup ? lookup(singleton) : lua::Table();
  hook = table.IsNil() ? PlaySound() : table.GetFunction<void(lua::Table, GameObject*)>(std::string(function));
}

void WidgetEventListener::SetSingletonLookup(SingletonLookup lookup) { TheHooks().lookup = std::move(lookup); }

void WidgetEventListener::SetClickGate(ClickGate gate) { TheHooks().gate = std::move(gate); }

void WidgetEventListener::ResetStaticHooks() {
  PlayButtonSound = PlaySound();
  soundManagerTable = lua::Table();
  ClickCallBack = PlaySound();
  uiDataManagerTable = lua::Table();
  TheHooks().lookup = nullptr;
  TheHooks().gate = ClickGate{};
}

}  // namespace engine
