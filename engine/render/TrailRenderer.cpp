/*
 * Defines the trail component's defaulted constructor and destructor out of line.
 */
#include "engine/render/TrailRenderer.h"

namespace engine {

TrailRenderer::TrailRenderer() = default;
TrailRenderer::~TrailRenderer() = default;

}  // namespace engine
