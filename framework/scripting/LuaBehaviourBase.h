// The behaviour that binds a Lua module to its scene object. At its creation it gets a script table for
// the object (module style: the module file run as a new chunk, one table per instance), stores the
// object and its transform in it, reads the table's functions once and from then on forwards each
// engine callback to the matching function with (table, object). Every live instance sits in `list`, so
// that the shutdown can release all tables before the Lua environment goes. Exported to the scripts.
// The engine's FixedUpdate, Update and LateUpdate passes skip an instance whose module has no such
// function (known once the functions are read; a disposed instance has none), so a subclass that does
// C++ work of its own in one of them must want that pass again after this class's Awake.
// Main thread only.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/lua/Function.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/Stack.h"
#include "engine/lua/Table.h"
#include "engine/lua/Value.h"
#include "framework/resources/LoaderBehaviour.h"

// The scene object as a behaviour function's second argument. Its userdata is kept once it has been
// pushed, so that a call every frame pushes a registry slot instead of looking the object up again.
struct LuaBehaviourObject {
  engine::GameObject* object = nullptr;
  // The behaviour's own cache; filled by the first push.
  engine::lua::Value* pushed = nullptr;
};

template <>
struct engine::lua::Stack<LuaBehaviourObject> {
  static void Push(lua_State* L, const LuaBehaviourObject& argument) {
    if (argument.pushed && !argument.pushed->IsNil() && argument.pushed->IsAlive()) [[likely]] {
      argument.pushed->Push(L);
      return;
    }
    Stack<engine::GameObject*>::Push(L, argument.object);
    if (argument.pushed && lua_type(L, -1) == LUA_TUSERDATA) *argument.pushed = Value::At(L, -1);
  }
};

// Every behaviour function of a bound table: called with the table and the scene object.
using LuaDelegateSignature = void(const engine::lua::Table&, LuaBehaviourObject);

// The host callable of a behaviour function. It knows whether it is bound without reaching into the
// binder's slot, so the engine's passes over behaviours without such a function stay cheap.
class luaDelegate {
 public:
  using Function = engine::lua::Function<LuaDelegateSignature>;

  luaDelegate() = default;
  luaDelegate(Function function) : m_function(std::move(function)), m_bound(static_cast<bool>(m_function)) {}

  explicit operator bool() const { return m_bound; }
  // Touches nothing of this delegate once the script runs, so the script may drop it meanwhile.
  void operator()(const engine::lua::Table& table, LuaBehaviourObject object) const { m_function(table, object); }
  const Function& function() const { return m_function; }

 private:
  Function m_function;
  bool m_bound = false;
};

template <>
struct engine::lua::Stack<luaDelegate> {
  static void Push(lua_State* L, const luaDelegate& delegate) { delegate.function().Push(L); }
  static luaDelegate Get(lua_State* L, int index) { return Stack<luaDelegate::Function>::Get(L, index); }
  static bool Is(lua_State* L, int index) { return Stack<luaDelegate::Function>::Is(L, index); }
};

class LuaBehaviourBase : public LoaderBehaviour {
  ENGINE_COMPONENT(LuaBehaviourBase)

 public:
  LuaBehaviourBase();
  ~LuaBehaviourBase() override;

  // Every instance between its creation handling and its destruction, in creation order. A list, so
  // that each instance leaves it in constant time however many there are.
  static std::list<LuaBehaviourBase*> list;

  const engine::lua::Table& GetModule() const { return table; }
  // A table set before the creation handling stays bound: SetLuaModule keeps it.
  void SetModule(engine::lua::Table value) { table = std::move(value); }

  const std::string& GetLuaScriptName() const { return luaScriptName; }
  void SetLuaScriptName(std::string name) { luaScriptName = std::move(name); }

  // Drops the eight kept functions and the table; a second call does nothing. The component stays in
  // `list` until it is destroyed.
  void Dispose();
  // "OnUpdateAnchors", for the toolkit's "UpdateAnchors" broadcast and for the scripts.
  void UpdateAnchors();
  // Disposes every listed component not yet disposed; the shutdown calls it before the Lua environment
  // is disposed, so no kept function outlives the environment.
  static void DisposeAll();

  // An empty module name becomes the object's name.
  virtual void SetLuaModuleName();
  // Module style; does nothing when a table is already bound.
  virtual void SetLuaModule();

 private:
  // The object's userdata, kept from the first call; dropped with the table. Declared beside the
  // table, so that a per-frame call finds both in one cache line.
  engine::lua::Value m_pushedObject;

 public:
  engine::lua::Table table;
  luaDelegate luaStart;
  luaDelegate luaUpdate;
  luaDelegate luaOnDestroy;
  luaDelegate luaFixedUpdate;
  luaDelegate luaLateUpdate;
  luaDelegate luaOnEnable;
  luaDelegate luaOnDisable;
  luaDelegate luaOnUpdateAnchors;
  std::string luaScriptName;
  bool disposed = false;

 protected:
  // The creation handler: list, name, bind, fill the table, read the functions, then "Awake". With no
  // table it throws after listing the component, which then forwards nothing.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  // The destroy handler: "OnDestroy", then dispose and unlist even when that function throws.
  void OnDestroy() override;

  // Class style, for the variants: the module's "new" called without arguments, its result bound when
  // it is a table. Does nothing when a table is already bound. A module name that is no plain Lua name,
  // and a module that gives no table, are errors.
  void SetLuaClassModule();
  // Calls a bound function with (table, object). The script may dispose this behaviour or destroy its
  // object inside the call: the Lua stack holds the function and its arguments by then, and nothing of
  // `this` or of `function` is read after the call.
  void CallScript(const luaDelegate& function) {
    if (function) function(table, LuaBehaviourObject{gameObject(), &m_pushedObject});
  }

 private:
  void RemoveFromList();
  // The frame passes follow the functions held: a pass without one would only call an empty delegate.
  void WantFramePasses();

  std::list<LuaBehaviourBase*>::iterator m_listEntry;
  bool m_listed = false;
};

// Lets the content name the script-bound behaviours and set their module name ("luaScriptName").
// Called once at start-up, before any template is read.
void RegisterLuaBehaviourComponents();
