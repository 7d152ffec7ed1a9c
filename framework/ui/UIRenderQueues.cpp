/*
 * Places models and effects among the UI's widgets by rewriting the queue numbers of their
 * materials. The two model entry points only pick the base queue, from a widget's draw call or a
 * panel's start, and AdjustRenderQueue does the numbering for both. A widget that has not drawn
 * yet postpones that step through a one-time callback. The remaining functions write panel depths,
 * clip values, sorting orders, layers and start colours straight to the objects passed in.
 */
#include "framework/ui/UIRenderQueues.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetPanel.h"

namespace {

void SetLayerRecursive(engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i)->gameObject(), layer);
}

// Places `go` over `widget`: now when the widget has drawn, else at its next drawing. The callback is
// keyed by the model, so asking again before the widget draws adds nothing.
void PlaceOverWidget(engine::GameObject* go, engine::Widget* widget, bool shared) {
  if (const engine::WidgetDrawCall* drawCall = widget->drawCall()) {
    UIRenderQueues::AdjustRenderQueue(go, drawCall->renderQueue(), shared);
    return;
  }
  // The callback can run after the model is gone, so it captures a Ref instead of the raw pointer;
  // AdjustRenderQueue then receives null and returns.
  const engine::Ref<engine::GameObject> model(go);
  widget->AddOneTimeRenderCallback(go->GetInstanceID(), [model, shared](engine::WidgetDrawCall& drawCall) {
    UIRenderQueues::AdjustRenderQueue(model.Get(), drawCall.renderQueue(), shared);
  });
}

}  // namespace

void UIRenderQueues::AdjustRenderQueue(engine::GameObject* obj, int renderQueue, bool shared) {
  if (!obj || obj->IsBeingDestroyed()) return;
  // Each material is gathered once, compared by pointer, so one used by several renderers takes a
  // single number instead of being moved again by every later renderer.
  std::vector<std::shared_ptr<engine::Material>> found;
  const auto collect = [&found](const std::shared_ptr<engine::Material>& material) {
    // Only this exact name is skipped; such a material keeps its queue and uses up no number.
    if (!material || material->name() == "Default-Material (Instance)") return;
    if (std::find(found.begin(), found.end(), material) == found.end()) found.push_back(material);
  };
  for (engine::Renderer* renderer : obj->GetComponentsInChildren<engine::Renderer>(true)) {
    // A particle renderer contributes just its main material, while other renderers contribute
    // their whole list.
    if (dynamic_cast<engine::ParticleSystemRenderer*>(renderer)) {
      const std::shared_ptr<engine::Material> sharedMaterial = renderer->sharedMaterial();
      if (!sharedMaterial) continue;
      // A material already made an instance by the effect code is renumbered in place.
      if (!shared || sharedMaterial->name().find("Instance") != std::string::npos)
        collect(sharedMaterial);
      else
        collect(renderer->material());
      continue;
    }
    if (shared)
      for (const auto& material : renderer->materials()) collect(material);
    else
      for (const auto& material : renderer->sharedMaterials()) collect(material);
  }
  // Sorting by the current queue preserves the draw order the materials already had, and the
  // stable sort leaves ties in the order found. With renderQueue 3000 and materials at 3005, 2990
  // and 3005, the second becomes 3001, the first 3002 and the third 3003.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a->renderQueue() < b->renderQueue(); });
  for (size_t i = 0; i < found.size(); ++i) found[i]->SetRenderQueue(renderQueue + static_cast<int>(i) + 1);
}

void UIRenderQueues::SetUiModelRenderQueue(engine::GameObject* go, engine::Widget* bg, bool shared) {
  if (!go) return;
  if (bg) {
    PlaceOverWidget(go, bg, shared);
    return;
  }
  if (const engine::WidgetPanel* panel = engine::WidgetPanel::Find(go, true))
    AdjustRenderQueue(go, panel->startingRenderQueue(), shared);
}

void UIRenderQueues::AutoSetUiModelRenderQueue(engine::GameObject* go, bool shared) {
  if (!go) return;
  if (const engine::WidgetPanel* panel = engine::WidgetPanel::Find(go, true)) {
    AdjustRenderQueue(go, panel->startingRenderQueue(), shared);
    return;
  }
  if (engine::Widget* widget = go->GetComponentInParent<engine::Widget>(true)) PlaceOverWidget(go, widget, shared);
}

void UIRenderQueues::SetLoadTemplateDepth(engine::GameObject* uiObject, int depth) {
  if (!uiObject) return;
  const std::vector<engine::WidgetPanel*> panels = uiObject->GetComponentsInChildren<engine::WidgetPanel>(true);
  if (panels.empty()) return;
  // The lowest depth is settled before any panel is changed, so all move by the same amount.
  // Panels at 2, 5 and 3 with depth 20 become 20, 23 and 21.
  int lowest = panels.front()->depth();
  for (const engine::WidgetPanel* panel : panels) lowest = std::min(lowest, panel->depth());
  for (engine::WidgetPanel* panel : panels) panel->SetDepth(depth + panel->depth() - lowest);
}

void UIRenderQueues::SetMaterialClip(engine::WidgetPanel* panel, engine::Material* material) {
  if (!panel || !material || panel->clipping() != engine::WidgetPanel::Clipping::SoftClip) return;
  const auto corners = panel->worldCorners();  // bottom-left, top-left, top-right, bottom-right
  material->SetFloat("_NeedClip", 1.0f);
  // The values are a snapshot in world space, so a panel that moves or resizes needs another call.
  // Corners (-2, -1) at bottom left and (4, 3) at top right give centre (1, 1) and half size (3,
  // 2).
  material->SetVector("_ClipArgs",
                      engine::Vector4((corners[1].x + corners[2].x) / 2.0f, (corners[1].y + corners[0].y) / 2.0f,
                                      (corners[2].x - corners[1].x) / 2.0f, (corners[1].y - corners[0].y) / 2.0f));
}

// Switches the flag alone; "_ClipArgs" keeps whatever was last written to it.
void UIRenderQueues::EnableMaterialClip(engine::Material* material) {
  if (material) material->SetFloat("_NeedClip", 1.0f);
}

void UIRenderQueues::DisableMaterialClip(engine::Material* material) {
  if (material) material->SetFloat("_NeedClip", 0.0f);
}

void UIRenderQueues::SetRenderSortOrder(engine::GameObject* obj, int sortOrder) {
  if (!obj) return;
  for (engine::MeshRenderer* renderer : obj->GetComponentsInChildren<engine::MeshRenderer>(false))
    renderer->SetSortingOrder(sortOrder);
}

void UIRenderQueues::SetLayer(engine::GameObject* go, int layer, bool isIncludeChild) {
  if (!go) return;
  if (isIncludeChild)
    SetLayerRecursive(go, layer);
  else
    go->SetLayer(layer);
}

void UIRenderQueues::SetStartColor(engine::ParticleSystem* particleSystem, engine::Color color) {
  if (particleSystem) particleSystem->startColor = color;
}
