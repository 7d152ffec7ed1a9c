#include "framework/ui/UIViewBase.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/lua/LuaError.h"
#include "engine/lua/Value.h"
#include "framework/scripting/LuaManager.h"

namespace {

bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

namespace UIViewDetail {

void BindClassInstance(LuaBehaviourBase& behaviour) {
  if (!behaviour.table.IsNil()) return;
  const std::string& name = behaviour.luaScriptName;
  // The name is spliced into Lua text, so a name from content could otherwise run code of its own.
  if (!IsPlainIdentifier(name))
    throw engine::lua::LuaError("'" + name + "' is no plain Lua name, so it cannot be bound as a class");
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  if (!env) throw engine::lua::LuaError("no Lua environment to bind '" + name + "' in");
  const std::string code = "local " + name + " = require '" + name + "' return " + name + ".new()";
  const std::vector<engine::lua::Value> results = env->DoString(code, "chunk");
  if (!results.empty() && results.front().Is<engine::lua::Table>())
    behaviour.table = results.front().As<engine::lua::Table>();
}

}  // namespace UIViewDetail

UIViewBase::UIViewBase() = default;
UIViewBase::~UIViewBase() = default;

void UIViewBase::SetLuaModule() {
  if (!table.IsNil()) return;
  if (useLuaClass)
    UIViewDetail::BindClassInstance(*this);
  else
    LuaBehaviourBase::SetLuaModule();
}

void UIViewBase::Awake() {
  LuaBehaviourBase::Awake();
  ViewOnLoad = table.GetFunction<LuaDelegateSignature>(std::string("OnLoad"));
  ViewOnShow = table.GetFunction<LuaDelegateSignature>(std::string("OnShow"));
  ViewOnClose = table.GetFunction<LuaDelegateSignature>(std::string("OnClose"));
}

void UIViewBase::OnDestroy() {
  struct Finish {
    UIViewBase* self;
    ~Finish() {
      self->ViewOnLoad = luaDelegate();
      self->ViewOnShow = luaDelegate();
      self->ViewOnClose = luaDelegate();
    }
  } finish{this};
  LuaBehaviourBase::OnDestroy();
}

void UIViewBase::OnLoad() { CallScript(ViewOnLoad); }
void UIViewBase::OnShow() { CallScript(ViewOnShow); }
void UIViewBase::OnClose() { CallScript(ViewOnClose); }

void UIViewBehaviour::SetLuaModule() { UIViewDetail::BindClassInstance(*this); }
