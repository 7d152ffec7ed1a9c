// A flat-coloured rectangle in its object's XY plane, centred on the object: what the software renderer
// draws (RenderTarget.h). Its colour's alpha blends it over what is behind it. Main thread only.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

namespace engine {

class QuadRenderer final : public Renderer {
  ENGINE_COMPONENT(QuadRenderer)

 public:
  QuadRenderer();
  ~QuadRenderer() override;

  Color color = Color::white;
  // In the object's local units, before its scale.
  Vector2 size = Vector2(1.0f, 1.0f);

  // Every quad alive, in creation order.
  static const std::vector<QuadRenderer*>& All();
};

}  // namespace engine
