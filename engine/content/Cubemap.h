// A cube map: six square faces of one size, as a sky box samples them. The headless engine keeps its
// size only. Assets are shared (std::shared_ptr). Main thread once handed out.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/Texture.h"

namespace engine {

class Cubemap final : public Texture {
 public:
  static constexpr std::string_view AssetTypeName = "Cubemap";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  // A face size below 1 is taken as 1.
  Cubemap(std::string name, int faceSize);
  ~Cubemap() override;
};

}  // namespace engine
