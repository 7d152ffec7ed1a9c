// The switch between the two sources of content: the built-in resources and the asset bundles of
// AssetBundleManager. It also owns the one folder rule of the content scheme: some top folders live
// under "Parent" in the bundle folder. Exported to the scripts. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingleInstance.h"
#include "framework/resources/LoaderType.h"

namespace engine {
class Object;
}

class LoadManager : public SingleInstance<LoadManager> {
 public:
  using AssetAction = std::function<void(std::shared_ptr<engine::Object> asset)>;
  using ProgressAction = std::function<void(float)>;
  using FailedAction = std::function<void()>;

  // Top folders whose assets are packed under "Parent" (lower case, with their slash).
  static inline std::vector<std::string> needParentList = {"cg/", "character/", "prop/", "scenes/"};

  LoaderType GetGlobalLoaderType() const { return globalLoaderType; }
  void SetGlobalLoaderType(LoaderType type) { globalLoaderType = type; }

  // "Parent/" + path when the path's lower-cased form begins with one of needParentList; the path's
  // own case is kept, because built-in resources are named case-sensitively.
  static std::string GetABPath(std::string_view path);

  // `type` is never None here: the loaders resolve it first. Null when nothing could be loaded (the
  // bundle manager or the resources logged why).
  std::shared_ptr<engine::Object> Load(std::string_view path, LoaderType type);
  // Built-in resources answer at once; bundles answer from a routine. `onFailed` hears a bundle load
  // that yields nothing, so that the caller is not left waiting for good.
  void LoadAsync(std::string_view path, AssetAction successAction, LoaderType type, ProgressAction onProgressChange,
                 FailedAction onFailed = {});
  // Gives back what one Load or LoadAsync of the path took: the built-in asset, or one count of the
  // bundle under the lower-cased name the load counted it by.
  void UnLoad(std::string_view path, LoaderType type, const std::shared_ptr<engine::Object>& asset);

  // For the scripts: the editor file of an asset path, found by trying the content's extensions in
  // turn; the base path, with an error, when none exists.
  static std::string GetFilePath(std::string_view path);

  LoaderType globalLoaderType = LoaderType::None;
};

// Hangs the global loader type on ApplicationSettings' debug-mode setter, which then sets it to
// AssetBundle (AssetDataBase in debug mode, which is never stored). The client calls it once at
// start-up, before the start scene sets the debug mode; a repeat does nothing more.
void RegisterLoaderTypeSwitch();
