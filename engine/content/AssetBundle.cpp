// Threads: LoadFromFileAsync's open work (BundleArchive::Open) runs on the thread pool; everything
// else runs on the main thread. The file claims are also released by requests dying on a pool thread,
// so they sit under their own lock (a leaf).
#include "engine/content/AssetBundle.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/content/AssetDecoder.h"
#include "engine/content/BundleArchive.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ThreadPool.h"

namespace engine {

namespace detail {

// A failed open leaves archive null and puts the exception's text in error; CompleteOpen tells the
// outcomes apart by archive alone. It is filled on a pool thread and then handed over through the
// main-thread queue.
struct BundleOpenResult {
  std::unique_ptr<BundleArchive> archive;
  std::string error;
};

// Serves an open scene bundle's scenes by scene name ("Login"), by path ("Scenes/Login.scene") or by
// path without extension. The bundle detaches it when it closes.
class BundleSceneSource final : public SceneSource {
 public:
  explicit BundleSceneSource(AssetBundle& bundle) : m_bundle(&bundle) {}

  // Others may keep the source longer than the bundle lives, so the raw pointer is cleared here.
  // From then on HasScene answers false and BuildScene throws.
  void Detach() { m_bundle = nullptr; }

  bool HasScene(std::string_view name) override { return m_bundle && m_bundle->FindScene(name) >= 0; }

  void BuildScene(std::string_view name, Scene& scene) override {
    // Looked up anew, since the bundle may have been unloaded after HasScene said yes.
    const int index = m_bundle ? m_bundle->FindScene(name) : -1;
    if (index < 0) throw ContentError(std::string(name), "", "the scene's bundle was unloaded");
    m_bundle->LoadScene(index)->BuildInto(scene);
  }

 private:
  AssetBundle* m_bundle;
};

}  // namespace detail

namespace {

// A claim lasts from the attempt to open a file until that attempt fails or the bundle is
// unloaded. A bundle enters the open list in Register, after its archive has been read.
struct Registry {
  // Files that are open or being opened, by canonical path. Declared first so that it outlives the
  // bundles below at process exit, whose destructors give their claims back.
  std::mutex claimsMutex;
  std::set<std::string> claims;
  // Open bundles in opening order; main thread only.
  std::vector<std::shared_ptr<AssetBundle>> open;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// A request moves from held to released and leaves through PumpHold. Both lists own their
// requests, so one its caller has dropped stays alive while it waits.
struct HoldState {
  bool active = false;
  // Held and not yet released, in starting order.
  std::vector<std::shared_ptr<AssetBundleCreateRequest>> held;
  // Released, in release order, waiting for their work or their turn.
  std::deque<std::shared_ptr<AssetBundleCreateRequest>> released;
};

HoldState& TheHold() {
  static HoldState hold;
  return hold;
}

// A file is known by its device and inode (every path to it, links included, gives the same key); a
// path that names no file yet by its absolute, normalised text.
std::string PathClaimKey(const std::filesystem::path& path) {
  // A failure is reported through ec instead of an exception. Normalising is pure text work, so
  // "a/../b" and "b" share a key although no such file exists.
  std::error_code ec;
  return std::filesystem::absolute(path, ec).lexically_normal().string();
}

// Device 5 and inode 77 give "inode:5:77"; the separator keeps that apart from device 57 and inode
// 7.
std::string InodeClaimKey(std::uint64_t device, std::uint64_t inode) {
  std::string key = "inode:";
  key += std::to_string(device);
  key += ':';
  key += std::to_string(inode);
  return key;
}

std::string ClaimKey(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0)
    return InodeClaimKey(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino));
  return PathClaimKey(path);
}

// The same key from a file open already, which spares looking the path up a second time.
std::string ClaimKey(const detail::BundleFile& file, const std::filesystem::path& path) {
  if (const auto identity = file.Identity()) return InodeClaimKey(identity->first, identity->second);
  return ClaimKey(path);
}

// Test and insert happen under one lock, so of two openers of the same file one gets true, and
// that one owes an Unclaim.
bool Claim(const std::string& key) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.claimsMutex);
  return registry.claims.insert(key).second;
}

void Unclaim(const std::string& key) {
  // An empty key means no claim: bundles from memory, refused requests and owners that have passed
  // their claim on all end up here.
  if (key.empty()) return;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.claimsMutex);
  registry.claims.erase(key);
}

// Errors before an index is read can only guess the bundle's name: the path under the bundle folder
// ("…/AssetBundles/ui/login" is "ui/login"), else the file's name.
std::string GuessBundleName(const std::filesystem::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) parts.push_back(part.string());
  // Walked from the end, so the innermost matching folder wins. A match in last place has no
  // bundle name after it and is passed over.
  for (size_t i = parts.size(); i-- > 0;) {
    if (parts[i] != bundle::kManifestBundleName || i + 1 >= parts.size()) continue;
    std::string name;
    for (size_t j = i + 1; j < parts.size(); ++j) name += (name.empty() ? "" : "/") + parts[j];
    return name;
  }
  return path.filename().string();
}

// Where a bundle's bytes come from, for messages.
std::string Origin(const std::filesystem::path& path) { return path.empty() ? "memory" : path.string(); }

std::string Label(const std::filesystem::path& path) {
  if (path.empty()) return "the bundle from memory";
  return "the bundle " + detail::Quoted(GuessBundleName(path)) + " at " + path.string();
}

// An empty type or "Object" accepts any asset; otherwise the type names must be equal, case
// included.
bool TypeFits(std::string_view wanted, const std::string& type) {
  return wanted.empty() || wanted == "Object" || wanted == type;
}

}  // namespace

// ---- Opening -------------------------------------------------------------------------------------

AssetBundleCreateRequest::AssetBundleCreateRequest(std::filesystem::path path, std::uint32_t crc, std::uint64_t offset)
    : m_path(std::move(path)), m_crc(crc), m_offset(offset) {}

// Gives the claim back when the request dies before CompleteOpen has taken it, as when its queued
// completion is dropped. After that m_claim is empty and this does nothing.
AssetBundleCreateRequest::~AssetBundleCreateRequest() { Unclaim(m_claim); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::uint32_t crc,
                                                       std::uint64_t offset) {
  constexpr std::string_view kCaller = "AssetBundle.LoadFromFile";
  // Opened before it is claimed, so that the claim's key comes from the open file; an open already
  // claimed goes no further than that.
  detail::BundleFile file(path);
  std::string claim = ClaimKey(file, path);
  // A claim refused here belongs to whoever has the file open, so this path must not release it.
  if (!Claim(claim)) {
    Debug::LogError(std::string(kCaller) + ": cannot open " + Label(path) +
                    ": that file is already loaded (or being loaded); unload it first");
    return nullptr;
  }
  std::unique_ptr<detail::BundleArchive> archive;
  try {
    archive = detail::BundleArchive::Open(std::move(file), crc, offset);
  } catch (const std::exception& e) {
    // Until Register takes it, the claim is a plain string that nothing releases by itself. Left
    // in place, it would block later opens of the file.
    Unclaim(claim);
    Debug::LogError(std::string(kCaller) + ": cannot open " + Label(path) + ": " + e.what());
    return nullptr;
  }
  return Register(path, std::move(claim), std::move(archive), kCaller);
}

namespace {

// A manifest is read at start-up, before anything could take its place: it is the one asset whose fault
// no later load can route around.
void CheckManifests(detail::BundleArchive& archive) {
  // The decoded manifests are thrown away: decoding is run for the exception it may raise, which
  // Check and CheckBytes turn into their result.
  const bundle::BundleIndex& index = archive.index();
  for (const bundle::IndexAsset& asset : index.assets)
    if (asset.type == bundle::kManifest)
      DecodeAsset(asset.type, asset.path, archive.Read(asset.path), index.name + ":" + asset.path, nullptr);
}

}  // namespace

// Neither claims the file nor registers a bundle, so a file that is already loaded can be checked
// too. Returns the failure's text, empty when nothing failed.
std::string AssetBundle::Check(const std::filesystem::path& path, std::uint64_t offset) {
  try {
    CheckManifests(*detail::BundleArchive::Open(path, 0, offset));
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string AssetBundle::CheckBytes(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  // subspan needs an offset inside the span. 10 bytes with offset 16 are refused here; 16 bytes
  // with offset 16 go on as an empty view for OpenView to judge.
  if (bytes.size() < offset)
    return "the file has " + std::to_string(bytes.size()) + " bytes, too few for a bundle behind the offset " +
           std::to_string(offset) + " (a wrong offset, or a truncated file)";
  try {
    CheckManifests(*detail::BundleArchive::OpenView(bytes.subspan(offset)));
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> binary, std::uint32_t crc) {
  constexpr std::string_view kCaller = "AssetBundle.LoadFromMemory";
  std::unique_ptr<detail::BundleArchive> archive;
  try {
    archive = detail::BundleArchive::OpenMemory(std::move(binary), crc);
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kCaller) + ": cannot open " + Label({}) + ": " + e.what());
    return nullptr;
  }
  // No file, so no file claim: the bundle's name is what keeps a second copy out.
  return Register({}, {}, std::move(archive), kCaller);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path,
                                                                         std::uint32_t crc, std::uint64_t offset) {
  auto request = std::make_shared<AssetBundleCreateRequest>(path, crc, offset);
  // Claimed before any work is queued, so a second request for the file is refused at once, even
  // while the first is still waiting for a thread.
  std::string claim = ClaimKey(path);
  if (!Claim(claim)) {
    // m_claim stays empty on this path, so the refused request's destructor cannot release the
    // claim of the one that has the file.
    Debug::LogError("AssetBundle.LoadFromFileAsync: cannot open " + Label(path) +
                    ": that file is already loaded (or being loaded); unload it first");
    // Like every open, it completes in a later frame, never inside the call.
    MainThreadQueue::Post([request] { request->Complete(); });
    return request;
  }
  request->m_claim = std::move(claim);
  HoldState& hold = TheHold();
  // m_held is read when the result comes back and stays set after a release, so a request released
  // before its work is done still completes in its turn through PumpHold.
  if (hold.active) {
    request->m_held = true;
    hold.held.push_back(request);
  }
  // The lambda shares ownership of the request, so the caller may drop it during the open.
  // Exceptions become text here and are logged by CompleteOpen on the main thread.
  ThreadPool::Post([request] {
    auto result = std::make_shared<detail::BundleOpenResult>();
    try {
      result->archive = detail::BundleArchive::Open(request->m_path, request->m_crc, request->m_offset);
    } catch (const std::exception& e) {
      result->error = e.what();
    }
    MainThreadQueue::Post([request, result] {
      // m_result is also the sign that the work is done, so it is set before PumpHold looks. A
      // request not yet released sits in held, which the pump does not read.
      request->m_result = result;
      if (request->m_held)
        PumpHold();
      else
        CompleteOpen(request);
    });
  });
  return request;
}

void AssetBundle::PumpHold() {
  HoldState& hold = TheHold();
  // Completion follows release order, not the order in which work ends. With A released before B,
  // a finished B waits until A has its result; then both complete, A first.
  while (!hold.released.empty() && hold.released.front()->m_result) {
    // Taken off the queue before it completes, so a pump entered again from that completion would
    // start at the next request.
    auto request = std::move(hold.released.front());
    hold.released.pop_front();
    CompleteOpen(request);
  }
}

void AssetBundle::CompleteOpen(const std::shared_ptr<AssetBundleCreateRequest>& request) {
  // Moved out so that the request, which its caller may keep for long, does not hold on to the
  // open result.
  const std::shared_ptr<detail::BundleOpenResult> result = std::move(request->m_result);
  if (!result->archive) {
    // The exchange empties m_claim. Otherwise the request's destructor would erase the key a
    // second time, perhaps after a later open had claimed the same file.
    Unclaim(std::exchange(request->m_claim, {}));
    Debug::LogError("AssetBundle.LoadFromFileAsync: cannot open " + Label(request->m_path) + ": " + result->error);
  } else {
    // Register gives null when the name is taken; the request still completes, with no bundle, and
    // Register has logged why.
    request->m_bundle = Register(request->m_path, std::exchange(request->m_claim, {}), std::move(result->archive),
                                 "AssetBundle.LoadFromFileAsync");
  }
  request->Complete();
}

// The last step of all three ways to open. It takes over the claim: on success the claim moves
// into the bundle, on a name clash it is released here, so callers must not release it afterwards.
std::shared_ptr<AssetBundle> AssetBundle::Register(const std::filesystem::path& path, std::string claim,
                                                   std::unique_ptr<detail::BundleArchive> archive,
                                                   std::string_view caller) {
  Registry& registry = TheRegistry();
  const std::string& name = archive->index().name;
  for (const auto& open : registry.open) {
    if (open->name() != name) continue;
    Unclaim(claim);
    Debug::LogError(std::string(caller) + ": cannot open " + Label(path) + ": another bundle named " +
                    detail::Quoted(name) + " is already loaded from " + Origin(open->m_path) + "; unload it first");
    return nullptr;
  }
  std::shared_ptr<AssetBundle> opened(new AssetBundle(path, std::move(claim), std::move(archive)));
  registry.open.push_back(opened);
  // Without a current Player the bundle opens all the same, but its scenes are not offered to the
  // SceneManager.
  if (opened->isStreamedSceneAssetBundle() && Player::Current()) {
    opened->m_sceneSource = std::make_shared<detail::BundleSceneSource>(*opened);
    SceneManager::AddSceneSource(opened->m_sceneSource);
  }
  return opened;
}

// The base class is initialised before the members, so the name is read from the archive before
// m_archive takes it over.
AssetBundle::AssetBundle(std::filesystem::path path, std::string claim, std::unique_ptr<detail::BundleArchive> archive)
    : Object(archive->index().name),
      m_path(std::move(path)),
      m_claim(std::move(claim)),
      m_archive(std::move(archive)),
      m_index(m_archive->TakeIndex()) {
  // Checked once, so that FindExact can use binary search on a sorted index and fall back to a
  // linear scan on any other.
  m_sortedPaths =
      std::is_sorted(m_index.assets.begin(), m_index.assets.end(),
                     [](const bundle::IndexAsset& a, const bundle::IndexAsset& b) { return a.path < b.path; });
  // These lists run parallel to the index: slot i belongs to asset or scene i and is null until it
  // is loaded.
  m_loaded.resize(m_index.assets.size());
  m_loading.resize(m_index.assets.size(), false);
  m_scenes.resize(m_index.scenePaths.size());
}

AssetBundle::~AssetBundle() {
  // Only reached once the registry let go, which Unload does; this covers the process's end.
  if (m_sceneSource) m_sceneSource->Detach();
  Unclaim(m_claim);
}

// ---- The open bundles ----------------------------------------------------------------------------

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return TheRegistry().open; }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Unload edits the registry: walk a copy.
  for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

class AssetBundle::OpenResolver final : public AssetResolver {
 public:
  // The first bundle in opening order that has the full path answers; short names do not match and
  // the type is ignored. If that asset fails to load, the exception goes to the caller and no
  // further bundle is tried.
  std::shared_ptr<Object> Resolve(std::string_view path, std::string_view) override {
    const std::string lower = bundle::LowerAscii(path);
    for (const auto& open : GetAllLoadedAssetBundles()) {
      const int index = open->FindExact(lower);
      if (index >= 0) return open->LoadEntry(index);
    }
    return nullptr;
  }
};

std::shared_ptr<AssetResolver> AssetBundle::Resolver() {
  static const std::shared_ptr<AssetResolver> resolver = std::make_shared<OpenResolver>();
  return resolver;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // A null m_archive marks an unloaded bundle, so a repeated Unload does nothing and the lookups
  // answer -1.
  if (!m_archive) return;
  // Leaving the registry may drop the last owner.
  const auto keepAlive = weak_from_this().lock();
  if (m_sceneSource) {
    m_sceneSource->Detach();
    SceneManager::RemoveSceneSource(m_sceneSource);
    m_sceneSource.reset();
  }
  // The objects are taken out first and destroyed last, when the bundle is closed and off the
  // list. Without unloadAllLoadedObjects the bundle just drops its references, and assets with
  // other owners live on.
  std::vector<std::shared_ptr<Object>> loaded = std::move(m_loaded);
  for (auto& scene : m_scenes) loaded.push_back(std::move(scene));
  // Refilled with nulls so that the slots still match the index in number.
  m_loaded.assign(m_index.assets.size(), nullptr);
  m_scenes.assign(m_index.scenePaths.size(), nullptr);
  m_archive.reset();
  Unclaim(std::exchange(m_claim, {}));
  std::erase_if(TheRegistry().open, [this](const auto& open) { return open.get() == this; });
  MarkDead();
  if (unloadAllLoadedObjects)
    for (const auto& asset : loaded) Object::DestroyImmediate(asset.get());
}

void AssetBundle::DestroyNow() { Unload(false); }

size_t AssetBundle::DropUnusedAssets() {
  size_t dropped = 0;
  for (const auto& open : TheRegistry().open) {
    for (auto& asset : open->m_loaded) {
      // A count of 1 means this slot is the last shared owner; raw and weak pointers do not count.
      // An asset used by one visited later is still shared now and may have to wait for another
      // call.
      if (!asset || asset.use_count() > 1) continue;
      Object::DestroyImmediate(asset.get());
      asset.reset();
      ++dropped;
    }
  }
  return dropped;
}

// ---- Assets --------------------------------------------------------------------------------------

bool AssetBundle::isStreamedSceneAssetBundle() const { return !m_index.scenePaths.empty(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(m_index.assets.size());
  for (const auto& asset : m_index.assets) names.push_back(asset.path);
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const { return m_index.scenePaths; }

int AssetBundle::FindExact(std::string_view lowerPath) const {
  if (!m_archive) return -1;
  const auto& assets = m_index.assets;
  // Either way the first of several equal paths answers.
  const auto found =
      m_sortedPaths
          ? std::lower_bound(assets.begin(), assets.end(), lowerPath,
                             [](const bundle::IndexAsset& asset, std::string_view path) { return asset.path < path; })
          : std::find_if(assets.begin(), assets.end(),
                         [lowerPath](const bundle::IndexAsset& asset) { return asset.path == lowerPath; });
  // The binary search lands on the first path not below the wanted one, so it must be compared:
  // "b" sought among "a" and "c" lands on "c" and gives -1.
  return found == assets.end() || found->path != lowerPath ? -1 : static_cast<int>(found - assets.begin());
}

int AssetBundle::FindAsset(std::string_view name, std::string_view typeName) const {
  if (!m_archive) return -1;
  const std::string lower = bundle::LowerAscii(name);
  // A full path wins over short names. When its type does not fit, the scan below may still find
  // another asset, and index order decides between equal names.
  if (const int exact = FindExact(lower); exact >= 0 && TypeFits(typeName, m_index.assets[exact].type)) return exact;
  for (size_t i = 0; i < m_index.assets.size(); ++i) {
    const bundle::IndexAsset& asset = m_index.assets[i];
    if (!TypeFits(typeName, asset.type)) continue;
    if (bundle::FileName(asset.path) == lower || bundle::AssetObjectName(asset.path) == lower)
      return static_cast<int>(i);
  }
  return -1;
}

// Scene names are compared with their case kept, unlike asset names, which are lower-cased first.
int AssetBundle::FindScene(std::string_view name) const {
  if (!m_archive) return -1;
  for (size_t i = 0; i < m_index.scenePaths.size(); ++i) {
    const std::string& path = m_index.scenePaths[i];
    // For "Scenes/Login.scene" the length is 18 - 11 + 5 = 12, which leaves "Scenes/Login".
    const std::string_view withoutExtension = std::string_view(path).substr(
        0, path.size() - bundle::FileName(path).size() + bundle::AssetObjectName(path).size());
    if (path == name || withoutExtension == name || bundle::AssetObjectName(path) == name) return static_cast<int>(i);
  }
  return -1;
}

bool AssetBundle::Contains(std::string_view name) const { return FindAsset(name, {}) >= 0; }

std::string AssetBundle::Describe() const {
  return "AssetBundle " + detail::Quoted(name()) + " (" + Origin(m_path) + ")";
}

// Throws on failure, which LoadAsset turns into a log line. The index is not checked: it must come
// from FindAsset or FindExact on a bundle that is still open.
std::shared_ptr<Object> AssetBundle::LoadEntry(int index) {
  const auto slot = static_cast<size_t>(index);
  const bundle::IndexAsset& asset = m_index.assets[slot];
  // An asset someone destroyed is parsed again, as if it had never been loaded.
  if (m_loaded[slot] && m_loaded[slot]->IsAlive()) return m_loaded[slot];
  const std::string source = name() + ":" + asset.path;
  // Decoding can come back here through OpenResolver for the assets this one uses. A slot still
  // marked means the chain has returned to its start; if A uses B and B uses A, it would otherwise
  // recurse without end.
  if (m_loading[slot])
    throw ContentError(source, "", "it refers back to itself through the assets it uses (a reference cycle)");
  m_loading[slot] = true;
  // Clears the mark on return and on throw alike; left set, it would make the next try after a
  // failed load report a cycle.
  struct Done {
    std::vector<bool>& loading;
    size_t slot;
    ~Done() {
      if (slot < loading.size()) loading[slot] = false;
    }
  } done{m_loading, slot};

  std::vector<std::uint8_t> bytes;
  try {
    bytes = m_archive->Read(asset.path);
  } catch (const std::exception& e) {
    throw ContentError(source, "", std::string("cannot read it from ") + Origin(m_path) + ": " + e.what());
  }
  auto loaded = DecodeAsset(asset.type, asset.path, std::move(bytes), source, Resolver().get());
  // Reached only when decoding did not throw, so a failed load is not cached and the next call
  // tries again.
  m_loaded[slot] = loaded;
  return loaded;
}

std::shared_ptr<SceneTemplate> AssetBundle::LoadScene(int index) {
  const auto slot = static_cast<size_t>(index);
  // There is no cycle mark here: OpenResolver searches assets, not scene paths, so a scene's
  // references do not lead back to this method.
  if (m_scenes[slot] && m_scenes[slot]->IsAlive()) return m_scenes[slot];
  const std::string& path = m_index.scenePaths[slot];
  // The index keeps the scene path's own case, but the archive is read by the lower-cased one:
  // "Scenes/Login.scene" is read as "scenes/login.scene".
  const std::string entry = bundle::LowerAscii(path);
  const std::string source = name() + ":" + path;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = m_archive->Read(entry);
  } catch (const std::exception& e) {
    throw ContentError(source, "", std::string("cannot read it from ") + Origin(m_path) + ": " + e.what());
  }
  auto scene = std::dynamic_pointer_cast<SceneTemplate>(
      DecodeAsset(bundle::kSceneTemplate, entry, std::move(bytes), source, Resolver().get()));
  m_scenes[slot] = scene;
  return scene;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, std::string_view typeName) {
  if (!m_archive) {
    Debug::LogError(Describe() + ": LoadAsset(" + detail::Quoted(name) + ") after the bundle was unloaded");
    return nullptr;
  }
  const int index = FindAsset(name, typeName);
  // An unknown name gives null without a log line, while an asset that is found but fails to load
  // is logged.
  if (index < 0) return nullptr;
  try {
    return LoadEntry(index);
  } catch (const std::exception& e) {
    Debug::LogError(Describe() + ": cannot load " + detail::Quoted(m_index.assets[static_cast<size_t>(index)].path) +
                    ": " + e.what());
    return nullptr;
  }
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, std::string_view typeName) {
  auto request = std::make_shared<AssetBundleRequest>();
  // The lambda owns the bundle and its own copies of both strings, because the views passed in may
  // be gone by the time it runs.
  MainThreadQueue::Post(
      [request, self = shared_from_this(), name = std::string(name), typeName = std::string(typeName)] {
        // If the bundle was unloaded in the meantime, the request still completes, with its asset
        // unset and without the error LoadAsset would log.
        if (self->m_archive) request->m_asset = self->LoadAsset(name, typeName);
        request->Complete();
      });
  return request;
}

const std::string& AssetBundle::mainAssetName() const { return m_index.mainAsset; }

std::shared_ptr<Object> AssetBundle::mainAsset() {
  if (m_index.mainAsset.empty()) return nullptr;
  return LoadAsset(m_index.mainAsset);
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<Object>> assets;
  // Each asset goes through LoadAsset, so one that fails is logged and left out while the others
  // still load.
  for (const auto& asset : m_index.assets)
    if (auto loaded = LoadAsset(asset.path, asset.type)) assets.push_back(std::move(loaded));
  return assets;
}

// ---- The test hold -------------------------------------------------------------------------------

AssetBundleOpenHold::AssetBundleOpenHold() {
  HoldState& hold = TheHold();
  if (hold.active) throw std::logic_error("AssetBundleOpenHold: another hold is active; one at a time");
  hold.active = true;
  // Releases still pending belong to an earlier hold whose Player ended before they completed: their
  // completions were dropped with its main-thread queue, and they would block these forever.
  hold.held.clear();
  hold.released.clear();
}

AssetBundleOpenHold::~AssetBundleOpenHold() {
  HoldState& hold = TheHold();
  // Requests still held follow those already released, in the order they were started.
  for (auto& request : hold.held) hold.released.push_back(std::move(request));
  hold.held.clear();
  hold.active = false;
  // Work that ended during the hold has no callback left to pump it, so a pump is queued here;
  // without it those requests could wait forever.
  MainThreadQueue::Post(&AssetBundle::PumpHold);
}

void AssetBundleOpenHold::Release(const std::shared_ptr<AssetBundleCreateRequest>& request) {
  HoldState& hold = TheHold();
  const auto found = std::find(hold.held.begin(), hold.held.end(), request);
  // A request that is unknown or already released is ignored, so releasing twice does not queue it
  // twice.
  if (found == hold.held.end()) return;
  hold.released.push_back(*found);
  hold.held.erase(found);
  MainThreadQueue::Post(&AssetBundle::PumpHold);
}

size_t AssetBundleOpenHold::heldCount() const { return TheHold().held.size(); }

}  // namespace engine
