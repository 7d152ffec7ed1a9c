// The path-based front of the content stack: one cached loader per path. Object templates are loaded
// once and instantiated per request; assets are handed out from the cache while somebody still holds
// them; shaders stay loaded. Windows, pooled units and effects instantiate through it; the Lua host,
// the map files and shader look-ups load assets through it. Exported to the scripts. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/resources/GameObectLoader.h"
#include "framework/resources/LoaderType.h"

namespace engine {
class GameObject;
class Object;
class Transform;
}  // namespace engine

class LoaderBase;

class ResourceManager {
 public:
  using Action = GameObectLoader::Action;
  using ProgressAction = GameObectLoader::ProgressAction;
  using AssetAction = std::function<void(std::shared_ptr<engine::Object> asset)>;
  using AssetDictionary = std::map<std::shared_ptr<engine::Object>, std::shared_ptr<engine::Object>>;

  ResourceManager() = default;

  // Keyed by the lower-cased path. The instance reaches `action` before the call returns when the
  // template is loaded; a load still in flight for the path serves the request at its completion.
  // A path cached for an asset is refused with std::invalid_argument.
  static void CreateGameObject(std::string_view path, engine::Transform* parent, Action action,
                               LoaderType type = LoaderType::None);
  static void CreateGameObjectAsync(std::string_view path, engine::Transform* parent, Action action,
                                    LoaderType type = LoaderType::None, ProgressAction onProgressChange = {});
  // Keyed by the path exactly as given, so paths differing in case have loaders of their own.
  static engine::GameObject* CreateGameObjectSync(std::string_view path, engine::Transform* parent, Action action,
                                                  LoaderType type = LoaderType::None);

  // A live cached asset costs one look-up. Paths containing "shader" get a loader that never lets go.
  // A path cached for an object template is refused with std::invalid_argument.
  static std::shared_ptr<engine::Object> LoadAsset(std::string_view path, const AssetAction& action = {},
                                                   LoaderType type = LoaderType::None);

  // Drops the path's loader and lets it release what it can. std::out_of_range when the path has none.
  static void UnLoadAsset(std::string_view path);
  // Drops every loader that can go; then the engine unloads what nobody references any more, after
  // the frame's deferred destroys when called inside a frame, so that objects destroyed this frame no
  // longer hold their assets.
  static void UnloadUnusedAssets();

  // For the scripts: a map from object to object.
  static std::shared_ptr<AssetDictionary> GetAssetDictionary();
  static void SetAssetDictionaryValue(AssetDictionary& dictionary, const std::shared_ptr<engine::Object>& key,
                                      std::shared_ptr<engine::Object> value);
  static std::shared_ptr<engine::Object> GetAssetDictionaryValue(const AssetDictionary& dictionary,
                                                                 const std::shared_ptr<engine::Object>& key);

  static inline std::map<std::string, std::shared_ptr<LoaderBase>> loaderDict;

 private:
  enum class LoadMode { Load, LoadAsync, LoadSync };
  static engine::GameObject* CreateKeyed(const std::string& key, std::string_view path, engine::Transform* parent,
                                         Action action, LoaderType type, ProgressAction onProgressChange,
                                         LoadMode mode);
};
