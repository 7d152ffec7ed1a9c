#include "framework/scripting/LuaBehaviourBase.h"

#include "engine/core/Transform.h"
#include "engine/lua/Identifier.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/Value.h"
#include "engine/widgets/WidgetAnchor.h"
#include "framework/core/UnitBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/PoolSpawBase.h"
#include "framework/scripting/UILuaBehaviourModule.h"
#include "framework/scripting/ViewBase.h"

std::list<LuaBehaviourBase*> LuaBehaviourBase::list;

LuaBehaviourBase::LuaBehaviourBase() = default;

// A component torn down without its destroy handler (its object never woke, or the engine went away)
// must not stay listed as a dangling pointer.
LuaBehaviourBase::~LuaBehaviourBase() { RemoveFromList(); }

void LuaBehaviourBase::Dispose() {
  if (disposed) return;
  disposed = true;
  luaStart = luaDelegate();
  luaUpdate = luaDelegate();
  luaOnDestroy = luaDelegate();
  luaFixedUpdate = luaDelegate();
  luaLateUpdate = luaDelegate();
  luaOnEnable = luaDelegate();
  luaOnDisable = luaDelegate();
  luaOnUpdateAnchors = luaDelegate();
  table = engine::lua::Table();
  m_pushedObject = engine::lua::Value();
  WantFramePasses();
}

void LuaBehaviourBase::WantFramePasses() {
  SetFrameCallbackWanted(engine::FrameCallback::FixedUpdate, static_cast<bool>(luaFixedUpdate));
  SetFrameCallbackWanted(engine::FrameCallback::Update, static_cast<bool>(luaUpdate));
  SetFrameCallbackWanted(engine::FrameCallback::LateUpdate, static_cast<bool>(luaLateUpdate));
}

void LuaBehaviourBase::UpdateAnchors() { CallScript(luaOnUpdateAnchors); }

void LuaBehaviourBase::DisposeAll() {
  // No script runs from Dispose, so nothing can join or leave the list while it is walked.
  for (LuaBehaviourBase* behaviour : list)
    if (!behaviour->disposed) behaviour->Dispose();
}

void LuaBehaviourBase::SetLuaModuleName() {
  if (luaScriptName.empty()) luaScriptName = gameObject()->name();
}

void LuaBehaviourBase::SetLuaModule() {
  if (!table.IsNil()) return;
  const std::vector<engine::lua::Value> results = LuaManager::Instance().DoFile(luaScriptName, luaScriptName);
  if (!results.empty() && results.front().Is<engine::lua::Table>()) table = results.front().As<engine::lua::Table>();
}

void LuaBehaviourBase::SetLuaClassModule() {
  if (!table.IsNil()) return;
  // A class module is named as the class it returns, so a name from content that is no plain Lua name
  // (a dotted path, a stray space) is a mistake: it is refused before any script runs.
  if (!engine::lua::IsPlainIdentifier(luaScriptName))
    throw engine::lua::LuaError("'" + luaScriptName + "' is no plain Lua name, so it cannot be bound as a class");
  const engine::lua::Table module = LuaManager::Instance().GetLuaModule(luaScriptName);
  if (module.IsNil()) throw engine::lua::LuaError("module '" + luaScriptName + "' gave no table, so it has no new()");
  const auto create = module.GetFunction<engine::lua::Value()>(std::string("new"));
  const engine::lua::Value instance = create();
  if (instance.Is<engine::lua::Table>()) table = instance.As<engine::lua::Table>();
}

void LuaBehaviourBase::Awake() {
  if (!m_listed) {
    m_listEntry = list.insert(list.end(), this);
    m_listed = true;
  }
  SetLuaModuleName();
  SetLuaModule();
  if (table.IsNil())
    throw engine::lua::LuaError("LuaBehaviourBase: module '" + luaScriptName + "' gave no table for '" +
                                gameObject()->name() + "'");
  table.Set("gameObject", gameObject());
  table.Set("transform", transform());
  const luaDelegate awake = table.GetFunction<LuaDelegateSignature>(std::string("Awake"));
  luaStart = table.GetFunction<LuaDelegateSignature>(std::string("Start"));
  luaUpdate = table.GetFunction<LuaDelegateSignature>(std::string("Update"));
  luaOnDestroy = table.GetFunction<LuaDelegateSignature>(std::string("OnDestroy"));
  luaFixedUpdate = table.GetFunction<LuaDelegateSignature>(std::string("FixedUpdate"));
  luaOnEnable = table.GetFunction<LuaDelegateSignature>(std::string("OnEnable"));
  luaOnDisable = table.GetFunction<LuaDelegateSignature>(std::string("OnDisable"));
  luaLateUpdate = table.GetFunction<LuaDelegateSignature>(std::string("LateUpdate"));
  luaOnUpdateAnchors = table.GetFunction<LuaDelegateSignature>(std::string("OnUpdateAnchors"));
  WantFramePasses();
  CallScript(awake);
}

void LuaBehaviourBase::OnEnable() {
  // A window shown again must be laid out again: its anchors may have been switched off while hidden.
  for (engine::WidgetAnchor* anchor : gameObject()->GetComponentsInChildren<engine::WidgetAnchor>(true))
    anchor->SetEnabled(true);
  CallScript(luaOnEnable);
}

void LuaBehaviourBase::OnDisable() { CallScript(luaOnDisable); }
void LuaBehaviourBase::Start() { CallScript(luaStart); }
void LuaBehaviourBase::Update() { CallScript(luaUpdate); }
void LuaBehaviourBase::FixedUpdate() { CallScript(luaFixedUpdate); }
void LuaBehaviourBase::LateUpdate() { CallScript(luaLateUpdate); }

void LuaBehaviourBase::OnDestroy() {
  LoaderBehaviour::OnDestroy();
  // A failing script OnDestroy must not leave a table behind that would outlive the environment, nor
  // a listed pointer to a component that is going away.
  struct Finish {
    LuaBehaviourBase* self;
    ~Finish() {
      if (!self->disposed) self->Dispose();
      self->RemoveFromList();
    }
  } finish{this};
  CallScript(luaOnDestroy);
}

void LuaBehaviourBase::RemoveFromList() {
  if (!m_listed) return;
  list.erase(m_listEntry);
  m_listed = false;
}

void RegisterLuaBehaviourComponents() {
  GameCommon::GameUnitCreater::RegisterGameType<LuaBehaviourBase>().Field("luaScriptName",
                                                                          &LuaBehaviourBase::luaScriptName);
  GameCommon::GameUnitCreater::RegisterGameType<PoolSpawBase>().Field("luaScriptName", &PoolSpawBase::luaScriptName);
  GameCommon::GameUnitCreater::RegisterGameType<UILuaBehaviourModule>().Field("luaScriptName",
                                                                              &UILuaBehaviourModule::luaScriptName);
  GameCommon::GameUnitCreater::RegisterGameType<ViewBase>().Field("luaScriptName", &ViewBase::luaScriptName);
}
