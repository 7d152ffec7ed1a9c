// The UI camera: the component beside a Camera that delivers input to widgets. Headless there is no
// pointer; Click stands for a tap that reached an object, which the toolkit turns into the press,
// release and click notifications of the object's event listener. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;
class GameObject;

class WidgetCamera final : public Behaviour {
  ENGINE_COMPONENT(WidgetCamera)

 public:
  WidgetCamera();
  ~WidgetCamera() override;

  // Authored: the layers whose objects receive events.
  int eventReceiverMask = -1;

  // The Camera on the same object; null without one.
  Camera* cachedCamera() const;

  // Enabled UI cameras, in the order they were enabled.
  static const std::vector<WidgetCamera*>& list();
  // A tap on `target`: press, release, then click of its event listener. False when the object has no
  // listener, is inactive or lies outside every enabled UI camera's event layers (an exception thrown
  // by a handler reaches the caller).
  static bool Click(GameObject* target);

  // The object being pressed, while a press lasts (Click sets it around the press; tests set it):
  // widgets that hide what scrolls out of view leave it alone. Null once the object is destroyed.
  static GameObject* pressedObject();
  static void SetPressedObject(GameObject* object);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
