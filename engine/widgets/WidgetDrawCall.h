// One batch of widgets drawn together: consecutive widgets of a panel (in depth order) that share a
// material. Its render queue comes from the panel's place in the panel order (see WidgetPanel.h).
// Owned by its panel and rebuilt by the panel's pass; a widget's pointer to it is cleared whenever the
// widget leaves the batch, so never keep one across frames. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/Assets.h"

namespace engine {

class Widget;
class WidgetPanel;

class WidgetDrawCall {
 public:
  WidgetDrawCall(WidgetPanel* panel, std::shared_ptr<Material> baseMaterial);

  WidgetPanel* panel() const { return m_panel; }
  int renderQueue() const { return m_renderQueue; }
  // The widgets' shared material (null for widgets without one).
  const std::shared_ptr<Material>& baseMaterial() const { return m_baseMaterial; }
  // The batch's own copy of the material, carrying its render queue (null without a base material).
  const std::shared_ptr<Material>& dynamicMaterial() const { return m_dynamicMaterial; }
  const std::vector<Widget*>& widgets() const { return m_widgets; }

 private:
  friend class WidgetPanel;

  void SetRenderQueue(int queue);

  WidgetPanel* m_panel;
  std::shared_ptr<Material> m_baseMaterial;
  std::shared_ptr<Material> m_dynamicMaterial;
  std::vector<Widget*> m_widgets;
  int m_renderQueue = 0;
};

}  // namespace engine
