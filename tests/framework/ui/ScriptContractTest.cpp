// The script contract of the UI's exports: the window manager, the windows and their views, the
// render-queue keepers, the game's extensions of the widget toolkit and the toolkit's cameras and
// textures, each member in the shape the scripts use it in, checked against the registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;
// Short names keep each row of the table on one line. A plain method is called on an object with a
// colon, as in UIManager.Instance:CloseTopUI(), whereas a static one is called on the class itself
// with a dot.
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kStatic = MemberKind::StaticMethod;
// Read and write kinds are kept apart because the scripts assign to some members and only read
// others. A row marked writable states that scripts set the value, so its binding needs a setter
// as well as a getter.
constexpr MemberKind kRead = MemberKind::ReadOnlyProperty;
constexpr MemberKind kWrite = MemberKind::WritableProperty;
// Static properties live on the class and need no object: scripts reach the manager through
// UIManager.Instance before they hold any window, and set UIBase.uiDir for all windows at once.
constexpr MemberKind kStaticRead = MemberKind::ReadOnlyStaticProperty;
constexpr MemberKind kStaticWrite = MemberKind::WritableStaticProperty;

// Each row gives the class as Lua names it, the member, and the kind of access. Lua names are
// case-sensitive, so UiCamera and uiCamera, or UiRoot and uiroot, are separate members that each
// need a row and a binding. A member that two classes offer is likewise listed for each of them,
// as with the width of Texture and of RenderTexture. The rows are grouped by class for the reader.
// When a script starts to use another member, or uses one in a new way, add or change its row
// along with the registration, or the table no longer describes what scripts depend on.
constexpr test::ScriptMember kUIContract[] = {
    {"UIDefine", "MAXRENDERQUEUE", kStaticRead},
    {"UIDefine", "BASERENDERQUEUE", kStaticRead},
    {"UIDefine", "UIDISTANCE", kStaticRead},

    {"UIManager", "Instance", kStaticRead},
    {"UIManager", "Init", kMethod},
    {"UIManager", "Destroy", kMethod},
    {"UIManager", "OpenUI", kMethod},
    {"UIManager", "GetUI", kMethod},
    {"UIManager", "GetPreviousUI", kMethod},
    {"UIManager", "CloseUI", kMethod},
    {"UIManager", "CloseTopUI", kMethod},
    {"UIManager", "CloseAllUI", kMethod},
    {"UIManager", "CloseAllUINoContainUI", kMethod},
    {"UIManager", "DestroyUI", kMethod},
    {"UIManager", "DelUI", kMethod},
    {"UIManager", "DelAllUI", kMethod},
    {"UIManager", "DelAllUnusedUI", kMethod},
    {"UIManager", "AddOpenUI", kMethod},
    {"UIManager", "RemoveOpenUI", kMethod},
    {"UIManager", "RefreshDepth", kMethod},
    {"UIManager", "AddChangeScreenSizeEvent", kMethod},
    {"UIManager", "RemoveChangeScreenSizeEvent", kMethod},
    {"UIManager", "RealWidth", kRead},
    {"UIManager", "UiRoot", kRead},
    {"UIManager", "UiCamera", kRead},
    {"UIManager", "UIParent", kRead},
    {"UIManager", "_uiDictionary", kRead},
    {"UIManager", "openUIList", kRead},
    {"UIManager", "bottomUIList", kRead},
    {"UIManager", "topUIList", kRead},
    {"UIManager", "bottomUINameDict", kRead},
    {"UIManager", "topUINameDict", kRead},
    {"UIManager", "uiParent", kRead},
    {"UIManager", "uiroot", kRead},
    {"UIManager", "uiCamera", kRead},
    {"UIManager", "visibleUI", kRead},
    {"UIManager", "invisibleUI", kRead},
    {"UIManager", "ChangeScreenDelegate", kRead},

    {"UIBase", "New", MemberKind::Constructor},
    {"UIBase", "uiDir", kStaticWrite},
    {"UIBase", "specialUiDir", kStaticWrite},
    {"UIBase", "uiObject", kRead},
    {"UIBase", "name", kRead},
    {"UIBase", "uiParent", kRead},
    {"UIBase", "viewBase", kRead},
    {"UIBase", "NeedClose", kWrite},
    {"UIBase", "startingRenderQueue", kRead},
    {"UIBase", "zdepth", kRead},
    {"UIBase", "renderdepth", kRead},
    {"UIBase", "renderQ", kRead},
    {"UIBase", "manageDepth", kRead},
    {"UIBase", "ChildrenView", kRead},
    {"UIBase", "LuaModule", kRead},
    {"UIBase", "Close", kMethod},
    {"UIBase", "Show", kMethod},
    {"UIBase", "Destroy", kMethod},
    {"UIBase", "SetActive", kMethod},
    {"UIBase", "LoadSuccess", kMethod},
    {"UIBase", "GetActiveState", kMethod},
    {"UIBase", "GetMaxDepth", kMethod},
    {"UIBase", "GetStartingRenderQueue", kMethod},
    {"UIBase", "GetMaxRenderQueue", kMethod},
    {"UIBase", "ChangeDepth", kMethod},

    {"UIViewBase", "ViewOnLoad", kWrite},
    {"UIViewBase", "ViewOnShow", kWrite},
    {"UIViewBase", "ViewOnClose", kWrite},
    {"UIViewBase", "useLuaClass", kWrite},
    {"UIViewBase", "renderQ", kWrite},
    {"UIViewBase", "zdepth", kWrite},
    {"UIViewBase", "renderdepth", kWrite},
    {"UIViewBase", "manageDepth", kWrite},
    {"UIViewBase", "childrenView", kWrite},
    {"UIViewBase", "OnLoad", kMethod},
    {"UIViewBase", "OnShow", kMethod},
    {"UIViewBase", "OnClose", kMethod},
    {"UIViewBase", "SetLuaModuleName", kMethod},
    {"UIViewBase", "SetLuaModule", kMethod},
    {"UIViewBehaviour", "SetLuaModuleName", kMethod},
    {"UIViewBehaviour", "SetLuaModule", kMethod},
    {"SystemButtons", "SystemID", kRead},

    {"UIPanelDepth", "AddDepth", kWrite},
    {"UIPanelDepth", "m_panel", kWrite},
    {"UIPanelDepth", "SetDepth", kMethod},
    {"UIModelRenderQueue", "parentWidget", kWrite},
    {"UIModelRenderQueue", "materialShared", kWrite},
    {"UIModelRenderQueue", "renderQueue", kWrite},
    {"UIModelRenderQueue", "Set", kMethod},
    {"UIModelRenderQueue", "GetRenderQueue", kMethod},
    {"UIModelRenderQueue", "SetWidget", kMethod},
    {"UIEffectRenderQueue", "AddRenderQueue", kWrite},
    {"UIEffectRenderQueue", "m_Widget", kWrite},
    {"UIEffectRenderQueue", "m_renderers", kRead},
    {"UIEffectRenderQueue", "old", kRead},
    {"UIEffectRenderQueue", "add", kMethod},

    {"WidgetEventListener", "onClick", kWrite},
    {"WidgetEventListener", "onPreClick", kWrite},
    {"WidgetEventListener", "PlayButtonSound", kStaticWrite},
    {"WidgetEventListener", "soundManagerTable", kStaticWrite},
    {"WidgetEventListener", "ClickCallBack", kStaticWrite},
    {"WidgetEventListener", "uiDataManagerTable", kStaticWrite},
    {"WidgetEventListener", "SetLuaSound", kStatic},
    {"WidgetEventListener", "SetClickCallBack", kStatic},
    {"WidgetLabel", "text", kWrite},
    {"WidgetLabel", "mIgnoreBBCode", kWrite},
    {"WidgetLabel", "LanguageKeyID", kWrite},
    {"WidgetLabel", "GetUrlAtPosition1", kMethod},
    {"WidgetPanel", "initDepth", kRead},
    {"WidgetBasicSprite", "FillOffset", kWrite},
    {"WidgetTexture", "mainTexture", kWrite},
    {"Texture", "width", kRead},
    {"Texture", "height", kRead},
    {"RenderTexture", "depth", kRead},
    {"RenderTexture", "width", kRead},
    {"Camera", "main", kStaticRead},
    {"Camera", "current", kStaticRead},
    {"Camera", "fieldOfView", kWrite},
    {"Camera", "rect", kWrite},
    {"Camera", "aspect", kRead},
    {"Camera", "targetTexture", kWrite},
    {"WidgetAnchor", "onAnchor", kWrite},
    {"WidgetAnchor", "UpdateAnchors", kMethod},
    {"WidgetAnchor", "UpdateAnchorAfterContainer", kMethod},
    {"WidgetInput", "onUpArrow", kWrite},
    {"WidgetInput", "onDownArrow", kWrite},
    {"WidgetScrollView", "SetDragAmount", kMethod},
    {"WidgetScrollView", "GetShouldMove", kMethod},
    {"WidgetTypewriter", "ResetToBeginning1", kMethod},
};

// Adds nothing to the reset fixture. The derived class exists because the name of a fixture is the
// name of its suite, so these checks are reported and filtered under a name of their own.
class ScriptContractTest : public test::ProcessResetTest {};

// The whole table goes to one check, so a new row is covered as soon as it is written and needs no
// test of its own. The names are plain strings, so the compiler cannot notice a renamed binding;
// this test is where such a change shows up.
TEST_F(ScriptContractTest, TheUIExportsHaveTheirScriptShapes) { test::ExpectScriptContract(kUIContract); }

}  // namespace
