// The box a widget is clicked through: an event listener accepts clicks only while its object's
// collider is enabled. Labels can size it to their text. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

class WidgetCollider final : public Behaviour {
  ENGINE_COMPONENT(WidgetCollider)

 public:
  WidgetCollider();
  ~WidgetCollider() override;

  // Authored, in the object's local space.
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3(100.0f, 100.0f, 0.0f);
};

}  // namespace engine
