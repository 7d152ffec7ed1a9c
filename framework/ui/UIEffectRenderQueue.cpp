/*
 * Awake settles which widget to follow, and Update numbers the materials of the enabled renderers
 * from that widget's draw call.
 */
#include "framework/ui/UIEffectRenderQueue.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/WidgetDrawCall.h"

void UIEffectRenderQueue::Awake() {
  if (!m_Widget) m_Widget = GetComponentInParent<engine::Widget>(true);
}

void UIEffectRenderQueue::Update() {
  const engine::Widget* widget = m_Widget.Get();
  if (!widget || !widget->drawCall()) return;
  old = widget->drawCall()->renderQueue() + AddRenderQueue;
  m_renderers.clear();
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(false))
    if (renderer->enabled()) m_renderers.emplace_back(renderer);
  // Counts across all renderers and skips null materials: with the draw call at 3010 and
  // AddRenderQueue -1, materials get 3009, 3010, 3011.
  int k = 0;
  for (const engine::Ref<engine::Renderer>& renderer : m_renderers)
    for (const std::shared_ptr<engine::Material>& material : renderer->materials())
      if (material) material->SetRenderQueue(old + k++);
}
