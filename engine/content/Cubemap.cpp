/*
 * Passes Texture equal width and height, at least 1, then sets the name.
 */
#include "engine/content/Cubemap.h"

#include <algorithm>
#include <utility>

namespace engine {

Cubemap::Cubemap(std::string name, int faceSize) : Texture(std::max(faceSize, 1), std::max(faceSize, 1)) {
  SetName(std::move(name));
}

Cubemap::~Cubemap() = default;

}  // namespace engine
