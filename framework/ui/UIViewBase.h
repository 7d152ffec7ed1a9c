// The behaviour on a window's root object: binds the window to its Lua module and forwards the
// window's load, show and close moments to it. Its authored numbers tell the UI manager how much depth,
// render-queue and z room the window takes. Exported to the scripts. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/scripting/LuaBehaviourBase.h"

class UIViewBase : public LuaBehaviourBase {
  ENGINE_COMPONENT(UIViewBase)

 public:
  UIViewBase();
  ~UIViewBase() override;

  // Module style unless `useLuaClass`, then a new instance of the module's class. A table bound
  // before stays.
  void SetLuaModule() override;

  // Each calls its module function, when there is one, with (table, the view's object).
  virtual void OnLoad();
  virtual void OnShow();
  virtual void OnClose();

  luaDelegate ViewOnLoad;
  luaDelegate ViewOnShow;
  luaDelegate ViewOnClose;
  bool useLuaClass = false;
  int renderQ = 0;
  int zdepth = 300;
  int renderdepth = 100;
  bool manageDepth = true;
  std::vector<std::string> childrenView;

 protected:
  // The base behaviour's creation handling, then the three window functions, read once.
  void Awake() override;
  // The base behaviour's destroy handling, then the window functions go too.
  void OnDestroy() override;
};

// Binds the module as a class instance, always: "local N = require 'N' return N.new()".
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

namespace UIViewDetail {
// Binds `behaviour` to the first result of the class chunk of its module (none when that is no
// table). A module name that is no plain Lua name is refused with an error: it becomes program text.
void BindClassInstance(LuaBehaviourBase& behaviour);
}  // namespace UIViewDetail
