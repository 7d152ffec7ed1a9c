#include "framework/scripting/PoolSpawBase.h"

#include <string>

PoolSpawBase::PoolSpawBase() = default;
PoolSpawBase::~PoolSpawBase() = default;

void PoolSpawBase::SetLuaModule() { SetLuaClassModule(); }

void PoolSpawBase::Awake() {
  LuaBehaviourBase::Awake();
  ViewOnLoad = table.GetFunction<LuaDelegateSignature>(std::string("OnLoad"));
  ViewOnShow = table.GetFunction<LuaDelegateSignature>(std::string("OnShow"));
  ViewOnClose = table.GetFunction<LuaDelegateSignature>(std::string("OnClose"));
}

void PoolSpawBase::OnDestroy() {
  // Dropped even when the script's OnDestroy throws.
  struct Drop {
    PoolSpawBase* self;
    ~Drop() {
      self->ViewOnLoad = luaDelegate();
      self->ViewOnShow = luaDelegate();
      self->ViewOnClose = luaDelegate();
    }
  } drop{this};
  LuaBehaviourBase::OnDestroy();
}

void PoolSpawBase::OnLoad() { CallHook(ViewOnLoad); }
void PoolSpawBase::OnShow() { CallHook(ViewOnShow); }
void PoolSpawBase::OnClose() { CallHook(ViewOnClose); }

void PoolSpawBase::CallHook(const luaDelegate& hook) {
  if (disposed) return;
  CallScript(hook);
}
