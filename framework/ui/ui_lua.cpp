#include "framework/ui/ui_lua.h"

#include <optional>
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
  env.Class<UIDefine>("UIDefine")
      .StaticProperty("MAXRENDERQUEUE", &UIDefine::MAXRENDERQUEUE)
      .StaticProperty("BASERENDERQUEUE", &UIDefine::BASERENDERQUEUE)
      .StaticProperty("UIDISTANCE", &UIDefine::UIDISTANCE);

  env.Class<UIBase>("UIBase")
      .StaticProperty("uiDir", &UIBase::uiDir)
      .StaticProperty("specialUiDir", &UIBase::specialUiDir)
      .Property("name", &UIBase::GetName)
      .Property("uiObject", &UIBase::GetUIObject)
      .Property("uiParent", [](const UIBase& self) { return self.uiParent.Get(); })
      .Property("viewBase", &UIBase::GetViewBase)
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
      .Method("GetActiveState", &UIBase::GetActiveState)
      .Method("GetMaxDepth", &UIBase::GetMaxDepth)
      .Method("GetStartingRenderQueue", &UIBase::GetStartingRenderQueue)
      .Method("GetMaxRenderQueue", &UIBase::GetMaxRenderQueue)
      .Method("ChangeDepth", &UIBase::ChangeDepth);

  env.Class<UIViewBase, LuaBehaviourBase>("UIViewBase")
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
  env.Class<UIManager>("UIManager")
      .Singleton(&M::Instance)
      .Property("RealWidth", &M::RealWidth)
      .Property("UiRoot", &M::UiRoot)
      .Property("UiCamera", &M::UiCamera)
      .Property("UIParent", &M::UIParent)
      .Method("Init", &M::Init)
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
      .Method("add", &UIEffectRenderQueue::add);
}

}  // namespace

void RegisterUILua(LuaEnv& env) {
  ExportWindows(env);
  ExportManager(env);
  ExportKeepers(env);
}
