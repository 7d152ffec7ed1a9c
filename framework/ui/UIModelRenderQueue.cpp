/*
 * Compares, once per frame, the queue the model should sit over with the number last stored in
 * renderQueue, and hands the renumbering to UIRenderQueues when they differ. Set() does not store
 * that number, so after a direct SetWidget() the next Update() may renumber once more.
 */
#include "framework/ui/UIModelRenderQueue.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/ui/UIRenderQueues.h"

void UIModelRenderQueue::Set() {
  UIRenderQueues::SetUiModelRenderQueue(gameObject(), parentWidget.Get(), materialShared);
}

int UIModelRenderQueue::GetRenderQueue() const {
  // A widget that has not drawn yet still wins over the panel and answers 0.
  if (const engine::Widget* widget = parentWidget.Get()) {
    const engine::WidgetDrawCall* drawCall = widget->drawCall();
    return drawCall ? drawCall->renderQueue() : 0;
  }
  if (const engine::WidgetPanel* panel = engine::WidgetPanel::Find(gameObject(), true))
    return panel->startingRenderQueue();
  engine::Debug::LogError("panel is null");
  return 0;
}

void UIModelRenderQueue::SetWidget(engine::GameObject* go) {
  parentWidget = go ? go->GetComponent<engine::Widget>() : nullptr;
  Set();
}

void UIModelRenderQueue::Start() {
  if (parentWidget) return;
  if (engine::Transform* parent = transform()->parent())
    parentWidget = parent->gameObject()->GetComponent<engine::Widget>();
}

void UIModelRenderQueue::Update() {
  const int queue = GetRenderQueue();
  if (queue == renderQueue) return;
  renderQueue = queue;
  Set();
}
