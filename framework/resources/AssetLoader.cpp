#include "framework/resources/AssetLoader.h"

#include "engine/core/Object.h"
#include "framework/resources/LoadManager.h"

std::shared_ptr<engine::Object> AssetLoader::LoadSync(std::string_view requestedPath, LoaderType type) {
  // A reload after the asset went takes a new hold on the bundle; the old one is given back after it,
  // so the loader never holds more than one count, and the bundle is not closed and opened in between.
  const bool heldBefore = m_holdsLoad;
  const LoaderType heldType = loaderType;
  BeginLoad(requestedPath, type);
  std::shared_ptr<engine::Object> loaded = LoadManager::Instance().Load(path, loaderType);
  if (heldBefore) LoadManager::Instance().UnLoad(path, heldType, nullptr);
  m_holdsLoad = true;
  PackLoadSuccess(loaded);
  return loaded;
}

void AssetLoader::LoadSuccess() {
  objWRF = asset;
  asset.reset();
}

bool AssetLoader::UnLoad() {
  std::shared_ptr<engine::Object> alive = AliveAsset();
  if (loaderType == LoaderType::AssetBundle && alive) return false;
  ReleaseLoad(alive);
  return true;
}

std::shared_ptr<engine::Object> AssetLoader::AliveAsset() const {
  std::shared_ptr<engine::Object> held = objWRF.lock();
  return held && held->IsAlive() ? held : nullptr;
}
