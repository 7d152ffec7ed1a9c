// Render queues, depths, sorting orders and layers of models and effects shown inside the UI, and the
// clipping of their materials by soft-clipping panels. Main thread only.
#pragma once

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class Widget;
class WidgetPanel;
}  // namespace engine

class UIRenderQueues {
 public:
  // Renumbers the distinct materials under `obj` (inactive renderers included) from `renderQueue` + 1
  // upwards in the order of their current queues. `shared` true works on the renderers' own
  // instances, false on the shared materials (which changes every other user of them too).
  static void AdjustRenderQueue(engine::GameObject* obj, int renderQueue, bool shared);
  // Just above `bg`'s draw call, or, when it has none yet, at its next drawing (asked once per widget
  // and model); without a widget above the nearest panel's starting queue.
  static void SetUiModelRenderQueue(engine::GameObject* go, engine::Widget* bg, bool shared);
  // The nearest panel first, the nearest widget only without one; neither: nothing.
  static void AutoSetUiModelRenderQueue(engine::GameObject* go, bool shared);
  // Shifts every panel under the object (inactive ones included) so that the lowest sits at `depth`.
  static void SetLoadTemplateDepth(engine::GameObject* uiObject, int depth);
  // A soft-clipping panel's world rectangle into "_ClipArgs" (centre x, y, half width, height) and
  // "_NeedClip" 1; other clipping leaves the material alone.
  static void SetMaterialClip(engine::WidgetPanel* panel, engine::Material* material);
  static void EnableMaterialClip(engine::Material* material);
  static void DisableMaterialClip(engine::Material* material);
  // Every active mesh renderer under the object gets the sorting order.
  static void SetRenderSortOrder(engine::GameObject* obj, int sortOrder);
  // With `isIncludeChild`, every object below too, inactive ones included.
  static void SetLayer(engine::GameObject* go, int layer, bool isIncludeChild);
  // None changes nothing, as for the calls above.
  static void SetStartColor(engine::ParticleSystem* particleSystem, engine::Color color);
};
