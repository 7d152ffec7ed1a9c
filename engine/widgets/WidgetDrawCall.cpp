/*
 * Copies the base material once per batch and puts each queue change on that copy, so the base
 * material other batches share keeps its own queue.
 */
#include "engine/widgets/WidgetDrawCall.h"

#include <utility>

namespace engine {

WidgetDrawCall::WidgetDrawCall(WidgetPanel* panel, std::shared_ptr<Material> baseMaterial)
    : m_panel(panel), m_baseMaterial(std::move(baseMaterial)) {
  if (m_baseMaterial)
    m_dynamicMaterial = std::make_shared<Material>(m_baseMaterial->name() + " (Instance)", *m_baseMaterial);
}

void WidgetDrawCall::SetRenderQueue(int queue) {
  m_renderQueue = queue;
  if (m_dynamicMaterial) m_dynamicMaterial->SetRenderQueue(queue);
}

}  // namespace engine
