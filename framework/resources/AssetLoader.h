// The cached loader of one asset path. It holds its asset weakly, so the cache alone keeps nothing
// loaded: once every user lets go (or the asset is unloaded), the next request loads it again.
// Exported to the scripts. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "framework/resources/LoaderBase.h"

class AssetLoader : public LoaderBase {
 public:
  std::shared_ptr<engine::Object> LoadSync(std::string_view requestedPath, LoaderType type);

  // Moves the asset into objWRF.
  void LoadSuccess() override;
  // Keeps a bundle asset somebody still uses; otherwise gives the load back.
  bool UnLoad() override;

  // The asset while somebody holds it and it was not unloaded; null otherwise.
  std::shared_ptr<engine::Object> AliveAsset() const;

  std::weak_ptr<engine::Object> objWRF;
};
