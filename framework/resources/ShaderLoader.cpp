/*
 * Loads a shader synchronously through LoadManager, passing the result to PackLoadSuccess before
 * returning it.
 */
#include "framework/resources/ShaderLoader.h"

#include "framework/resources/LoadManager.h"

std::shared_ptr<engine::Object> ShaderLoader::LoadSync(std::string_view requestedPath, LoaderType type) {
  BeginLoad(requestedPath, type);
  std::shared_ptr<engine::Object> loaded = LoadManager::Instance().Load(path, loaderType);
  // Set whatever Load returned, null included.
  m_holdsLoad = true;
  PackLoadSuccess(loaded);
  return loaded;
}
