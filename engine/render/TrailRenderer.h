// A trail behind a moving object. The headless engine keeps no vertices; it holds what effect code sets
// (whether new points are emitted, how far apart, how long a point lives, the widths).
// Main thread only.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
  ENGINE_COMPONENT(TrailRenderer)

 public:
  TrailRenderer();
  ~TrailRenderer() override;

  // Authored.
  bool emitting = true;
  float minVertexDistance = 0.1f;
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
};

}  // namespace engine
