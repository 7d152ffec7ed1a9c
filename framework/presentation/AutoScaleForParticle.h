// Gives the active trails on its object and below one width, each time it is enabled. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"

class AutoScaleForParticle final : public engine::Behaviour {
  ENGINE_COMPONENT(AutoScaleForParticle)

 public:
  // Authored.
  float width = 1.0f;
  std::vector<engine::Ref<engine::TrailRenderer>> trailRenderers;

 protected:
  void OnEnable() override;
};
