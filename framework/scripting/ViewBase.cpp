/*
 * Binds views class-style and otherwise hands its calls to LuaBehaviourBase unchanged.
 */
#include "framework/scripting/ViewBase.h"

#include <utility>

void ViewBase::SetLuaModule() { SetLuaClassModule(); }

void ViewBase::SetLuaScriptName(std::string name) { LuaBehaviourBase::SetLuaScriptName(std::move(name)); }

void ViewBase::Awake() { LuaBehaviourBase::Awake(); }
