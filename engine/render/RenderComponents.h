// Registers the render components content can author: MeshRenderer, SkinnedMeshRenderer and
// ParticleSystemRenderer ("materials", "sortingOrder"), QuadRenderer and Camera. Idempotent; start-up only.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
