// [WidgetEventListener] the accepted-click path: script click hook, pre-click, click, sound hook, lock.
#include "engine/widgets/WidgetEventListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/lua/Lua.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetCollider.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::WidgetEventListener;

// The two script singletons log into the global `calls`, as "<hook>:<object name>".
constexpr const char* kSingletons = R"(
calls = {}
function record(entry) calls[#calls + 1] = entry end
UIData = { SetClickCallBack = function(self, go) assert(self == UIData) calls[#calls + 1] = 'hook:' .. go.name end }
AudioManager = { PlayButtonSound = function(self, go)
  assert(self == AudioManager) calls[#calls + 1] = 'sound:' .. (go and go.name or 'nil') end }
)";

// Runs the click path against a real Lua environment. The script hooks, the handlers and the lock
// all write to one Lua table, so a test can compare the order of calls across both languages. The
// hooks and the gate are static members of WidgetEventListener, which is why they are installed
// for each test and reset after it.
class WidgetEventListenerTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    m_env = std::make_unique<engine::lua::LuaEnv>();
    // Gives scripts the go.name they log. GameObject inherits the property through its registered
    // base class.
    m_env->Class<engine::Object>("Object").Property("name", [](const engine::Object& o) { return o.name(); });
    m_env->Class<GameObject, engine::Object>("GameObject");
    m_env->DoString(kSingletons);
    // A global that is missing or not a table comes back as an empty table, and the setters then
    // leave the hook unset.
    WidgetEventListener::SetSingletonLookup([this](std::string_view name) {
      const auto value = m_env->Get<engine::lua::Value>(name);
      return value.Is<engine::lua::Table>() ? value.As<engine::lua::Table>() : engine::lua::Table();
    });
    // The gate is a pair: the first function tells whether clicks are locked, the second starts
    // the lock. Nothing here ends the lock by itself, so a test that clicks again must clear
    // m_locked.
    WidgetEventListener::SetClickGate({[this] { return m_locked; },
                                       [this] {
                                         m_locked = true;
                                         Record("lock");
                                       }});
    // Both setters find their singleton through the lookup, so they come after it and after the
    // script that defines the tables.
    WidgetEventListener::SetLuaSound();
    WidgetEventListener::SetClickCallBack();
  }
  void TearDown() override {
    // Every call between C++ and Lua must leave the stack balanced; a leftover value shows up
    // here. The check needs the environment, so it comes before the reset.
    EXPECT_EQ(lua_gettop(m_env->State()), 0);
    // The hooks refer to functions in this environment, so they are dropped before it is
    // destroyed.
    WidgetEventListener::ResetStaticHooks();
    m_env.reset();
    PlayerFixture::TearDown();
  }

  // The script's log and the host's, merged in call order.
  void Record(const std::string& entry) { m_env->GetFunction<void(std::string)>("record")(entry); }
  // Reading also empties the log, so each call returns just the entries since the one before. Lua
  // arrays start at 1, hence the loop bounds.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    const auto table = m_env->Get<engine::lua::Table>("calls");
    for (size_t i = 1; i <= table.Length(); ++i) calls.push_back(table.Get<std::string>(static_cast<int>(i)));
    m_env->DoString("calls = {}");
    return calls;
  }

  // The recording handlers are added first, so any handler a test adds to the same delegate runs
  // after them.
  WidgetEventListener* Button(const std::string& name) {
    WidgetEventListener* listener = WidgetEventListener::Get(GameObject::Create(name));
    listener->onPreClick.Add([this](GameObject* go) { Record("pre:" + go->name()); });
    listener->onClick.Add([this](GameObject* go) { Record("click:" + go->name()); });
    return listener;
  }

  std::unique_ptr<engine::lua::LuaEnv> m_env;
  bool m_locked = false;
};

// The lock comes last, so it cannot block the rest of the click that starts it. While it holds,
// another button's click is refused before even the script hook runs.
TEST_F(WidgetEventListenerTest, AnAcceptedClickRunsTheHooksInOrderThenLocks) {
  WidgetEventListener* ok = Button("OK");
  ok->OnClick();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hook:OK", "pre:OK", "click:OK", "sound:OK", "lock"}));
  // Locked: a second button is refused entirely.
  WidgetEventListener* cancel = Button("Cancel");
  cancel->OnClick();
  EXPECT_TRUE(Calls().empty());
  m_locked = false;
  cancel->OnClick();
  EXPECT_EQ(Calls().back(), "lock");
}

// A click is checked before anything is called, so even the script hook stays silent. A pre-click
// handler alone does not make a button clickable; it needs something in onClick.
TEST_F(WidgetEventListenerTest, RefusedClicksCallNothingAndLockNothing) {
  struct Case {
    const char* name;
    bool withOnClick;
    bool colliderEnabled;
  };
  const Case cases[] = {{"no onClick", false, true}, {"disabled collider", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetEventListener* listener = WidgetEventListener::Get(GameObject::Create("button"));
    listener->onPreClick.Add([this](GameObject*) { Record("pre"); });
    if (c.withOnClick) listener->onClick.Add([this](GameObject*) { Record("click"); });
    // The first case has an enabled collider, so the empty onClick is the only ground for refusing
    // it.
    listener->gameObject()->AddComponent<engine::WidgetCollider>()->SetEnabled(c.colliderEnabled);
    listener->OnClick();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(m_locked);
  }
}

// The exception leaves OnClick and skips everything after it. The pre-click handler from Button
// ran first and is in the log, but click, sound and lock are missing, so the buttons stay usable
// after a failure.
TEST_F(WidgetEventListenerTest, AFailingHandlerEndsTheClickBeforeTheSoundAndTheLock) {
  WidgetEventListener* listener = Button("Broken");
  listener->onPreClick.Add([](GameObject*) { throw std::runtime_error("pre-click failed"); });
  EXPECT_THROW(listener->OnClick(), std::runtime_error);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hook:Broken", "pre:Broken"}));
  EXPECT_FALSE(m_locked);
}

// An accepted click must reach the sound and the lock even if its listener or object disappears
// halfway. OnClick therefore cannot read its own members after calling a handler without first
// checking that the listener still exists.
TEST_F(WidgetEventListenerTest, HandlersMayDestroyTheirListenerOrObjectAndTheClickStillEndsWithSoundAndLock) {
  using Handler = std::function<void(WidgetEventListener*, GameObject*)>;
  // Destroy waits for the end of the frame, so the remaining handlers and the sound still see a
  // live object. DestroyImmediate takes effect inside the handler.
  const Handler destroyObject = [](WidgetEventListener*, GameObject* go) { engine::Object::Destroy(go); };
  const Handler destroyObjectNow = [](WidgetEventListener*, GameObject* go) { engine::Object::DestroyImmediate(go); };
  const Handler destroyListenerNow = [](WidgetEventListener* l, GameObject*) { engine::Object::DestroyImmediate(l); };
  struct Case {
    const char* name;
    Handler preClick;  // runs before onClick's own handler
    Handler click;     // added to onClick before the recording handler
    std::vector<std::string> calls;
    bool objectLivesAfterTheClick;
    bool objectLivesAfterTheFrame;
  };
  const std::vector<Case> cases = {
      {"onClick destroys the object", nullptr, destroyObject, {"hook:B", "click:B", "sound:B", "lock"}, true, false},
      // The handlers went with the listener; the sound still plays and the lock still starts.
      {"onClick destroys the listener at once", nullptr, destroyListenerNow, {"hook:B", "sound:B", "lock"}, true, true},
      {"onPreClick destroys the listener", destroyListenerNow, nullptr, {"hook:B", "sound:B", "lock"}, true, true},
      // The object is gone: the sound hook is told so with nil.
      {"onClick destroys the object at once", nullptr, destroyObjectNow, {"hook:B", "sound:nil", "lock"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends locked, and the next click would be refused without this.
    m_locked = false;
    GameObject* go = GameObject::Create("B");
    // A Ref turns false once its object is destroyed, so it can be tested where the raw pointer
    // could not be used any more.
    const engine::Ref<GameObject> alive(go);
    WidgetEventListener* listener = WidgetEventListener::Get(go);
    if (c.preClick) listener->onPreClick.Add([listener, h = c.preClick](GameObject* g) { h(listener, g); });
    if (c.click) listener->onClick.Add([listener, h = c.click](GameObject* g) { h(listener, g); });
    // Added last, so a missing click entry shows that the handlers after the destroying one were
    // skipped.
    listener->onClick.Add([this](GameObject* g) { Record("click:" + g->name()); });
    listener->OnClick();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_TRUE(m_locked);
    EXPECT_EQ(static_cast<bool>(alive), c.objectLivesAfterTheClick);
    // Carries out the deferred destruction, which is what separates the first case from the
    // others.
    player().RunFrame(0.02f);
    EXPECT_EQ(static_cast<bool>(alive), c.objectLivesAfterTheFrame);
  }
}

TEST_F(WidgetEventListenerTest, AHandlerRemovedByAnEarlierOneDuringTheClickIsNotRun) {
  WidgetEventListener* listener = WidgetEventListener::Get(GameObject::Create("B"));
  int later = 0;
  // Captures later by reference because the id exists only once the second handler has been added
  // on the next line.
  listener->onClick.Add([&](GameObject*) { listener->onClick.Remove(later); });
  later = listener->onClick.Add([this](GameObject* g) { Record("click:" + g->name()); });
  listener->OnClick();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hook:B", "sound:B", "lock"}));
}

// The second handler would read the name of a destroyed object, so the press must stop after the
// first one.
TEST_F(WidgetEventListenerTest, APressHandlerThatDestroysItsObjectEndsThePress) {
  WidgetEventListener* listener = WidgetEventListener::Get(GameObject::Create("B"));
  listener->onPress.Add([](GameObject* go, bool) { engine::Object::DestroyImmediate(go); });
  listener->onPress.Add([this](GameObject* go, bool) { Record("press:" + go->name()); });
  listener->OnPress(true);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(WidgetEventListenerTest, MissingSingletonsLeaveTheirHooksUnset) {
  // The hooks were already set in SetUp. Running the setters again must clear them, not keep the
  // old functions.
  m_env->DoString("UIData = nil AudioManager = nil");
  WidgetEventListener::SetLuaSound();
  WidgetEventListener::SetClickCallBack();
  EXPECT_FALSE(WidgetEventListener::PlayButtonSound);
  EXPECT_FALSE(WidgetEventListener::ClickCallBack);
  Button("Plain")->OnClick();
  // The click works without the script hooks, and the lock still starts because the gate does not
  // depend on the singletons.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"pre:Plain", "click:Plain", "lock"}));
}

TEST_F(WidgetEventListenerTest, ScriptCallbacksAreFoundAgainForRemoval) {
  WidgetEventListener* listener = WidgetEventListener::Get(GameObject::Create("Scripted"));
  m_env->DoString("function onTap(go) calls[#calls + 1] = 'tap' end");
  const auto tap = m_env->GetFunction<void(GameObject*)>("onTap");
  // The script function is passed alongside the callable as its identity, since two C++ lambdas
  // cannot be compared with each other.
  listener->onClick.AddScript(tap, [tap](GameObject* go) { tap(go); });
  listener->OnClick();
  EXPECT_EQ(Calls().size(), 4u);  // hook, tap, sound, lock
  m_locked = false;
  // Fetches the function anew, which gives a different C++ handle to the same Lua function.
  // Removal has to match on the Lua function itself.
  EXPECT_TRUE(listener->onClick.RemoveScript(m_env->GetFunction<void(GameObject*)>("onTap")));
  EXPECT_TRUE(listener->onClick.empty());
}

// Click sends press, release and then the click, so the full log is down, up, hook, pre, click,
// sound and lock: seven entries.
TEST_F(WidgetEventListenerTest, TheUiCameraDeliversATapAsPressReleaseAndClick) {
  GameObject* cameraObject = GameObject::Create("Camera");
  // The mask has one bit per layer, so 1 << 5 lets through objects on layer 5 only.
  cameraObject->AddComponent<engine::WidgetCamera>()->eventReceiverMask = 1 << 5;
  WidgetEventListener* listener = Button("Tapped");
  listener->onPress.Add([this](GameObject*, bool down) { Record(down ? "down" : "up"); });
  EXPECT_FALSE(engine::WidgetCamera::Click(listener->gameObject()));  // layer 0 receives no events
  listener->gameObject()->SetLayer(5);
  EXPECT_TRUE(engine::WidgetCamera::Click(listener->gameObject()));
  const std::vector<std::string> calls = Calls();
  // Seven entries also prove that the refused click before the layer change logged nothing. An
  // assertion, because the lines below index into the list.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], "down");
  EXPECT_EQ(calls[1], "up");
  EXPECT_EQ(calls[2], "hook:Tapped");
}

}  // namespace
