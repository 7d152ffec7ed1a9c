// The cached loader of a shader path: shaders are small and looked up again and again, so the loader
// holds its shader for good and no sweep drops it. Exported to the scripts. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "framework/resources/LoaderBase.h"

class ShaderLoader : public LoaderBase {
 public:
  std::shared_ptr<engine::Object> LoadSync(std::string_view requestedPath, LoaderType type);

  bool UnLoad() override { return false; }
};
