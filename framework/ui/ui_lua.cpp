/*
 * Describes the UI classes to Lua: windows and their views, the window manager, the components
 * that keep depths and render queues, and lists, floating text and small behaviours. RegisterUILua
 * runs one function for each group, and each writes its classes into the LuaEnv it is given;
 * nothing is stored here. Where a member can't be bound directly, a lambda stands between: it
 * unwraps a Ref to a plain pointer, answers a copy of a container, fills in an optional argument,
 * or wraps a Lua function as a C++ callback.
 */
#include "framework/ui/ui_lua.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetFont.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/ui/AuctionPopupLists.h"
#include "framework/ui/FloatingText.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UISmallBehaviours.h"
#include "framework/ui/UITweenExtensions.h"
#include "framework/ui/UIViewBase.h"
#include "framework/ui/WrapGridContent.h"

namespace {

using engine::lua::LuaEnv;

void ExportWindows(LuaEnv& env) {
  // Constants to the scripts: a script that changed one would move every window's render-queue range.
  env.Class<UIDefine>("UIDefine")
      .StaticProperty("MAXRENDERQUEUE", [] { return UIDefine::MAXRENDERQUEUE; })
      .StaticProperty("BASERENDERQUEUE", [] { return UIDefine::BASERENDERQUEUE; })
      .StaticProperty("UIDISTANCE", [] { return UIDefine::UIDISTANCE; });

  // Scripts can construct a window themselves through the shared constructor. NeedClose is given
  // with both a getter and a setter. The starting render queue can be reached as a property and as
  // a method, both through GetStartingRenderQueue, so a change there reaches both spellings.
  env.Class<UIBase>("UIBase")
      .SharedConstructor<std::string, engine::Transform*, bool>()
      .StaticProperty("uiDir", &UIBase::uiDir)
      .StaticProperty("specialUiDir", &UIBase::specialUiDir)
      .Property("name", &UIBase::GetName)
      .Property("uiObject", &UIBase::GetUIObject)
      .Property("uiParent", [](const UIBase& self) { return self.uiParent.Get(); })
      .Property("viewBase", &UIBase::GetViewBase)
      .Property("startingRenderQueue", &UIBase::GetStartingRenderQueue)
      .Property("NeedClose", &UIBase::NeedClose, &UIBase::SetNeedClose)
      .Property("zdepth", &UIBase::zdepth)
      .Property("renderdepth", &UIBase::renderdepth)
      .Property("renderQ", &UIBase::renderQ)
      .Property("manageDepth", &UIBase::manageDepth)
      .Property("ChildrenView", &UIBase::ChildrenView)
      .Property("LuaModule", &UIBase::LuaModule)
      .Method("Close", &UIBase::Close)
      .Method("Show", &UIBase::Show)
      .Method("Destroy", &UIBase::Destroy)
      .Method("SetActive", &UIBase::SetActive)
      .Method("LoadSuccess",
              [](UIBase& self, engine::GameObject* go) {
                // Stops a null object here, before UIBase::LoadSuccess gets it, with a message
                // that names the window whose load went wrong.
                if (!go) throw std::invalid_argument("UIBase.LoadSuccess: " + self.name + " was given no scene object");
                self.LoadSuccess(go);
              })
      .Method("GetActiveState", &UIBase::GetActiveState)
      .Method("GetMaxDepth", &UIBase::GetMaxDepth)
      .Method("GetStartingRenderQueue", &UIBase::GetStartingRenderQueue)
      .Method("GetMaxRenderQueue", &UIBase::GetMaxRenderQueue)
      .Method("ChangeDepth", &UIBase::ChangeDepth);

  // renderQ, zdepth, renderdepth and manageDepth repeat names of UIBase, but each binds the view's
  // own field; nothing here keeps the two in step. Lua tells upper from lower case, so
  // `childrenView` here and `ChildrenView` on UIBase are separate names as well.
  env.Class<UIViewBase, LuaBehaviourBase>("UIViewBase")
      .Property("ViewOnLoad", &UIViewBase::ViewOnLoad)
      .Property("ViewOnShow", &UIViewBase::ViewOnShow)
      .Property("ViewOnClose", &UIViewBase::ViewOnClose)
      .Property("useLuaClass", &UIViewBase::useLuaClass)
      .Property("renderQ", &UIViewBase::renderQ)
      .Property("zdepth", &UIViewBase::zdepth)
      .Property("renderdepth", &UIViewBase::renderdepth)
      .Property("manageDepth", &UIViewBase::manageDepth)
      .Property("childrenView", &UIViewBase::childrenView)
      .Method("OnLoad", &UIViewBase::OnLoad)
      .Method("OnShow", &UIViewBase::OnShow)
      .Method("OnClose", &UIViewBase::OnClose);
  // Adds no members of its own; it is registered so that the scripts know the type and
  // SystemButtons can name it as its base.
  env.Class<UIViewBehaviour, LuaBehaviourBase>("UIViewBehaviour");
  env.Class<SystemButtons, UIViewBehaviour>("SystemButtons").Property("SystemID", &SystemButtons::SystemID);
}

// The scripts reach the manager through its Instance function, not through a stored pointer, so
// they follow a change of instance after Destroy. The container getters have a deduced return type
// and so answer copies: adding to openUIList in a script changes nothing in the manager, which is
// what AddOpenUI and RemoveOpenUI are for. Names that differ only in case are separate properties:
// `uiroot` reads the stored reference, `UiRoot` goes through M::UiRoot.
void ExportManager(LuaEnv& env) {
  using M = UIManager;
  // The registry and the layer lists are read-only to the scripts: the manager alone keeps each window
  // in one list and the lists in their order.
  env.Class<UIManager>("UIManager")
      .Singleton(&M::Instance)
      .Property("_uiDictionary", [](const M& self) { return self._uiDictionary; })
      .Property("openUIList", [](const M& self) { return self.openUIList; })
      .Property("bottomUIList", [](const M& self) { return self.bottomUIList; })
      .Property("topUIList", [](const M& self) { return self.topUIList; })
      .Property("bottomUINameDict", [](const M& self) { return self.bottomUINameDict; })
      .Property("topUINameDict", [](const M& self) { return self.topUINameDict; })
      .Property("uiParent", [](const M& self) { return self.uiParent.Get(); })
      .Property("uiroot", [](const M& self) { return self.uiroot.Get(); })
      .Property("uiCamera", [](const M& self) { return self.uiCamera.Get(); })
      .Property("visibleUI", &M::VisibleUI)
      .Property("invisibleUI", &M::InvisibleUI)
      .Property("ChangeScreenDelegate", [](const M& self) { return self.ChangeScreenDelegate; })
      .Property("RealWidth", &M::RealWidth)
      .Property("UiRoot", &M::UiRoot)
      .Property("UiCamera", &M::UiCamera)
      .Property("UIParent", &M::UIParent)
      .Method("Init", &M::Init)
      // Forgets the instance (the next UIManager.Instance is a new, uninitialised manager); the old
      // object stays in memory, so a script still holding it holds no dangling pointer.
      .Method("Destroy", &M::Destroy)
      .Method("OpenUI", [](M& self, std::string_view ui, engine::Transform* parent,
                           std::optional<bool> bClose) { return self.OpenUI(ui, parent, bClose.value_or(false)); })
      .Method("GetUI", &M::GetUI)
      .Method("GetPreviousUI", &M::GetPreviousUI)
      .Method("CloseUI", &M::CloseUI)
      .Method("CloseTopUI", &M::CloseTopUI)
      .Method("CloseAllUI", &M::CloseAllUI)
      .Method("CloseAllUINoContainUI", &M::CloseAllUINoContainUI)
      .Method("DestroyUI", &M::DestroyUI)
      .Method("DelUI", &M::DelUI)
      .Method("DelAllUI", &M::DelAllUI)
      .Method("DelAllUnusedUI", &M::DelAllUnusedUI)
      .Method("AddOpenUI", &M::AddOpenUI)
      .Method("RemoveOpenUI", &M::RemoveOpenUI)
      .Method("RefreshDepth", &M::RefreshDepth)
      .Method("AddChangeScreenSizeEvent", &M::AddChangeScreenSizeEvent)
      .Method("RemoveChangeScreenSizeEvent", &M::RemoveChangeScreenSizeEvent);
}

// The settings of these components are bound straight to their members, while values that the
// component works out itself go through a getter without a setter. Keep that split when a property
// is added: a script's write to a recomputed value would be lost at the next frame.
void ExportKeepers(LuaEnv& env) {
  env.Class<UIPanelDepth, engine::Behaviour>("UIPanelDepth")
      .Property("AddDepth", &UIPanelDepth::AddDepth)
      .Property("m_panel", &UIPanelDepth::m_panel)
      .Method("SetDepth", &UIPanelDepth::SetDepth);
  env.Class<UIModelRenderQueue, engine::Behaviour>("UIModelRenderQueue")
      .Property("parentWidget", &UIModelRenderQueue::parentWidget)
      .Property("materialShared", &UIModelRenderQueue::materialShared)
      .Property("renderQueue", &UIModelRenderQueue::renderQueue)
      .Method("Set", &UIModelRenderQueue::Set)
      .Method("GetRenderQueue", &UIModelRenderQueue::GetRenderQueue)
      .Method("SetWidget", &UIModelRenderQueue::SetWidget);
  env.Class<UIEffectRenderQueue, engine::Behaviour>("UIEffectRenderQueue")
      .Property("AddRenderQueue", &UIEffectRenderQueue::AddRenderQueue)
      .Property("m_Widget", &UIEffectRenderQueue::m_Widget)
      // Both recomputed every frame: a script reads them.
      .Property("m_renderers", [](const UIEffectRenderQueue& self) { return self.m_renderers; })
      .Property("old", [](const UIEffectRenderQueue& self) { return self.old; })
      .Method("add", &UIEffectRenderQueue::add);
}

// A Lua number is a value, a string is text (even one that reads as a number), anything else its text.
FloatingText::Shown ShownOf(const engine::lua::Value& obj) {
  using engine::lua::ValueType;
  // The Lua type decides, not the content: 12 is passed on as the number 12.0, while "12" stays
  // text. Booleans and nil become the words Lua prints for them. Tables, functions and the
  // remaining types come out as empty text, so a script that wants to show one must convert it
  // first.
  switch (obj.Type()) {
    case ValueType::Number: return obj.As<double>();
    case ValueType::String: return obj.As<std::string>();
    case ValueType::Boolean: return std::string(obj.As<bool>() ? "true" : "false");
    case ValueType::Nil: return std::string("nil");
    default: return std::string();
  }
}

void ExportListsAndText(LuaEnv& env) {
  // Takes the names from the same table that WrapPivotNames gives to the rest of the program, so a
  // pivot added there reaches the scripts without a change here.
  env.Enum<WrapPivot>("WrapPivot").Values(WrapPivotNames());
  using W = WrapGridContent;
  using InitializeScript = engine::lua::Function<void(engine::GameObject*, int, int)>;
  using MovingScript = engine::lua::Function<void()>;
  // The layout fields are plain members, so writing rowNum, rowSize or wrapPivot moves nothing and
  // leaves InitXPos at its old value. UpdateRowNum and UpdateRowSize also refresh InitXPos; after
  // a change of wrapPivot a script has to call UpdateInitXPos itself. The items then move at the
  // next sort or ResetChildPositions.
  env.Class<W, engine::Behaviour>("WrapGridContent")
      .Property("rowNum", &W::rowNum)
      .Property("rowSize", &W::rowSize)
      .Property("wrapPivot", &W::wrapPivot)
      .Property("offsetXNum", &W::offsetXNum)
      .Property("itemSize", &W::itemSize)
      .Property("cullContent", &W::cullContent)
      .Property("minIndex", &W::minIndex)
      .Property("maxIndex", &W::maxIndex)
      .Property("hideInactive", &W::hideInactive)
      .Property("enableOnMove", &W::enableOnMove)
      .Property("InitXPos", &W::InitXPos)
      .Property("mFirstTime", &W::mFirstTime)
      .Property("mHorizontal", &W::mHorizontal)
      .Property("mIndexDic", [](const W& self) { return self.mIndexDic; })
      // Write-only in effect: a function replaces the callback, nil clears it; reading gives nil.
      .Property(
          "onInitializeItem", [](const W&) { return InitializeScript(); },
          [](W& self, InitializeScript script) {
            // A nil script must clear the std::function instead of being wrapped: UpdateItem only
            // checks whether the callback is set, so a wrapped nil would pass that check and then
            // be called. Set this before the list is laid out, since the layout reports its items
            // once and a callback set later misses those reports.
            if (!script)
              self.onInitializeItem = nullptr;
            else
              self.onInitializeItem = [script](engine::GameObject* item, int wrapIndex, int realIndex) {
                // The real index is handed on with its sign; a script for a vertical list takes
                // the absolute value to get its data index.
                script(item, wrapIndex, realIndex);
              };
          })
      .Property(
          "onClipMoving", [](const W&) { return MovingScript(); },
          [](W& self, MovingScript script) {
            // Cleared for the same reason: OnMove calls whatever is set.
            if (!script)
              self.onClipMoving = nullptr;
            else
              self.onClipMoving = [script] { script(); };
          })
      .Method("CacheScrollView", &W::CacheScrollView)
      .Method("SortBasedOnScrollMovement", &W::SortBasedOnScrollMovement)
      .Method("SortAlphabetically", &W::SortAlphabetically)
      .Method("ResetChildPositions", &W::ResetChildPositions)
      .Method("WrapContent", &W::WrapContent)
      .Method("OnMove", &W::OnMove)
      .Method("UpdateItem", &W::UpdateItem)
      .Method("GetIndexByRealIndex", &W::GetIndexByRealIndex)
      .Method("CenterItem", &W::CenterItem)
      .Method("UpdateRowNum", &W::UpdateRowNum)
      .Method("UpdateRowSize", &W::UpdateRowSize)
      .Method("UpdateOffsetXNum", &W::UpdateOffsetXNum)
      .Method("UpdateInitXPos", &W::UpdateInitXPos)
      .Method("SetEnableOnMove", &W::SetEnableOnMove);
  // Takes its members from WrapGridContent. A script that uses it has to start the list itself:
  // set onInitializeItem, then call SortBasedOnScrollMovement or SortAlphabetically, which collect
  // the children and lay them out.
  env.Class<UINewWrapContent, W>("UINewWrapContent");

  env.Enum<ShowHUDType>("ShowHUDType").Values(ShowHUDTypeNames());
  using F = FloatingText;
  // `_Add` and `Add` both convert the shown value with ShownOf and pass 0 for a font size the
  // script leaves out. They differ in the rest: `_Add` takes a colour and a ShowHUDType, `Add` a
  // font and the position as a plain number.
  env.Class<F, engine::Behaviour>("FloatingText")
      .Property("labDeep", &F::labDeep)
      .Property("IsNumber", &F::IsNumber)
      .Property("counter", &F::counter)
      .Property("font", &F::font)
      .Property("isVisible", &F::isVisible)
      .Method("Init", &F::Init)
      .Method("_Add",
              [](F& self, engine::lua::Value obj, engine::Color color, float stay, ShowHUDType showPos,
                 std::optional<int> fontsize) { self._Add(ShownOf(obj), color, stay, showPos, fontsize.value_or(0)); })
      .Method("Add",
              [](F& self, engine::lua::Value obj, std::shared_ptr<engine::WidgetFont> font, float stay, int showPos,
                 std::optional<int> fontsize) {
                // The font arrives as a shared pointer of its own and is moved on, so the text
                // shares ownership with whoever else holds the font.
                self.Add(ShownOf(obj), std::move(font), stay, showPos, fontsize.value_or(0));
              })
      .Method("ClearAll", &F::ClearAll)
      .Static("IsNumeric", [](std::optional<std::string> text) { return F::IsNumeric(text.value_or(std::string())); });

  // ResetPosition is a coroutine, so the binding starts it on the list component instead of merely
  // calling it. The lambda answers nothing: a script gets no handle to wait on or to stop, and
  // must not count on the new position being in place when the call returns.
  env.Class<AuctionLeftPopupList, engine::WidgetPopupList>("AuctionLeftPopupList")
      .Property("temp", [](const AuctionLeftPopupList& self) { return self.temp.Get(); })
      .Method("ResetPosition", [](AuctionLeftPopupList& self) { self.StartCoroutine(self.ResetPosition()); });
  // ResetMchild is bound directly, with no coroutine to start, unlike ResetPosition above.
  env.Class<AuctionBottomPopupList, engine::WidgetPopupList>("AuctionBottomPopupList")
      .Property("popupArray", &AuctionBottomPopupList::popupArray)
      .Method("ResetMchild", &AuctionBottomPopupList::ResetMchild);

  env.Class<BindHead, engine::Behaviour>("BindHead")
      .Property("m_HitFont", &BindHead::m_HitFont)
      .Property("m_CriticalFont", &BindHead::m_CriticalFont)
      .Property("m_InjuryFont", &BindHead::m_InjuryFont)
      .Property("m_behitFont", &BindHead::m_behitFont)
      .Property("m_CriticalBehitFont", &BindHead::m_CriticalBehitFont)
      .Property("m_AddBloodFont", &BindHead::m_AddBloodFont);
  env.Class<SkillShowReplay, engine::Behaviour>("SkillShowReplay")
      .Property("replayRate", &SkillShowReplay::replayRate)
      .Property("animators",
                [](const SkillShowReplay& self) {
                  // Builds a new list at each read and leaves out animators that no longer exist.
                  // It can therefore be shorter than the component's own list, so a position in it
                  // is no lasting key, and changes a script makes to it do not reach the
                  // component.
                  std::vector<engine::Animator*> animators;
                  for (const auto& animator : self.animators)
                    if (animator) animators.push_back(animator.Get());
                  return animators;
                })
      .Method("ReplayTween", &SkillShowReplay::ReplayTween)
      .Method("RePlay", &SkillShowReplay::RePlay)
      .Method("ResetTween", &SkillShowReplay::ResetTween)
      .Method("SetReplayRate", &SkillShowReplay::SetReplayRate);
  // Slider and label are references that the getters unwrap; a script gets no object when one is
  // unset or gone, and it cannot replace them from here.
  env.Class<UISplash, engine::Behaviour>("UISplash")
      .Property("slider", [](const UISplash& self) { return self.slider.Get(); })
      .Property("label", [](const UISplash& self) { return self.label.Get(); })
      .Method("SetPer", &UISplash::SetPer)
      .Method("SetText", &UISplash::SetText);
  env.Class<UITweenExtensions>("UITweenExtensions").Static("FadeAlpha", &UITweenExtensions::FadeAlpha);
}

}  // namespace

// The one entry point of these exports; a new group needs its call here to reach the scripts.
// Bases such as engine::Behaviour, LuaBehaviourBase and engine::WidgetPopupList are named by the
// classes above, but none of the four functions registers them.
void RegisterUILua(LuaEnv& env) {
  ExportWindows(env);
  ExportManager(env);
  ExportKeepers(env);
  ExportListsAndText(env);
}
