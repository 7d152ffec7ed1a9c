/*
 * Rebuilds its trail list at each enable; clearing it first keeps a second enable from listing
 * trails twice.
 */
#include "framework/presentation/AutoScaleForParticle.h"

#include "engine/core/GameObject.h"

void AutoScaleForParticle::OnEnable() {
  trailRenderers.clear();
  for (engine::TrailRenderer* trail : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(false)) {
    trail->startWidth = width;
    trail->endWidth = width;
    trailRenderers.emplace_back(trail);
  }
}
