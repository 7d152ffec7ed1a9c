#include "framework/ui/ui_lua.h"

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
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UIViewBase.h"

namespace {

using engine::lua::LuaEnv;

void ExportWindows(LuaEnv& env) {
  // Constants to the scripts: a script that changed one would move every window's render-queue range.
  env.Class<UIDefine>("UIDefine")
      .StaticProperty("MAXRENDERQUEUE", [] { return UIDefine::MAXRENDERQUEUE; })
      .StaticProperty("BASERENDERQUEUE", [] { return UIDefine::BASERENDERQUEUE; })
      .StaticProperty("UIDISTANCE", [] { return UIDefine::UIDISTANCE; });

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
                if (!go) throw std::invalid_argument("UIBase.LoadSuccess: " + self.name + " was given no scene object");
                self.LoadSuccess(go);
              })
      .Method("GetActiveState", &UIBase::GetActiveState)
      .Method("GetMaxDepth", &UIBase::GetMaxDepth)
      .Method("GetStartingRenderQueue", &UIBase::GetStartingRenderQueue)
      .Method("GetMaxRenderQueue", &UIBase::GetMaxRenderQueue)
      .Method("ChangeDepth", &UIBase::ChangeDepth);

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
  env.Class<UIViewBehaviour, LuaBehaviourBase>("UIViewBehaviour");
  env.Class<SystemButtons, UIViewBehaviour>("SystemButtons").Property("SystemID", &SystemButtons::SystemID);
}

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

}  // namespace

void RegisterUILua(LuaEnv& env) {
  ExportWindows(env);
  ExportManager(env);
  ExportKeepers(env);
}
