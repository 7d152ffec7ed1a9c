// Keeps a sub-panel of a window a fixed distance above the window's starting render queue. Placed by
// the UI authors inside window templates; acts only when the window is laid out. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/widgets/WidgetPanel.h"

class UIPanelDepth : public engine::Behaviour {
  ENGINE_COMPONENT(UIPanelDepth)

 public:
  // The panel starts its draw calls at `baseDepth` + AddDepth. Without a panel nothing happens.
  void SetDepth(int baseDepth);

  int AddDepth = 10;
  engine::Ref<engine::WidgetPanel> m_panel;

 protected:
  // An unauthored panel is the one on this object.
  void Awake() override;
};
