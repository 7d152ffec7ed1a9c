// A class-style script-bound behaviour for views. Exported to the scripts. Main thread only.
#pragma once

#include <string>

#include "framework/scripting/LuaBehaviourBase.h"

class ViewBase : public LuaBehaviourBase {
  ENGINE_COMPONENT(ViewBase)

 public:
  void SetLuaModule() override;
  // The views' own setter; it names the module exactly as the base's does.
  void SetLuaScriptName(std::string name);

 protected:
  void Awake() override;
};
