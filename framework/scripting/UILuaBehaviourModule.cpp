/*
 * Replaces the base's module binding with the class-style one.
 */
#include "framework/scripting/UILuaBehaviourModule.h"

void UILuaBehaviourModule::SetLuaModule() { SetLuaClassModule(); }
