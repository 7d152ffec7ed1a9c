/*
 * Ties the field names used in authored content to C++ members, one registration chain per
 * component type. Each string is the authored name and the member pointer beside it is where the
 * value goes, so renaming a member is harmless while changing a string cuts off content that uses
 * it. Enum fields also pass a table of names.
 */
#include "framework/ui/UIComponents.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetLabel.h"
#include "framework/core/UnitBase.h"
#include "framework/ui/AuctionPopupLists.h"
#include "framework/ui/FloatingText.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UISmallBehaviours.h"
#include "framework/ui/UIViewBase.h"
#include "framework/ui/WrapGridContent.h"

namespace {

// The grid's fields, which the newer wrap content authors under the same names.
template <class T>
void RegisterWrapContent() {
  // The pointers name WrapGridContent's members whichever T is registered, so a field added here
  // is offered for both list types.
  GameCommon::GameUnitCreater::RegisterGameType<T>()
      .Field("rowNum", &WrapGridContent::rowNum)
      .Field("rowSize", &WrapGridContent::rowSize)
      .Field("wrapPivot", &WrapGridContent::wrapPivot, WrapPivotNames())
      .Field("offsetXNum", &WrapGridContent::offsetXNum)
      .Field("itemSize", &WrapGridContent::itemSize)
      .Field("cullContent", &WrapGridContent::cullContent)
      .Field("minIndex", &WrapGridContent::minIndex)
      .Field("maxIndex", &WrapGridContent::maxIndex)
      .Field("hideInactive", &WrapGridContent::hideInactive)
      .Field("enableOnMove", &WrapGridContent::enableOnMove);
}

}  // namespace

void RegisterUIComponents() {
  using GameCommon::GameUnitCreater;
  // UIManager::RefreshDepth reads three of these: renderQ shifts only this window's queue, while
  // renderdepth and zdepth push the windows after it. With the base at 3000, a first window with
  // renderQ 5 and renderdepth 100 starts at 3005, and a next one with renderQ 0 at 3100. The names
  // in childrenView are opened again by OpenUI when those windows are already active.
  GameUnitCreater::RegisterGameType<UIViewBase>()
      .Field("luaScriptName", &UIViewBase::luaScriptName)
      .Field("useLuaClass", &UIViewBase::useLuaClass)
      .Field("renderQ", &UIViewBase::renderQ)
      .Field("zdepth", &UIViewBase::zdepth)
      .Field("renderdepth", &UIViewBase::renderdepth)
      .Field("manageDepth", &UIViewBase::manageDepth)
      .Field("childrenView", &UIViewBase::childrenView);
  GameUnitCreater::RegisterGameType<UIViewBehaviour>().Field("luaScriptName", &UIViewBehaviour::luaScriptName);
  GameUnitCreater::RegisterGameType<SystemButtons>()
      .Field("luaScriptName", &SystemButtons::luaScriptName)
      .Field("systemID", &SystemButtons::systemID);
  // UIBase::ChangeDepth passes this component the window's starting render queue through SetDepth,
  // not a panel depth.
  GameUnitCreater::RegisterGameType<UIPanelDepth>()
      .Field("AddDepth", &UIPanelDepth::AddDepth)
      .Field("m_panel", &UIPanelDepth::m_panel);
  // ChangeDepth calls Set on this one last, after the panels and the panel keepers have their new
  // values.
  GameUnitCreater::RegisterGameType<UIModelRenderQueue>()
      .Field("parentWidget", &UIModelRenderQueue::parentWidget)
      .Field("materialShared", &UIModelRenderQueue::materialShared)
      .Field("renderQueue", &UIModelRenderQueue::renderQueue);
  // Only the inputs are registered; old and m_renderers are working values that Update overwrites.
  // m_Widget may stay empty, since Awake then searches for one.
  GameUnitCreater::RegisterGameType<UIEffectRenderQueue>()
      .Field("AddRenderQueue", &UIEffectRenderQueue::AddRenderQueue)
      .Field("m_Widget", &UIEffectRenderQueue::m_Widget);

  // The lists, floating text and small UI behaviours.
  RegisterWrapContent<WrapGridContent>();
  RegisterWrapContent<UINewWrapContent>();
  GameUnitCreater::RegisterGameType<FloatingText>()
      .Field("font", &FloatingText::font)
      .Field("effect", &FloatingText::effect, engine::WidgetLabel::EffectNames())
      .Field("offsetCurve", &FloatingText::offsetCurve)
      .Field("alphaCurve", &FloatingText::alphaCurve)
      .Field("scaleCurve", &FloatingText::scaleCurve)
      .Field("offsetXCurve", &FloatingText::offsetXCurve);
  // The items and highlight members belong to WidgetPopupList, yet are listed for each popup type
  // here; only the left list has a link to a bottom one.
  GameUnitCreater::RegisterGameType<AuctionLeftPopupList>()
      .Field("items", &engine::WidgetPopupList::items)
      .Field("highlight", &engine::WidgetPopupList::highlight)
      .Field("m_bottomPopupList", &AuctionLeftPopupList::m_bottomPopupList);
  GameUnitCreater::RegisterGameType<AuctionBottomPopupList>()
      .Field("items", &engine::WidgetPopupList::items)
      .Field("highlight", &engine::WidgetPopupList::highlight);
  GameUnitCreater::RegisterGameType<BindHead>()
      .Field("m_HitFont", &BindHead::m_HitFont)
      .Field("m_CriticalFont", &BindHead::m_CriticalFont)
      .Field("m_InjuryFont", &BindHead::m_InjuryFont)
      .Field("m_behitFont", &BindHead::m_behitFont)
      .Field("m_CriticalBehitFont", &BindHead::m_CriticalBehitFont)
      .Field("m_AddBloodFont", &BindHead::m_AddBloodFont);
  GameUnitCreater::RegisterGameType<SkillShowReplay>().Field("replayRate", &SkillShowReplay::replayRate);
  // Registered without fields: content can name the component but has nothing to set on it here.
  GameUnitCreater::RegisterGameType<UISplash>();
}
