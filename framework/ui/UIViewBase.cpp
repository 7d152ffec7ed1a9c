/*
 * Picks between two inherited ways of binding a Lua table, by the useLuaClass flag in UIViewBase.
 */
#include "framework/ui/UIViewBase.h"

UIViewBase::UIViewBase() : LuaViewBehaviour(OnceDisposed::Forward) {}
UIViewBase::~UIViewBase() = default;

void UIViewBase::SetLuaModule() {
  if (!table.IsNil()) return;
  if (useLuaClass)
    SetLuaClassModule();
  else
    LuaBehaviourBase::SetLuaModule();
}

void UIViewBehaviour::SetLuaModule() { SetLuaClassModule(); }
