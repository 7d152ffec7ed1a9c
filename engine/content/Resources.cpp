/*
 * Finds, decodes and caches assets under the data path's Resources folder. Load, LoadAsync and the
 * resolver all end in LoadOrThrow, which looks the file up, tries the cache and only then reads
 * and decodes. Load logs a failure and returns null, while the resolver lets it propagate to the
 * loader that asked. LoadAsync hands its work to the main thread queue, or parks it while a
 * ResourceLoadHold is active. The unload functions work on the same cache.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/content/AssetDecoder.h"
#include "engine/content/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

constexpr std::string_view kFolder = "Resources";

// Loaded resources of the current data folder, by the full path of their file. A Player on another
// data folder starts with none: what the last one loaded belongs to content no longer served.
std::map<std::string, std::shared_ptr<Object>>& Cache() {
  static std::filesystem::path dataPath;
  static std::map<std::string, std::shared_ptr<Object>> cache;
  // Checked on every call, so the switch takes effect at the next use. Clearing drops only the
  // cache's own pointers; an asset held elsewhere lives on.
  if (dataPath != Application::dataPath()) {
    cache.clear();
    dataPath = Application::dataPath();
  }
  return cache;
}

// An empty `file` means that nothing matched.
struct Found {
  std::filesystem::path file;
  std::string relative;
  std::string_view type;
};

// The file `path` names, or an empty result. Throws ContentError for a refused name.
Found FindFile(std::string_view path, std::string_view typeName) {
  if (const std::string why = bundle::CheckRelativePath(path); !why.empty())
    throw ContentError(std::string(kFolder) + "/" + std::string(path), "", "refused the resource name: " + why);
  // "ui/icons/hero" splits into the folder "ui/icons" and the stem "hero"; a name without a slash
  // is looked up in the Resources folder itself.
  const size_t slash = path.rfind('/');
  const std::string folderPart(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
  const std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::filesystem::path folder = Application::dataPath() / kFolder / folderPart;

  // With the error code, a missing folder yields no names and so an empty result, not an
  // exception.
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting makes the same file win each time when several match.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (bundle::AssetObjectName(name) != stem) continue;
    const std::string_view type = bundle::AssetTypeForPath(name);
    // No type name, or "Object", accepts any recognised type; another name must match exactly.
    if (type.empty() || !(typeName.empty() || typeName == "Object" || typeName == type)) continue;
    const std::string relative = folderPart.empty() ? name : folderPart + "/" + name;
    return Found{folder / name, std::string(kFolder) + "/" + relative, type};
  }
  return {};
}

// Throws ContentError naming the file for content that cannot be parsed.
std::shared_ptr<Object> LoadOrThrow(std::string_view path, std::string_view typeName) {
  const Found found = FindFile(path, typeName);
  if (found.file.empty()) return nullptr;
  const std::string key = found.file.string();
  auto& cache = Cache();
  // A destroyed asset still in the cache counts as a miss, and the fresh one replaces it below.
  if (const auto cached = cache.find(key); cached != cache.end() && cached->second->IsAlive()) return cached->second;

  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(found.file, ec);
  std::ifstream in(found.file, std::ios::binary);
  // When the size query fails, `size` is a huge error value, so nothing is allocated for it and
  // the check below throws.
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (ec || !in) throw ContentError(found.relative, "", "cannot read " + key);
  // Decoding gets the resolver, so an asset can pull in others through this same function. The
  // entry is stored only afterwards, so a failed decode leaves none for this file.
  auto asset = DecodeAsset(found.type, found.relative, std::move(bytes), found.relative, Resources::Resolver().get());
  cache[key] = asset;
  return asset;
}

// `request` is the identity Release searches by; `complete` is the work that gets posted.
struct HeldLoad {
  std::shared_ptr<ResourceRequest> request;
  std::function<void()> complete;
};

struct LoadHoldState {
  bool active = false;
  // In starting order.
  std::vector<HeldLoad> held;
};

LoadHoldState& TheLoadHold() {
  static LoadHoldState hold;
  return hold;
}

class ResourcesResolver final : public AssetResolver {
 public:
  std::shared_ptr<Object> Resolve(std::string_view path, std::string_view wantedType) override {
    return LoadOrThrow(path, wantedType);
  }
};

}  // namespace

std::shared_ptr<Object> Resources::Load(std::string_view path, std::string_view typeName) {
  try {
    return LoadOrThrow(path, typeName);
  } catch (const std::exception& e) {
    Debug::LogError("Resources.Load(" + detail::Quoted(path) + "): " + e.what());
    return nullptr;
  }
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, std::string_view typeName) {
  auto request = std::make_shared<ResourceRequest>();
  // Owns copies of both strings, because the caller's views may be gone when the queue runs it.
  // The file is looked up then, not now.
  std::function<void()> complete = [request, path = std::string(path), typeName = std::string(typeName)] {
    // Load turns exceptions into null, so a failed load still completes its request, with no
    // asset.
    request->m_asset = Load(path, typeName);
    request->Complete();
  };
  if (LoadHoldState& hold = TheLoadHold(); hold.active)
    hold.held.push_back(HeldLoad{request, std::move(complete)});
  else
    MainThreadQueue::Post(std::move(complete));
  return request;
}

size_t Resources::UnloadUnusedAssets() {
  auto& cache = Cache();
  size_t unloaded = 0;
  // Dropping an asset may leave what only it held unused: sweep until a pass finds nothing.
  while (true) {
    size_t pass = AssetBundle::DropUnusedAssets();
    for (auto it = cache.begin(); it != cache.end();) {
      // A count of 1 means that only the cache holds the asset. Destroyed assets leave the cache
      // even if someone still holds them.
      if (it->second.use_count() > 1 && it->second->IsAlive()) {
        ++it;
        continue;
      }
      // Taken out of the map before erasing, so the object outlives its entry until it has been
      // destroyed.
      const std::shared_ptr<Object> asset = std::move(it->second);
      it = cache.erase(it);
      // Not counted, so that `unloaded` covers only assets destroyed by this sweep.
      if (!asset->IsAlive()) continue;
      Object::DestroyImmediate(asset.get());
      ++pass;
    }
    // If A alone holds B and B comes first in the map, pass one drops A, pass two drops B and pass
    // three finds nothing: the result is 2.
    if (pass == 0) return unloaded;
    unloaded += pass;
  }
}

void Resources::UnloadAsset(const std::shared_ptr<Object>& asset) {
  if (!asset) return;
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    // An asset that is not in this cache is left alone.
    if (it->second != asset) continue;
    cache.erase(it);
    Object::DestroyImmediate(asset.get());
    return;
  }
}

ResourceLoadHold::ResourceLoadHold() {
  LoadHoldState& hold = TheLoadHold();
  // Throwing here means this object's destructor never runs, so the hold already active keeps its
  // state.
  if (hold.active) throw std::logic_error("ResourceLoadHold: another hold is active; one at a time");
  hold.active = true;
  hold.held.clear();
}

// Loads still waiting are posted, not dropped, so their requests can complete.
ResourceLoadHold::~ResourceLoadHold() {
  ReleaseAll();
  TheLoadHold().active = false;
}

void ResourceLoadHold::Release(const std::shared_ptr<ResourceRequest>& request) {
  auto& held = TheLoadHold().held;
  const auto found =
      std::find_if(held.begin(), held.end(), [&request](const HeldLoad& load) { return load.request == request; });
  // A request already released, or never held, is ignored.
  if (found == held.end()) return;
  MainThreadQueue::Post(std::move(found->complete));
  held.erase(found);
}

void ResourceLoadHold::ReleaseAll() {
  // The list is taken out whole and posted in starting order; the clear is there because a
  // moved-from vector has no guaranteed content.
  auto held = std::move(TheLoadHold().held);
  TheLoadHold().held.clear();
  for (HeldLoad& load : held) MainThreadQueue::Post(std::move(load.complete));
}

size_t ResourceLoadHold::heldCount() const { return TheLoadHold().held.size(); }

std::shared_ptr<AssetResolver> Resources::Resolver() {
  static const std::shared_ptr<AssetResolver> resolver = std::make_shared<ResourcesResolver>();
  return resolver;
}

}  // namespace engine
