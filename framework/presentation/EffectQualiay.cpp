/*
 * Switches listed particle systems' objects on or off, calling SetActive only where the object's
 * own state differs.
 */
#include "framework/presentation/EffectQualiay.h"

#include "engine/core/GameObject.h"

void EffectQualiay::ShowHideHighQualityParticleSystem(bool show) {
  for (const auto& entry : m_HighQualityList) {
    engine::ParticleSystem* system = entry.Get();
    if (!system) continue;
    if (system->gameObject()->activeSelf() != show) system->gameObject()->SetActive(show);
  }
}
