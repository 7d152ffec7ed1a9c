// The loader of one path in ResourceManager's cache: what it was asked for, what it loaded and how.
// Each kind decides for itself whether it may be dropped. Exported to the scripts. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/resources/LoaderType.h"

namespace engine {
class Object;
}

class LoaderBase : public std::enable_shared_from_this<LoaderBase> {
 public:
  LoaderBase() = default;
  virtual ~LoaderBase() = default;
  LoaderBase(const LoaderBase&) = delete;
  LoaderBase& operator=(const LoaderBase&) = delete;

  // Called once the load completed, with or without a result.
  virtual void LoadSuccess() {}
  // Releases what the load holds if that can be done now, and tells whether the loader may be dropped.
  virtual bool UnLoad() { return false; }

  void PackLoadSuccess(std::shared_ptr<engine::Object> object);

  std::string path;
  std::shared_ptr<engine::Object> asset;
  // The load completed, whether or not it yielded anything.
  bool loadSuccess = false;
  // Never None once a load began.
  LoaderType loaderType = LoaderType::None;

 protected:
  // Stores the path and the type, None replaced by the global type.
  void BeginLoad(std::string_view requestedPath, LoaderType type);
  // Gives back what the load took from LoadManager, at most once per load: a bundle count released
  // twice would take another loader's count and close its bundle under it.
  void ReleaseLoad(const std::shared_ptr<engine::Object>& loaded);
  // A load took a hold (a bundle count, a built-in asset) that ReleaseLoad has not given back.
  bool m_holdsLoad = false;
};
