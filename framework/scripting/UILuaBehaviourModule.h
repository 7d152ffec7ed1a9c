// A script-bound behaviour whose table is a new instance of the module's class. Exported to the
// scripts. Main thread only.
#pragma once

#include "framework/scripting/LuaBehaviourBase.h"

class UILuaBehaviourModule : public LuaBehaviourBase {
  ENGINE_COMPONENT(UILuaBehaviourModule)

 public:
  void SetLuaModule() override;
};
