// The behaviour that binds a Lua module to its scene object. At its creation it gets a script table for
// the object (module style: the module file run as a new chunk, one table per instance), stores the
// object and its transform in it, reads the table's functions once and from then on forwards each
// engine callback to the matching function with (table, object). Every live instance sits in `list`, so
// that the shutdown can release all tables before the Lua environment goes. Exported to the scripts.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Function.h"
#include "engine/lua/Table.h"
#include "framework/resources/LoaderBehaviour.h"

// Every behaviour function of a bound table: called with the table and the scene object.
using LuaDelegateSignature = void(engine::lua::Table, engine::GameObject*);
using luaDelegate = engine::lua::Function<LuaDelegateSignature>;

class LuaBehaviourBase : public LoaderBehaviour {
  ENGINE_COMPONENT(LuaBehaviourBase)

 public:
  LuaBehaviourBase();
  ~LuaBehaviourBase() override;

  // Every instance between its creation handling and its destruction, in creation order.
  static std::vector<LuaBehaviourBase*> list;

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
  // it is a table. Does nothing when a table is already bound.
  void SetLuaClassModule();
  // Calls a bound function with (table, object). It works on copies, so the script may dispose this
  // behaviour or destroy its object inside the call; nothing of `this` is touched after it.
  void CallScript(const luaDelegate& function);

 private:
  void RemoveFromList();
};

// Lets the content name the script-bound behaviours and set their module name ("luaScriptName").
// Called once at start-up, before any template is read.
void RegisterLuaBehaviourComponents();
