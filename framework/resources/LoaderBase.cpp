/*
 * Keeps what a loader asked for and got, and returns its hold on the content through LoadManager.
 */
#include "framework/resources/LoaderBase.h"

#include "engine/core/Object.h"
#include "framework/resources/LoadManager.h"

void LoaderBase::PackLoadSuccess(std::shared_ptr<engine::Object> object) {
  asset = std::move(object);
  loadSuccess = true;
  LoadSuccess();
}

void LoaderBase::BeginLoad(std::string_view requestedPath, LoaderType type) {
  path = std::string(requestedPath);
  loaderType = type == LoaderType::None ? LoadManager::Instance().GetGlobalLoaderType() : type;
}

void LoaderBase::ReleaseLoad(const std::shared_ptr<engine::Object>& loaded) {
  if (!m_holdsLoad) return;
  // Cleared before the call, so a release that comes back here finds nothing left to return.
  m_holdsLoad = false;
  LoadManager::Instance().UnLoad(path, loaderType, loaded);
}
