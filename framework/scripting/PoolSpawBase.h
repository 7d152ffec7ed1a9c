// The class-style script-bound behaviour of pooled script objects: the pool's load, show and close
// steps reach the module's "OnLoad", "OnShow" and "OnClose". Once disposed it calls none of them. Exported
// to the scripts. Main thread only.
#pragma once

#include "framework/scripting/LuaViewBehaviour.h"

class PoolSpawBase : public LuaViewBehaviour {
  ENGINE_COMPONENT(PoolSpawBase)

 public:
  PoolSpawBase();
  ~PoolSpawBase() override;

  void SetLuaModule() override;
};
