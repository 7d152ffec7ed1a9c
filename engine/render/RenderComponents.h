// Registers the render components content can author: MeshRenderer, SkinnedMeshRenderer and
// ParticleSystemRenderer ("materials", "sortingOrder"; the skinned one also its bones and
// shadow and probe flags), QuadRenderer, Camera and Light. Idempotent; start-up only.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
