/*
 * Forwards the load, show and close moments to functions looked up in the script table. Awake
 * fills the three hooks, CallHook decides whether a call may still go out, and OnDestroy empties
 * them.
 */
#include "framework/scripting/LuaViewBehaviour.h"

#include <string>

LuaViewBehaviour::LuaViewBehaviour(OnceDisposed onceDisposed) : m_onceDisposed(onceDisposed) {}

void LuaViewBehaviour::Awake() {
  // The base goes first, because the lookups below read its table.
  LuaBehaviourBase::Awake();
  ViewOnLoad = table.GetFunction<LuaDelegateSignature>(std::string("OnLoad"));
  ViewOnShow = table.GetFunction<LuaDelegateSignature>(std::string("OnShow"));
  ViewOnClose = table.GetFunction<LuaDelegateSignature>(std::string("OnClose"));
}

void LuaViewBehaviour::OnDestroy() {
  // A destructor does the clearing so that it runs on return and on a throw alike, and only after
  // the base's handling is over.
  struct Drop {
    LuaViewBehaviour* self;
    ~Drop() {
      self->ViewOnLoad = luaDelegate();
      self->ViewOnShow = luaDelegate();
      self->ViewOnClose = luaDelegate();
    }
  } drop{this};
  LuaBehaviourBase::OnDestroy();
}

void LuaViewBehaviour::OnLoad() { CallHook(ViewOnLoad); }
void LuaViewBehaviour::OnShow() { CallHook(ViewOnShow); }
void LuaViewBehaviour::OnClose() { CallHook(ViewOnClose); }

void LuaViewBehaviour::CallHook(const luaDelegate& hook) {
  if (disposed && m_onceDisposed == OnceDisposed::Refuse) return;
  CallScript(hook);
}
