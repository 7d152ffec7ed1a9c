// The class-style script-bound behaviour of pooled script objects: besides the base's callbacks it
// forwards the pool's load, show and close steps to "OnLoad", "OnShow" and "OnClose". Exported to the
// scripts. Main thread only.
#pragma once

#include "framework/scripting/LuaBehaviourBase.h"

class PoolSpawBase : public LuaBehaviourBase {
  ENGINE_COMPONENT(PoolSpawBase)

 public:
  PoolSpawBase();
  ~PoolSpawBase() override;

  void SetLuaModule() override;

  // Called by the pooled item that owns the component. A disposed component calls nothing: after the
  // shutdown no script function may run, and these hooks are not among the base's eight.
  virtual void OnLoad();
  virtual void OnShow();
  virtual void OnClose();

  luaDelegate ViewOnLoad;
  luaDelegate ViewOnShow;
  luaDelegate ViewOnClose;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CallHook(const luaDelegate& hook);
};
