// How content finds the assets its fields name by path ({"asset": "ui/icons/hero.png"}). Asset bundles
// and Resources implement it; the content loader only asks. Called while a template is parsed, which
// may happen off the main thread, so an implementation shared with a worker must be thread-safe.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class AssetResolver {
 public:
  virtual ~AssetResolver() = default;

  // The asset at `path`, or null when there is none. `wantedType` is the asset type the field holds
  // ("Template", "Texture2D", or "Object" for any), so that a resolver can pick among assets that
  // share a path and differ in type; the loader checks the type of what comes back itself.
  virtual std::shared_ptr<Object> Resolve(std::string_view path, std::string_view wantedType) = 0;
};

}  // namespace engine
