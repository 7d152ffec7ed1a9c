/*
 * Routes load and unload requests by loader type, either to the engine's resources or to the
 * bundle manager. GetABPath first puts paths from certain folders under "Parent". Loading and
 * unloading both apply it, so callers must pass the same unprefixed path to each for the two to
 * meet on one bundle.
 */
#include "framework/resources/LoadManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/content/BundleFormat.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"

namespace {

std::string Lower(std::string_view text) { return engine::bundle::LowerAscii(text); }

// The path is lowered but the list entries are not, so an entry has to be lower case to match.
// With an entry "ui/", the path "UI/Main" would match.
bool NeedsParent(std::string_view path) {
  const std::string lower = Lower(path);
  return std::any_of(LoadManager::needParentList.begin(), LoadManager::needParentList.end(),
                     [&lower](const std::string& folder) { return lower.starts_with(folder); });
}

}  // namespace

std::string LoadManager::GetABPath(std::string_view path) {
  if (NeedsParent(path)) return AssetBundlePath::Join({"Parent", path});
  return std::string(path);
}

std::shared_ptr<engine::Object> LoadManager::Load(std::string_view path, LoaderType type) {
  if (type == LoaderType::Resources) return engine::Resources::Load(GetABPath(path));
  return AssetBundleManager::Instance().LoadMainAsset(GetABPath(path));
}

void LoadManager::LoadAsync(std::string_view path, AssetAction successAction, LoaderType type,
                            ProgressAction onProgressChange, FailedAction onFailed) {
  if (type == LoaderType::Resources) {
    // This branch loads at once and calls back before returning. Whatever came back, null
    // included, goes to successAction; onFailed and the progress callback are not used.
    std::shared_ptr<engine::Object> asset = engine::Resources::Load(GetABPath(path));
    if (successAction) successAction(std::move(asset));
    return;
  }
  AssetBundleManager::FailedAction failed;
  // Wrapped only when set, so that an empty callback stays empty for the manager instead of
  // becoming a lambda that calls nothing. The message is dropped.
  if (onFailed) failed = [onFailed](const std::string&) { onFailed(); };
  AssetBundleManager::Instance().LoadMainAssetAsync(
      GetABPath(path), std::move(successAction),
      type == LoaderType::AssetBundle ? std::move(onProgressChange) : ProgressAction{}, std::move(failed));
}

void LoadManager::UnLoad(std::string_view path, LoaderType type, const std::shared_ptr<engine::Object>& asset) {
  switch (type) {
    case LoaderType::Resources:
      // Resources are released by object, so the asset is needed here; the bundle branch goes by
      // name and ignores it.
      if (asset) engine::Resources::UnloadAsset(asset);
      return;
    case LoaderType::AssetDataBase: return;
    default:
      // The load counted the bundle under its normalized name; the manager normalizes again anyway.
      AssetBundleManager::Instance().Unload(Lower(GetABPath(path)), true);
      return;
  }
}

// Tries the extensions in list order and the first existing file wins: with both ".asset" and
// ".png" present, the ".asset" path is returned. If none exists, the result is the base path
// without an extension, not an empty string.
std::string LoadManager::GetFilePath(std::string_view path) {
  static constexpr const char* kExtensions[] = {".asset", ".png", ".jpg", ".tga",     ".proto.txt", ".prefab", ".bytes",
                                                ".xml",   ".ogg", ".mat", ".lua.txt", ".shader",    ".mp3"};
  const std::string base = NeedsParent(path) ? AssetBundlePath::Join({"Assets", "UpdateRes", "Parent", path})
                                             : AssetBundlePath::Join({"Assets", "UpdateRes", path});
  for (const char* extension : kExtensions) {
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a candidate counts as
    // absent and the next one is tried.
    if (std::filesystem::exists(base + extension, ec)) return base + extension;
  }
  engine::Debug::LogError(base + " not found");
  return base;
}

// Registering changes no loader type by itself; the type is set when the installed function is
// called.
void RegisterLoaderTypeSwitch() {
  ApplicationSettings::LoaderTypeSwitch = [](bool debugMode) {
    LoadManager::Instance().SetGlobalLoaderType(debugMode ? LoaderType::AssetDataBase : LoaderType::AssetBundle);
  };
}
