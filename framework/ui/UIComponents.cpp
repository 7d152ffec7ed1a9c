#include "framework/ui/UIComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UIViewBase.h"

void RegisterUIComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIViewBase>()
      .Field("luaScriptName", &UIViewBase::luaScriptName)
      .Field("useLuaClass", &UIViewBase::useLuaClass)
      .Field("renderQ", &UIViewBase::renderQ)
      .Field("zdepth", &UIViewBase::zdepth)
      .Field("renderdepth", &UIViewBase::renderdepth)
      .Field("manageDepth", &UIViewBase::manageDepth)
      .Field("childrenView", &UIViewBase::childrenView);
  ComponentRegistry::Register<UIViewBehaviour>().Field("luaScriptName", &UIViewBehaviour::luaScriptName);
  ComponentRegistry::Register<SystemButtons>()
      .Field("luaScriptName", &SystemButtons::luaScriptName)
      .Field("systemID", &SystemButtons::systemID);
  ComponentRegistry::Register<UIPanelDepth>()
      .Field("AddDepth", &UIPanelDepth::AddDepth)
      .Field("m_panel", &UIPanelDepth::m_panel);
  ComponentRegistry::Register<UIModelRenderQueue>()
      .Field("parentWidget", &UIModelRenderQueue::parentWidget)
      .Field("materialShared", &UIModelRenderQueue::materialShared)
      .Field("renderQueue", &UIModelRenderQueue::renderQueue);
  ComponentRegistry::Register<UIEffectRenderQueue>()
      .Field("AddRenderQueue", &UIEffectRenderQueue::AddRenderQueue)
      .Field("m_Widget", &UIEffectRenderQueue::m_Widget);
}
