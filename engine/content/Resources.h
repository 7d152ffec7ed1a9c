// Built-in resources: the assets under the data folder's Resources/, named by their path there
// without the extension ("Shaders/AlphaTexture" is Resources/Shaders/AlphaTexture.shader). The file's
// extension gives its type as in bundles (BundleFormat.h); when several files share a path, a typed
// load picks the one of that type and an untyped one the first by file name. Names are exact (case
// counts); a name that would leave Resources/ is refused with a console error. A loaded resource is
// parsed once and kept until UnloadUnusedAssets finds nobody else holding it. Templates among the
// resources name other resources by the same paths. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/content/AssetResolver.h"
#include "engine/content/BundleFormat.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

// Completes in a later frame (the next main-thread drain, unless a ResourceLoadHold holds it); asset() is
// then the resource or null.
class ResourceRequest final : public AsyncOperation {
 public:
  const std::shared_ptr<Object>& asset() const { return m_asset; }

 private:
  friend class Resources;
  std::shared_ptr<Object> m_asset;
};

class Resources {
 public:
  // Null when there is no such resource of the type (`typeName` empty or "Object": any), and, with a
  // console error naming the file, when it cannot be parsed.
  static std::shared_ptr<Object> Load(std::string_view path, std::string_view typeName = {});
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path, bundle::TypeNameOf<T>()));
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::string_view typeName = {});

  // Drops every loaded resource that only the cache holds and marks it dead (Refs to it read null),
  // and so every asset of the open bundles that only its bundle holds (loading it again parses it
  // again); repeated until none is left, so a template's textures go with it. Returns how many went.
  static size_t UnloadUnusedAssets();
  // Drops one loaded resource at once and marks it dead, whoever still holds it.
  static void UnloadAsset(const std::shared_ptr<Object>& asset);

  // Resources by path, for templates and scenes that name built-in assets; also what the built-in
  // resources' own templates use.
  static std::shared_ptr<AssetResolver> Resolver();
};

// For tests: while one lives, asynchronous loads that start wait to complete until released, so that a
// test decides in which frame each one completes. A released load reads its resource and completes in
// the next main-thread drain; loads released together complete in release order. Main thread only; one
// hold at a time (std::logic_error otherwise); loads an earlier Player left held are forgotten.
class ResourceLoadHold {
 public:
  ResourceLoadHold();
  // Releases whatever is still held, in the order the loads started.
  ~ResourceLoadHold();
  ResourceLoadHold(const ResourceLoadHold&) = delete;
  ResourceLoadHold& operator=(const ResourceLoadHold&) = delete;

  // Ignored for a request this hold does not hold, or holds no longer.
  void Release(const std::shared_ptr<ResourceRequest>& request);
  // Releases every held load, in the order they started.
  void ReleaseAll();
  // Held and not yet released.
  size_t heldCount() const;
};

}  // namespace engine
