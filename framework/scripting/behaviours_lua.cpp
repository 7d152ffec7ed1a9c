/*
 * Registers the script-bound behaviours with the Lua environment, parents before children, so that
 * each class can name its parent.
 */
#include "framework/scripting/behaviours_lua.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/resources/LoaderBehaviour.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/PoolSpawBase.h"
#include "framework/scripting/UILuaBehaviourModule.h"
#include "framework/scripting/ViewBase.h"

void RegisterBehavioursLua(engine::lua::LuaEnv& env) {
  // The base's own members are the resources' exports, which run first; naming the class here keeps
  // the chain whether or not they export it (a second export of a class only returns it).
  env.Class<LoaderBehaviour, engine::Behaviour>("LoaderBehaviour");
  // SetLuaModule is virtual and is called through a member pointer, so a script calling it on a
  // derived object reaches that class's override without a second registration.
  env.Class<LuaBehaviourBase, LoaderBehaviour>("LuaBehaviourBase")
      .Property("Module", &LuaBehaviourBase::GetModule, &LuaBehaviourBase::SetModule)
      .Method("GetLuaScriptName", &LuaBehaviourBase::GetLuaScriptName)
      .Method("SetLuaScriptName", &LuaBehaviourBase::SetLuaScriptName)
      .Method("SetLuaModuleName", &LuaBehaviourBase::SetLuaModuleName)
      .Method("SetLuaModule", &LuaBehaviourBase::SetLuaModule)
      .Method("Dispose", &LuaBehaviourBase::Dispose)
      .Method("UpdateAnchors", &LuaBehaviourBase::UpdateAnchors)
      .Static("DisposeAll", &LuaBehaviourBase::DisposeAll);

  // LuaViewBehaviour is not registered, so its hooks and methods are listed here on the pooled
  // class. The ViewOn properties reach the stored functions themselves, while OnLoad, OnShow and
  // OnClose go through the check for a disposed object.
  env.Class<PoolSpawBase, LuaBehaviourBase>("PoolSpawBase")
      .Property("ViewOnLoad", &PoolSpawBase::ViewOnLoad)
      .Property("ViewOnShow", &PoolSpawBase::ViewOnShow)
      .Property("ViewOnClose", &PoolSpawBase::ViewOnClose)
      .Method("OnLoad", &PoolSpawBase::OnLoad)
      .Method("OnShow", &PoolSpawBase::OnShow)
      .Method("OnClose", &PoolSpawBase::OnClose);

  // Adds no members of its own; its class-style binding is reached through the inherited
  // SetLuaModule.
  env.Class<UILuaBehaviourModule, LuaBehaviourBase>("UILuaBehaviourModule");

  // Registers the setter that ViewBase declares over the base's one of the same name. The name
  // arrives by value, so it can be moved on.
  env.Class<ViewBase, LuaBehaviourBase>("ViewBase").Method("SetLuaScriptName", [](ViewBase& self, std::string name) {
    self.SetLuaScriptName(std::move(name));
  });
}
