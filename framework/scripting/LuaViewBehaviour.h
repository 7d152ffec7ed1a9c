// The script-bound behaviour of objects that something above them loads, shows and closes: a window's
// view, a pooled script object. Besides the base's callbacks it forwards those three moments to the
// module's "OnLoad", "OnShow" and "OnClose", read once at the creation handling, after the base's, and
// dropped at the destroy handling, even when the script's OnDestroy throws. Dispose leaves them: they
// are not among the base's eight. Main thread only.
#pragma once

#include "framework/scripting/LuaBehaviourBase.h"

class LuaViewBehaviour : public LuaBehaviourBase {
  ENGINE_COMPONENT(LuaViewBehaviour)

 public:
  // Each calls its module function, when there is one, with (table, the object).
  virtual void OnLoad();
  virtual void OnShow();
  virtual void OnClose();

  luaDelegate ViewOnLoad;
  luaDelegate ViewOnShow;
  luaDelegate ViewOnClose;

 protected:
  // What a disposed behaviour does with the three moments: a pooled object refuses them, since after
  // the shutdown no script function may run; a view forwards them still.
  enum class OnceDisposed { Refuse, Forward };
  explicit LuaViewBehaviour(OnceDisposed onceDisposed);

  void Awake() override;
  void OnDestroy() override;

 private:
  void CallHook(const luaDelegate& hook);

  OnceDisposed m_onceDisposed;
};
