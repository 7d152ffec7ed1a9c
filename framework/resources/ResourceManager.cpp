/*
 * Finds or makes the one loader of a path and hands the request to it. The instance requests meet
 * in CreateKeyed and differ in their key and in how a new loader starts, while LoadAsset splits
 * between shader loaders and asset loaders. They share loaderDict, so the first request for a key
 * fixes the kind of loader found there until the entry is removed.
 */
#include "framework/resources/ResourceManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/content/BundleFormat.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Player.h"
#include "framework/resources/AssetLoader.h"
#include "framework/resources/ShaderLoader.h"

namespace {

std::string Lower(std::string_view text) { return engine::bundle::LowerAscii(text); }

// One path serves one kind of loader; asking it for the other kind is the caller's mistake, and a
// silent reload would leave two loaders holding one bundle under one key.
[[noreturn]] void ThrowOtherKind(const std::string& key, std::string_view asked) {
  throw std::invalid_argument("ResourceManager: '" + key + "' is cached by another kind of loader, not as " +
                              std::string(asked));
}

// The result shares ownership with the dictionary, so the loader stays alive while it serves a
// request, even if an action run meanwhile erases its entry.
template <class Loader>
std::shared_ptr<Loader> CachedAs(const std::shared_ptr<LoaderBase>& cached, const std::string& key,
                                 std::string_view asked) {
  auto loader = std::dynamic_pointer_cast<Loader>(cached);
  if (!loader) ThrowOtherKind(key, asked);
  return loader;
}

}  // namespace

void ResourceManager::CreateGameObject(std::string_view path, engine::Transform* parent, Action action,
                                       LoaderType type) {
  // Only the key is lower-cased; the loader gets the path as the caller wrote it. "UI/Main" and
  // "ui/main" thus share one loader, which loads by the spelling of the request that made it.
  CreateKeyed(Lower(path), path, parent, std::move(action), type, {}, LoadMode::Load);
}

void ResourceManager::CreateGameObjectAsync(std::string_view path, engine::Transform* parent, Action action,
                                            LoaderType type, ProgressAction onProgressChange) {
  CreateKeyed(Lower(path), path, parent, std::move(action), type, std::move(onProgressChange), LoadMode::LoadAsync);
}

engine::GameObject* ResourceManager::CreateGameObjectSync(std::string_view path, engine::Transform* parent,
                                                          Action action, LoaderType type) {
  return CreateKeyed(std::string(path), path, parent, std::move(action), type, {}, LoadMode::LoadSync);
}

engine::GameObject* ResourceManager::CreateKeyed(const std::string& key, std::string_view path,
                                                 engine::Transform* parent, Action action, LoaderType type,
                                                 ProgressAction onProgressChange, LoadMode mode) {
  if (const auto found = loaderDict.find(key); found != loaderDict.end()) {
    // A cached loader takes the request as it is: `type` and `mode` count only for the request
    // that creates the loader.
    const auto loader = CachedAs<GameObectLoader>(found->second, key, "an object template");
    return loader->addLoadSuccess(parent, std::move(action), std::move(onProgressChange));
  }
  auto loader = std::make_shared<GameObectLoader>();
  // Entered before the load starts, so that a request for the same key made from inside the action
  // finds this loader instead of making a second one.
  loaderDict.emplace(key, loader);
  switch (mode) {
    case LoadMode::Load: loader->Load(path, parent, std::move(action), type); return nullptr;
    case LoadMode::LoadAsync:
      loader->LoadAsync(path, parent, std::move(action), type, std::move(onProgressChange));
      return nullptr;
    case LoadMode::LoadSync: return loader->LoadSync(path, parent, std::move(action), type);
  }
  return nullptr;
}

std::shared_ptr<engine::Object> ResourceManager::LoadAsset(std::string_view path, const AssetAction& action,
                                                           LoaderType type) {
  const std::string key = Lower(path);
  std::shared_ptr<engine::Object> result;
  const auto found = loaderDict.find(key);
  // The test runs on the lower-cased key and matches anywhere in it, folders included:
  // "Shaders/Water" becomes "shaders/water" and gets a ShaderLoader.
  if (key.find("shader") != std::string::npos) {
    if (found != loaderDict.end()) {
      result = CachedAs<ShaderLoader>(found->second, key, "a shader")->asset;
    } else {
      auto loader = std::make_shared<ShaderLoader>();
      loaderDict.emplace(key, loader);
      result = loader->LoadSync(path, type);
    }
  } else if (found != loaderDict.end()) {
    const auto loader = CachedAs<AssetLoader>(found->second, key, "an asset");
    // The cached loader may outlive its asset. When AliveAsset answers null, the same loader loads
    // again, so the key keeps its single entry.
    result = loader->AliveAsset();
    if (!result) result = loader->LoadSync(path, type);
  } else {
    auto loader = std::make_shared<AssetLoader>();
    loaderDict.emplace(key, loader);
    result = loader->LoadSync(path, type);
  }
  // The action runs before the call returns, and also when the result is null, so it has to check
  // what it gets.
  if (action) action(result);
  return result;
}

void ResourceManager::UnLoadAsset(std::string_view path) {
  const std::string key = Lower(path);
  const auto found = loaderDict.find(key);
  if (found == loaderDict.end()) throw std::out_of_range("ResourceManager.UnLoadAsset: no loader for '" + key + "'");
  // This copy keeps the loader alive past the erase, which invalidates `found` and may drop the
  // last other reference. UnLoad then runs with the entry already gone, whatever it answers.
  const std::shared_ptr<LoaderBase> loader = found->second;
  loaderDict.erase(found);
  loader->UnLoad();
}

void ResourceManager::UnloadUnusedAssets() {
  // Keys are gathered first and erased afterwards, because erasing the current entry would break
  // the loop over the map.
  std::vector<std::string> removed;
  for (const auto& [key, loader] : loaderDict)
    if (loader->UnLoad()) removed.push_back(key);
  for (const std::string& key : removed) loaderDict.erase(key);
  // Logs the loaders left, then those dropped: of five loaders with two released, the line ends in
  // "3   2".
  engine::Debug::LogError("loaderDict.Count:" + std::to_string(loaderDict.size()) + "   " +
                          std::to_string(removed.size()));
  // Inside a frame, objects destroyed during it still hold their assets until the frame's deferred
  // destroys; the main-thread queue runs at the start of the next frame, after them.
  const engine::Player* player = engine::Player::Current();
  if (player && player->IsInFrame())
    engine::MainThreadQueue::Post([] { engine::Resources::UnloadUnusedAssets(); });
  else
    engine::Resources::UnloadUnusedAssets();
}

std::shared_ptr<ResourceManager::AssetDictionary> ResourceManager::GetAssetDictionary() {
  return std::make_shared<AssetDictionary>();
}

// Keys compare by the address of the object, not by its content, so two equal but separate objects
// are two keys. A key set again has its value replaced.
void ResourceManager::SetAssetDictionaryValue(AssetDictionary& dictionary, const std::shared_ptr<engine::Object>& key,
                                              std::shared_ptr<engine::Object> value) {
  dictionary[key] = std::move(value);
}

std::shared_ptr<engine::Object> ResourceManager::GetAssetDictionaryValue(const AssetDictionary& dictionary,
                                                                         const std::shared_ptr<engine::Object>& key) {
  const auto found = dictionary.find(key);
  // Null stands both for a key that is absent and for one stored with a null value.
  return found == dictionary.end() ? nullptr : found->second;
}
