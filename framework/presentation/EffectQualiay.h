// Lists an effect template's particle systems that are shown only at high quality. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

class EffectQualiay final : public engine::Behaviour {
  ENGINE_COMPONENT(EffectQualiay)

 public:
  // Sets each listed system's object active or not; missing entries are skipped.
  void ShowHideHighQualityParticleSystem(bool show);

  // Authored.
  std::vector<engine::Ref<engine::ParticleSystem>> m_HighQualityList;
};
