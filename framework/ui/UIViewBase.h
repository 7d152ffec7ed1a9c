// The behaviour on a window's root object: binds the window to its Lua module and forwards the
// window's load, show and close moments to it. Its authored numbers tell the UI manager how much depth,
// render-queue and z room the window takes. Exported to the scripts. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/scripting/LuaViewBehaviour.h"

class UIViewBase : public LuaViewBehaviour {
  ENGINE_COMPONENT(UIViewBase)

 public:
  UIViewBase();
  ~UIViewBase() override;

  // Module style unless `useLuaClass`, then a new instance of the module's class. A table bound
  // before stays.
  void SetLuaModule() override;

  bool useLuaClass = false;
  int renderQ = 0;
  int zdepth = 300;
  int renderdepth = 100;
  bool manageDepth = true;
  std::vector<std::string> childrenView;
};

// Binds the module as a class instance, always: the module's new().
class UIViewBehaviour : public LuaBehaviourBase {
  ENGINE_COMPONENT(UIViewBehaviour)

 public:
  void SetLuaModule() override;
};

// A class-bound behaviour on a system button; the scripts read its number.
class SystemButtons : public UIViewBehaviour {
  ENGINE_COMPONENT(SystemButtons)

 public:
  int SystemID() const { return systemID; }

  int systemID = 0;
};
