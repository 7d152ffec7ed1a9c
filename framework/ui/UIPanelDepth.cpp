/*
 * Offsets a panel's starting queue from the number passed in: base 3100 with AddDepth 10 gives
 * 3110.
 */
#include "framework/ui/UIPanelDepth.h"

#include "engine/core/GameObject.h"

void UIPanelDepth::Awake() {
  if (!m_panel) m_panel = GetComponent<engine::WidgetPanel>();
}

void UIPanelDepth::SetDepth(int baseDepth) {
  engine::WidgetPanel* panel = m_panel.Get();
  if (!panel) return;
  panel->SetStartingRenderQueue(baseDepth + AddDepth);
  panel->SetRenderQueue(engine::WidgetPanel::RenderQueue::StartAt);
}
