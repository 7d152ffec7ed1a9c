#include "engine/content/Texture.h"

namespace engine {

Texture::~Texture() = default;

}  // namespace engine
