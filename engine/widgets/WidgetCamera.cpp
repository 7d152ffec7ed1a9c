/*
 * Keeps the list of enabled UI cameras and turns a tap into listener notifications. OnEnable and
 * OnDisable maintain the shared list, and Click reads it to see whether some camera accepts the
 * target's layer. The pressed object is shared too, and Click sets it just for the duration of
 * OnPress(true).
 */
#include "engine/widgets/WidgetCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetEventListener.h"

namespace engine {
namespace {

std::vector<WidgetCamera*>& Cameras() {
  static std::vector<WidgetCamera*> cameras;
  return cameras;
}

}  // namespace

WidgetCamera::WidgetCamera() = default;
WidgetCamera::~WidgetCamera() = default;

Camera* WidgetCamera::cachedCamera() const { return GetComponent<Camera>(); }

const std::vector<WidgetCamera*>& WidgetCamera::list() { return Cameras(); }

bool WidgetCamera::Click(GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  // Layer 3 gives the bit 8. The default mask of -1 has all bits set and so accepts every layer,
  // while an empty camera list refuses the tap.
  const int layerBit = 1 << target->layer();
  const auto& cameras = Cameras();
  if (!std::any_of(cameras.begin(), cameras.end(),
                   [layerBit](const WidgetCamera* camera) { return (camera->eventReceiverMask & layerBit) != 0; }))
    return false;
  WidgetEventListener* listener = target->GetComponent<WidgetEventListener>();
  if (!listener || !listener->isActiveAndEnabled()) return false;
  // A handler may destroy the listener, so the reference is tested again before the release and
  // before the click.
  const Ref<WidgetEventListener> alive(listener);
  SetPressedObject(target);
  listener->OnPress(true);
  SetPressedObject(nullptr);
  if (alive) alive->OnPress(false);
  if (alive) alive->OnClick();
  return true;
}

namespace {
Ref<GameObject>& Pressed() {
  static Ref<GameObject> pressed;
  return pressed;
}
}  // namespace

GameObject* WidgetCamera::pressedObject() { return Pressed().Get(); }
void WidgetCamera::SetPressedObject(GameObject* object) { Pressed() = object; }

void WidgetCamera::OnEnable() { Cameras().push_back(this); }

void WidgetCamera::OnDisable() {
  auto& cameras = Cameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

}  // namespace engine
