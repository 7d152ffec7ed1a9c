// The UI as the scripts reach it: the manager's registry and layers, windows a script makes and loads,
// the views' window moments, the layering constants and the render-queue keepers. Every chunk leaves
// the Lua stack as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/entry/Exports.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

using uitest::Names;

// The code field is a Lua chunk and expected is the exact text it must return, so chunks join
// several facts into one string. The what field only labels a failure.
struct Case {
  const char* what;
  const char* code;
  const char* expected;
};

// Windows UIA and UIB (normal), UIMain (bottom), UILoading (top), each a root panel and a view bound to
// the recording module.
class UIScriptsTest : public uitest::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // All four templates are built with the same 0 and "window", so nothing but the name can put
    // UIMain in the bottom layer and UILoading in the top one.
    for (const char* name : {"UIA", "UIB", "UIMain", "UILoading"})
      AddWindow(name, uitest::WindowTemplate(name, 0, "window"));
    // This comes after the loop so that the templates are already there to be packed.
    PackAndStart();
  }

  static std::string Run(const std::string& code) { return test::RunSnippet(Env(), code); }
};

TEST_F(UIScriptsTest, ScriptsReadTheRegistryTheLayersAndTheWindowsLastTold) {
  // The order of opening matters to the cases below: it gives the stack "UIA UIB" and decides
  // which windows were last told they are visible or covered. It is an ASSERT because no case
  // means anything if a window fails to open.
  ASSERT_EQ(Run("local m = UIManager.Instance "
                "for _, name in ipairs({ 'UIA', 'UIB', 'UIMain', 'UILoading' }) do m:OpenUI(name) end"),
            "<none>");
  // The cases run in order against one manager, so each must leave it as found. The handler case
  // keeps f in a local to remove the same function it added, taking the list from 1 back to 0. In
  // the last case the assignment must raise; had it succeeded, the count would read 0 instead of
  // 2.
  const Case cases[] = {
      {"the normal stack, bottom to top",
       "local names = {} for i, w in ipairs(UIManager.Instance.openUIList) do names[i] = w.name end "
       "return table.concat(names, ' ')",
       "UIA UIB"},
      {"the bottom and top layers",
       "local m = UIManager.Instance return #m.bottomUIList .. ' ' .. m.bottomUIList[1].name .. ' ' .. "
       "#m.topUIList .. ' ' .. m.topUIList[1].name",
       "1 UIMain 1 UILoading"},
      {"the registry by name",
       "local n = 0 for name, w in pairs(UIManager.Instance._uiDictionary) do n = n + 1 end "
       "return n .. ' ' .. UIManager.Instance._uiDictionary.UIB:GetStartingRenderQueue()",
       "4 3200"},
      {"the fixed layer tables",
       "local m = UIManager.Instance return m.bottomUINameDict.UIOpenBoxRewardPanel .. ' ' .. "
       "m.topUINameDict.UIGuidePanel .. ' ' .. tostring(m.topUINameDict.UIA)",
       "4 6 nil"},
      // UIMain told UIB it was covered; UILoading, opened last, is the one told visible.
      {"the windows last told", "local m = UIManager.Instance return m.visibleUI.name .. ' ' .. m.invisibleUI.name",
       "UILoading UIB"},
      {"the fields that Init fills are the properties",
       "local m = UIManager.Instance "
       "return tostring(m.uiroot == m.UiRoot and m.uiCamera == m.UiCamera and m.uiParent == m.UIParent "
       "and m.uiParent.gameObject.name == 'Camera')",
       "true"},
      {"screen handlers added and removed by a script",
       "local m = UIManager.Instance local f = function() end m:AddChangeScreenSizeEvent(f) "
       "local listed = #m.ChangeScreenDelegate .. ' ' .. tostring(m.ChangeScreenDelegate[1] == f) "
       "m:RemoveChangeScreenSizeEvent(f) return listed .. ' ' .. #m.ChangeScreenDelegate",
       "1 true 0"},
      {"the lists are the manager's alone",
       "local ok = pcall(function() UIManager.Instance.openUIList = {} end) "
       "return tostring(ok) .. ' ' .. #UIManager.Instance.openUIList",
       "false 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.what;
}

TEST_F(UIScriptsTest, AWindowAScriptMakesLoadsAndIsLaidOutButTheManagerDoesNotListIt) {
  // The window starts at 3000, and ChangeDepth moves it to 3300 with its z at -600. Its highest
  // queue is then 3300 + 100 - 1 = 3399, a band as wide as UIDefine.MAXRENDERQUEUE. AddOpenUI does
  // not take in a window the manager did not open, so the list stays at 0 and GetUI gives nil.
  EXPECT_EQ(Run("local w = UIBase('UIB', UIManager.Instance.UIParent, true) "
                "local before = w.startingRenderQueue "
                "w:Show() "
                "w:ChangeDepth(10, 3300, -600) "
                "UIManager.Instance:AddOpenUI(w) "
                "return string.format('%d %d %d %s %s %g %d %s', before, w.startingRenderQueue, "
                "w:GetMaxRenderQueue(), tostring(w.NeedClose), tostring(w:GetActiveState()), "
                "w.uiObject.transform.localPosition.z, #UIManager.Instance.openUIList, "
                "tostring(UIManager.Instance:GetUI('UIB')))"),
            "3000 3300 3399 true true -600 0 nil");
  // Show loads the window by itself, since the chunk never asks for a load. The whole list is
  // compared, so ChangeDepth and AddOpenUI must not trigger a further moment.
  EXPECT_EQ(Calls(), (Names{"UIB.OnLoad", "UIB.OnShow"}));
  // The refusal is logged, not raised: a Lua error would have stopped the chunk before it returned
  // its values.
  EXPECT_EQ(ErrorCount("it was not opened"), 1u);
}

TEST_F(UIScriptsTest, LoadSuccessBindsTheObjectAScriptGivesAndRefusesNone) {
  // The second case wraps the call in pcall to turn the raised error into text. The final true
  // passed to string.find makes it a literal search, not a pattern match.
  const Case cases[] = {
      {"an object without a view gets one",
       "local go = GameObject.Create('Extra') local w = UIBase('Extra', nil, false) w:LoadSuccess(go) "
       "return tostring(w.uiObject == go) .. ' ' .. tostring(w.viewBase == go:GetComponent('UIViewBase')) .. ' ' .. "
       "tostring(w:GetActiveState())",
       "true true true"},
      {"no object is an error naming the window",
       "local ok, e = pcall(function() UIBase('Extra', nil, false):LoadSuccess(nil) end) "
       "return tostring(ok) .. ' ' .. tostring(string.find(e, 'Extra was given no scene object', 1, true) ~= nil)",
       "false true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.what;
}

TEST_F(UIScriptsTest, AViewsWindowMomentsAreScriptFunctionsAScriptCanReplace) {
  Run("UIManager.Instance:OpenUI('UIA')");
  // The replacement goes in after the first opening, when the view already has its functions
  // bound. It appends to the global calls table, which is where Calls() finds it.
  EXPECT_EQ(Run("local view = UIManager.Instance:GetUI('UIA').viewBase "
                "local bound = tostring(view.ViewOnLoad ~= nil and view.ViewOnClose ~= nil) "
                "view.ViewOnShow = function(t, go) calls[#calls + 1] = 'script shows ' .. go.name end "
                "return bound"),
            "true");
  // Drops what the first opening recorded, so the list below holds the second opening alone.
  ClearCalls();
  Run("UIManager.Instance:OpenUI('UIA')");
  // A single entry shows two things: opening a window that is already open does not load it again,
  // and the script's function runs in place of the bound one, not beside it.
  EXPECT_EQ(Calls(), (Names{"script shows UIA"}));
}

TEST_F(UIScriptsTest, TheLayeringNumbersAreConstantsToTheScripts) {
  EXPECT_EQ(Run("return UIDefine.MAXRENDERQUEUE .. ' ' .. UIDefine.BASERENDERQUEUE .. ' ' .. UIDefine.UIDISTANCE"),
            "100 3000 300");
  // The value is read again after the failed write, to show that the error also left 3000
  // untouched.
  EXPECT_EQ(Run("local ok = pcall(function() UIDefine.BASERENDERQUEUE = 1 end) "
                "return tostring(ok) .. ' ' .. UIDefine.BASERENDERQUEUE"),
            "false 3000");
}

TEST_F(UIScriptsTest, DestroyForgetsTheManagerAndTheNextOneStartsAfreshOnceInitialised) {
  Run("UIManager.Instance:OpenUI('UIA')");
  // Reading Instance after Destroy makes a new manager, but it has no UiRoot until Init runs. The
  // old one, still held by the local, goes on answering for UIA. The tostring calls are needed
  // because joining nil to a string raises an error in Lua.
  EXPECT_EQ(Run("local old = UIManager.Instance old:Destroy() "
                "local fresh = UIManager.Instance "
                "local before = tostring(fresh.UiRoot) .. ' ' .. tostring(fresh:GetUI('UIA')) "
                "fresh:Init() "
                "return before .. ' ' .. tostring(fresh.UiRoot ~= nil) .. ' ' .. old:GetUI('UIA').name"),
            "nil nil true UIA");
}

// The keepers as the scripts reach them on objects made by the host.
class UIKeepersScriptTest : public test::ExportsFixture<> {};

TEST_F(UIKeepersScriptTest, ScriptsGiveAPanelKeeperItsPanelAndReadWhatAnEffectKeeperFound) {
  engine::GameObject* root = engine::GameObject::Create("Panel");
  auto* panel = root->AddComponent<engine::WidgetPanel>();
  panel->SetRenderQueue(engine::WidgetPanel::RenderQueue::StartAt);
  panel->SetStartingRenderQueue(3120);
  auto* widget = engine::GameObject::Create("Widget", root->transform())->AddComponent<engine::Widget>();
  engine::GameObject* effect = engine::GameObject::Create("Effect", widget->transform());
  effect->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
      {std::make_shared<engine::Material>("A", "Standard"), std::make_shared<engine::Material>("B", "Standard")});
  // The keeper is added last, when the renderer, its two materials and the panel above are all in
  // place for it to find.
  env().Set("effect", effect->AddComponent<UIEffectRenderQueue>());
  // Never active, so it took no panel of its own.
  engine::GameObject* asleep = engine::GameObject::Create("Asleep", nullptr, false);
  env().Set("keeper", asleep->AddComponent<UIPanelDepth>());
  // The panel sits beside the keeper, yet the keeper holds none until the script assigns this one.
  env().Set("sub", asleep->AddComponent<engine::WidgetPanel>());
  // Frames run before the effect keeper's results are read, giving its work time to happen.
  player().RunFrame(0.02f);
  player().RunFrame(0.02f);

  // One renderer is found although it carries two materials. Lua counts from 1, so materials[2] is
  // "B", at 3120, while old is 3119, one below the panel's start.
  EXPECT_EQ(
      Run("return effect.old .. ' ' .. #effect.m_renderers .. ' ' .. effect.m_renderers[1].materials[2].renderQueue"),
      "3119 1 3120");
  // m_panel is read before it is assigned, to catch the empty state. SetDepth(3100) then leaves
  // the panel starting at 3110, ten above the number passed.
  EXPECT_EQ(Run("local none = tostring(keeper.m_panel) keeper.m_panel = sub keeper:SetDepth(3100) "
                "return none .. ' ' .. sub.startingRenderQueue"),
            "nil 3110");
}

}  // namespace
