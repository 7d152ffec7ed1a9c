/*
 * Turns JSON templates and Lua text into packed content and starts the UI and script managers on
 * it. AddWindow and AddModule only write files and bundle entries; PackAndStart then packs them,
 * so a window or module added later is absent from the pack. The `window` module appends to the
 * global Lua table `calls`, which tests read back with Calls and empty with ClearCalls.
 */
#include "UITestSupport.h"

#include "engine/builtin/EngineContent.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIManager.h"
#include "support/UIScene.h"

namespace uitest {

namespace {

// Every window function logs "<object name>.<function>"; the window moments must come with the view's
// object, the visibility notifications with nil.
constexpr const char* kWindowModule = R"(
  local t = {}
  local function log(self, what) calls[#calls + 1] = self.gameObject.name .. '.' .. what end
  for _, n in ipairs({ 'OnLoad', 'OnShow', 'OnClose' }) do
    t[n] = function(self, go)
      if rawequal(go, self.gameObject) then log(self, n) else log(self, 'bad ' .. n) end
    end
  end
  for _, n in ipairs({ 'OnVisible', 'OnInVisible' }) do
    t[n] = function(self, go)
      if go == nil then log(self, n) else log(self, 'bad ' .. n) end
    end
  end
  function t.OnDestroy(self) log(self, 'OnDestroy') end
  return t)";

}  // namespace

std::string WindowTemplate(const std::string& name, int rootDepth, const std::string& module,
                           const nlohmann::json& viewFields, const nlohmann::json& children, bool withPanel) {
  nlohmann::json view = viewFields;
  // An empty module leaves any luaScriptName given in viewFields as it is; a non-empty one
  // replaces it.
  if (!module.empty()) view["luaScriptName"] = module;
  nlohmann::json components = nlohmann::json::array();
  if (withPanel) components.push_back({{"type", "WidgetPanel"}, {"fields", {{"depth", rootDepth}}}});
  components.push_back({{"type", "UIViewBase"}, {"fields", view}});
  return nlohmann::json{{"name", name}, {"components", components}, {"children", children}}.dump();
}

void UIFixture::SetUp() {
  PlayerFixture::SetUp();
  engine::RegisterEngineComponents();
  AddModule("window", kWindowModule);
}

void UIFixture::AddWindow(const std::string& name, const std::string& templateJson) {
  std::string lower = name;
  // tolower is undefined for a negative char, hence the cast. "ShopWindow" gives the bundle
  // ui/shopwindow with the main asset ui/shopwindow/shopwindow.prefab.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string bundle = "ui/" + lower;
  m_source.Write(bundle + "/" + lower + ".prefab", templateJson);
  m_bundles[bundle] = {{"files", {bundle + "/**"}}, {"mainAsset", bundle + "/" + lower + ".prefab"}};
}

void UIFixture::AddModule(const std::string& name, const std::string& code) {
  m_source.Write("lua/parent/" + name + ".lua", code);
}

void UIFixture::PackAndStart() {
  m_source.Describe({{"bundles", m_bundles}, {"lua", "lua"}});
  m_source.PackInto(dataPath());
  AssetBundleManager::Instance().Init(false);
  LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  test::MakeUIScene();
  UIManager::Instance().Init();
  LuaManager::Instance().Init();
  // Env dereferences the manager's luaEnv, so this follows LuaManager's Init; the recorder can
  // only append once the table exists.
  Env().DoString("calls = {}");
}

engine::lua::LuaEnv& UIFixture::Env() { return *LuaManager::Instance().luaEnv; }

Names UIFixture::Calls() {
  Names calls;
  const engine::lua::Table table = Env().Get<engine::lua::Table>("calls");
  // Lua sequences start at 1; the vector keeps the order in which the functions ran.
  for (size_t i = 1; i <= table.Length(); ++i) calls.push_back(table.Get<std::string>(static_cast<int>(i)));
  return calls;
}

// A fresh table works because `log` looks up the global `calls` at each use.
void UIFixture::ClearCalls() { Env().DoString("calls = {}"); }

}  // namespace uitest
