#include "framework/resources/AssetBundleManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/content/AssetBundle.h"
#include "engine/content/AssetBundleManifest.h"
#include "engine/content/BundleFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/platform/PackagedFiles.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ContainedPath.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPackageInfo = "Android/PackageInfo.txt";
// What content that cannot be used is renamed to, beside itself.
constexpr std::string_view kSetAsideSuffix = ".bad";
constexpr std::string_view kManifestAsset = "AssetBundleManifest";
// However long a synchronous load waits for the engine to finish an open already under way; an open
// reads only the archive's directory and index, so this is reached only when the open is stuck.
constexpr std::chrono::seconds kTakeOverLimit{30};

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(text).append("'");
  return quoted;
}

// Script callbacks run one after another from the same walk: one that throws must not keep the others
// from hearing about their bundles.
template <class Action, class... Args>
void CallGuarded(const Action& action, std::string_view what, const std::string& bundle, Args&&... args) {
  if (!action) return;
  try {
    action(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    engine::Debug::LogError("AssetBundleManager: the " + std::string(what) + " callback of the request for " +
                            Quoted(bundle) + " threw: " + e.what());
  } catch (...) {
    engine::Debug::LogError("AssetBundleManager: the " + std::string(what) + " callback of the request for " +
                            Quoted(bundle) + " threw an exception that is no std::exception");
  }
}

// A routine on the persistent routine host, so that it outlives the scene that asked for it.
bool Launch(engine::Routine routine, const std::string& bundle) {
  CoroutineHelper* host = CoroutineHelper::Instance();
  if (host && host->StartCoroutine(std::move(routine))) return true;
  engine::Debug::LogError("AssetBundleManager: cannot start the asynchronous load of " + Quoted(bundle) +
                          ": there is no running routine host");
  return false;
}

// The asset whose path, less its extension (or extensions, as in "main.lua.txt"), is the bundle's name
// or ends in "/" + that name; only when none is, the first whose path contains the name, so that the
// bundle "ui/login" never answers "ui/login_bg.png" while it holds "ui/login.prefab".
std::string FindMainAssetName(const engine::AssetBundle& bundle, const std::string& name) {
  // A bundle that names its main asset has said which one it is (the name is still part of it, as for
  // every main asset; a lone asset the packer took as main needs not be).
  if (const std::string& declared = bundle.mainAssetName(); declared.find(name) != std::string::npos) return declared;
  const std::vector<std::string> assets = bundle.GetAllAssetNames();
  const auto isMain = [&name](std::string_view stem) {
    return stem == name ||
           (stem.size() > name.size() && stem.ends_with(name) && stem[stem.size() - name.size() - 1] == '/');
  };
  for (const std::string& asset : assets) {
    const std::string_view path(asset);
    const size_t slash = path.rfind('/');
    const size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
    if (isMain(path)) return asset;
    for (size_t dot = path.find('.', fileStart); dot != std::string_view::npos; dot = path.find('.', dot + 1))
      if (dot > fileStart && isMain(path.substr(0, dot))) return asset;
  }
  for (const std::string& asset : assets)
    if (asset.find(name) != std::string::npos) return asset;
  return {};
}

// The engine finishes an asynchronous open only in a drain of its main-thread queue. Runs the drain
// until this one has finished; false when it cannot finish now: the caller is itself inside a drain
// (what it waits for can only run after it), or the open is stuck.
bool FinishOpenNow(const std::shared_ptr<engine::AssetBundleCreateRequest>& request) {
  const auto deadline = std::chrono::steady_clock::now() + kTakeOverLimit;
  while (!request->IsDone()) {
    auto drained = std::make_shared<bool>(false);
    engine::MainThreadQueue::Post([drained] { *drained = true; });
    engine::MainThreadQueue::Drain();
    if (!*drained) return false;
    if (request->IsDone()) break;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string ReadCurrentVersion() {
  try {
    const nlohmann::json info = engine::ParseJsonText(PackagedFiles::ReadTextFromStreamingAssets(kPackageInfo));
    if (!info.is_object()) throw std::runtime_error("it holds no JSON object");
    const auto found = info.find("appVer");
    if (found == info.end() || found->is_null()) throw std::runtime_error("it has no \"appVer\"");
    std::string version = found->is_string() ? found->get<std::string>() : found->dump();
    // It names the version's download folder.
    if (const std::string why = ContainedPath::WhyNotOneName(version); !why.empty())
      throw std::runtime_error("its \"appVer\" " + ContainedPath::Quoted(version) + " cannot name a folder: " + why);
    return version;
  } catch (const std::exception& e) {
    engine::Debug::LogError("获取当前版本出错: " + std::string(kPackageInfo) + ": " + e.what() +
                            "; the content version stays empty");
  }
  return {};
}

}  // namespace

// ---- BundleLoadInfo ------------------------------------------------------------------------------

void BundleLoadInfo::Init(std::string path, std::vector<std::string> dependencyPaths, LoadedAction loaded,
                          ProgressAction onProgressChange, const OpenTest& isOpen, FailedAction onFailed) {
  this->path = std::move(path);
  this->dependencyPaths = std::move(dependencyPaths);
  this->loaded = std::move(loaded);
  this->onProgressChange = std::move(onProgressChange);
  this->onFailed = std::move(onFailed);
  num = 0.0f;
  m_awaited.clear();
  m_finished = false;
  for (const std::string& dependency : this->dependencyPaths)
    if (!isOpen(dependency)) m_awaited.push_back(dependency);
  if (!isOpen(this->path)) m_awaited.push_back(this->path);
  allNum = static_cast<float>(m_awaited.size());
}

bool BundleLoadInfo::contains(std::string_view name) const {
  return name == path || std::find(dependencyPaths.begin(), dependencyPaths.end(), name) != dependencyPaths.end();
}

void BundleLoadInfo::AddLoadedNum() { num += 1.0f; }

float BundleLoadInfo::GetProgress() const { return allNum == 0.0f ? 1.0f : num / allNum; }

bool BundleLoadInfo::IsAllLoaded() const { return num == allNum; }

bool BundleLoadInfo::TakeAwaited(std::string_view name) {
  const auto found = std::find(m_awaited.begin(), m_awaited.end(), name);
  if (found == m_awaited.end()) return false;
  m_awaited.erase(found);
  return true;
}

bool BundleLoadInfo::Awaits(std::string_view name) const {
  return std::find(m_awaited.begin(), m_awaited.end(), name) != m_awaited.end();
}

// ---- The open in flight --------------------------------------------------------------------------

// Keeps a bundle's entry in m_bundleLoading for as long as its asynchronous open runs. A routine that
// dies half-way (its host destroyed) takes the entry with it, so that later requests open the bundle
// afresh instead of joining an open nobody finishes.
class AssetBundleManager::OpenInFlight {
 public:
  OpenInFlight(AssetBundleManager& manager, std::string name) : m_manager(manager), m_name(std::move(name)) {
    m_manager.m_bundleLoading[m_name] = nullptr;
  }
  ~OpenInFlight() {
    const auto found = m_manager.m_bundleLoading.find(m_name);
    if (found != m_manager.m_bundleLoading.end() && found->second == m_request) m_manager.m_bundleLoading.erase(found);
  }
  OpenInFlight(const OpenInFlight&) = delete;
  OpenInFlight& operator=(const OpenInFlight&) = delete;

  void Set(std::shared_ptr<engine::AssetBundleCreateRequest> request) {
    m_request = std::move(request);
    m_manager.m_bundleLoading[m_name] = m_request;
  }
  // False once a synchronous load took the open over and registered the bundle itself.
  bool StillOurs() const {
    const auto found = m_manager.m_bundleLoading.find(m_name);
    return found != m_manager.m_bundleLoading.end() && found->second == m_request;
  }

 private:
  AssetBundleManager& m_manager;
  std::string m_name;
  std::shared_ptr<engine::AssetBundleCreateRequest> m_request;
};

// ---- Construction and start-up -------------------------------------------------------------------

AssetBundleManager::AssetBundleManager()
    : currentVersion(ReadCurrentVersion()),
      assetBundleVersionPath(
          AssetBundlePath::Join({engine::Application::persistentDataPath().string(), AssetBundlePath::PlatformName(),
                                 currentVersion, AssetBundlePath::bundlePath})) {}

AssetBundleManager::~AssetBundleManager() = default;

std::string AssetBundleManager::NormalizeBundleName(std::string_view path) {
  std::string name = engine::bundle::LowerAscii(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

void AssetBundleManager::Init(bool record) {
  SetUpRecords(record);
  m_streamingAssetBundlePath = AssetBundlePath::GetStreamingBundlePath();
  m_packagedPaths.clear();
  m_cachedAssetBundlePath = AssetBundlePath::GetCachedBundlePath();
  assetBundleDic.clear();
  assetsLoaded.emplace();
  m_assetBundleManifest.reset();
  m_dependencies.clear();

  // Each failed try sets one writable folder aside, so the packaged manifest is tried at the latest third.
  for (int attempt = 0;; ++attempt) {
    const std::string path = GetAssetBundlePath(m_manifestFilePath);
    std::string why;
    std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(path, 0, offSet);
    std::shared_ptr<engine::AssetBundleManifest> manifest;
    if (!bundle) {
      why = "cannot open the manifest bundle " + Quoted(m_manifestFilePath) + " at " + path + " (the console says why)";
    } else if (manifest = bundle->LoadAsset<engine::AssetBundleManifest>(kManifestAsset); !manifest) {
      bundle->Unload(true);
      why = "the manifest bundle " + Quoted(m_manifestFilePath) + " at " + path + " holds no readable asset " +
            Quoted(kManifestAsset) + " (the console says why)";
    }
    if (manifest) {
      m_assetBundleManifest = std::move(manifest);
      AddToDic(m_manifestFilePath);
      loaded(m_manifestFilePath, bundle);
      return;
    }
    if (path == AssetBundlePath::Join({m_streamingAssetBundlePath, m_manifestFilePath}) || attempt >= 2)
      throw std::runtime_error("AssetBundleManager.Init: " + why + "; no bundle can be loaded without it");
    SetAsideContentOf(path, why);
  }
}

void AssetBundleManager::SetAsideContentOf(const std::string& manifestPath, const std::string& why) {
  // The folder the manifest came from holds the content it describes: bundles of that content are
  // not to be opened under another manifest.
  const std::string folder = manifestPath == AssetBundlePath::Join({assetBundleVersionPath, m_manifestFilePath})
                                 ? assetBundleVersionPath
                                 : m_cachedAssetBundlePath;
  const std::string record = AssetBundlePath::CachedResVersionPath();
  std::string moved;
  for (const std::string& path : {folder, record}) {
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    const std::string aside = path + std::string(kSetAsideSuffix);
    // Only the latest of the content set aside is kept: it is the one that explains this start.
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    if (ec)
      throw std::runtime_error("AssetBundleManager.Init: " + why + ", and " + path + " cannot be set aside as " +
                               aside + " (" + ec.message() + "); no bundle can be loaded without a manifest");
    moved += (moved.empty() ? "" : " and ") + path + " as " + aside;
  }
  engine::Debug::LogError("AssetBundleManager.Init: " + why + "; set aside " + moved +
                          ", so the client starts from the shipped content and the next check patches again");
}

bool AssetBundleManager::CanLoad(const std::string& name, std::string_view caller) const {
  if (!m_assetBundleManifest) {
    engine::Debug::LogError(std::string(caller) + ": cannot load " + Quoted(name) +
                            ": the manifest is not loaded (Init has not run, or failed)");
    return false;
  }
  // Dependency names come from the manifest, whose reader holds them to the same rule.
  if (const std::string why = ContainedPath::Why(name); !why.empty()) {
    engine::Debug::LogError(std::string(caller) + ": refused the bundle name " + ContainedPath::Quoted(name) + ": " +
                            why);
    return false;
  }
  return true;
}

AssetBundleManager::Dependencies AssetBundleManager::GetDependencies(const std::string& name) {
  auto found = m_dependencies.find(name);
  if (found == m_dependencies.end()) {
    auto list = std::make_shared<const std::vector<std::string>>(
        m_assetBundleManifest ? m_assetBundleManifest->GetAllDependencies(name) : std::vector<std::string>());
    if (!m_assetBundleManifest) return list;
    found = m_dependencies.emplace(name, std::move(list)).first;
  }
  return found->second;
}

bool AssetBundleManager::IsOpen(const std::string& name) const {
  const auto found = assetBundleDic.find(name);
  return found != assetBundleDic.end() && found->second && found->second->IsAlive();
}

bool AssetBundleManager::IsInFlight(const std::string& name) const { return m_bundleLoading.contains(name); }

// The manifest bundle is registered under its own name ("AssetBundles"), which no lower-casing finds.
bool AssetBundleManager::bundleLoaded(std::string_view name) const {
  return IsOpen(std::string(name)) || IsOpen(NormalizeBundleName(name));
}

std::string AssetBundleManager::GetAssetBundlePath(const std::string& name,
                                                   std::optional<FolderPresence>* presence) const {
  if (std::string path = WritableBundlePath(name, presence); !path.empty()) return path;
  return AssetBundlePath::Join({m_streamingAssetBundlePath, name});
}

const std::filesystem::path& AssetBundleManager::PackagedBundlePath(const std::string& name) {
  const auto [packaged, added] = m_packagedPaths.try_emplace(name);
  if (added) packaged->second = AssetBundlePath::Join({m_streamingAssetBundlePath, name});
  return packaged->second;
}

std::string AssetBundleManager::WritableBundlePath(const std::string& name,
                                                   std::optional<FolderPresence>* presence) const {
  if (presence && !*presence) {
    std::error_code ec;
    *presence = FolderPresence{std::filesystem::is_directory(assetBundleVersionPath, ec),
                               std::filesystem::is_directory(m_cachedAssetBundlePath, ec)};
  }
  const std::pair<const std::string*, bool> folders[] = {{&assetBundleVersionPath, !presence || (*presence)->download},
                                                         {&m_cachedAssetBundlePath, !presence || (*presence)->patched}};
  for (const auto& [folder, present] : folders) {
    if (folder->empty() || !present) continue;
    std::string path = AssetBundlePath::Join({*folder, name});
    if (IsFile(path)) return path;
  }
  return {};
}

// ---- Synchronous loads ---------------------------------------------------------------------------

std::shared_ptr<engine::Object> AssetBundleManager::LoadMainAsset(std::string_view path) {
  const std::string name = NormalizeBundleName(path);
  if (!CanLoad(name, "AssetBundleManager.LoadMainAsset")) return nullptr;
  const Dependencies dependencies = GetDependencies(name);
  AddToDenpendencyDic(name, *dependencies);
  const std::shared_ptr<engine::AssetBundle> bundle = LoadAllNamed(name, *dependencies);
  if (!bundle) return nullptr;
  MainAsset& main = m_mainAssets[name];
  if (main.bundle != bundle.get()) main = MainAsset{bundle.get(), FindMainAssetName(*bundle, name), {}};
  if (main.path.empty()) {
    engine::Debug::LogError(name + " Load Failed");
    return nullptr;
  }
  if (std::shared_ptr<engine::Object> asset = main.asset.lock(); asset && asset->IsAlive()) return asset;
  std::shared_ptr<engine::Object> asset = bundle->LoadAsset(main.path);
  main.asset = asset;
  return asset;
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::LoadAll(std::string_view path) {
  const std::string name = NormalizeBundleName(path);
  if (!CanLoad(name, "AssetBundleManager.LoadAll")) return nullptr;
  return LoadAllNamed(name, *GetDependencies(name));
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::LoadAllNamed(const std::string& name,
                                                                      const std::vector<std::string>& dependencies) {
  std::optional<FolderPresence> presence;
  for (const std::string& dependency : dependencies) LoadSingle(dependency, name, presence);
  return LoadSingle(name, {}, presence);
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::LoadSingle(const std::string& name, std::string_view parent,
                                                                    std::optional<FolderPresence>& presence) {
  if (const auto open = assetBundleDic.find(name);
      open != assetBundleDic.end() && open->second && open->second->IsAlive()) {
    AddToDic(name);
    return open->second;
  }
  std::shared_ptr<engine::AssetBundle> bundle;
  if (IsInFlight(name)) {
    bundle = TakeOverOpen(name);
  } else {
    // The same file choice as GetAssetBundlePath.
    const std::string writable = WritableBundlePath(name, &presence);
    bundle = writable.empty() ? engine::AssetBundle::LoadFromFile(PackagedBundlePath(name), 0, offSet)
                              : engine::AssetBundle::LoadFromFile(writable, 0, offSet);
    if (bundle) {
      AddToDic(name);
      loaded(name, bundle);
    } else {
      // Opened in the background (and fetched from the server if it is missing), so that it is there
      // the next time; that open holds no count, so nothing is left for anyone to release.
      StartOpen(name);
    }
  }
  if (!bundle)
    engine::Debug::LogError("error LoadSingle:" + name + (parent.empty() ? "" : "   parent:" + std::string(parent)));
  return bundle;
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::TakeOverOpen(const std::string& name) {
  const auto found = m_bundleLoading.find(name);
  // None while the web fallback runs: that can only finish in later frames.
  std::shared_ptr<engine::AssetBundleCreateRequest> request = found->second;
  if (!request || !FinishOpenNow(request)) return nullptr;
  // The drain may have run anything; the open's routine resumes only in a later routine pass, so the
  // entry is still its own unless someone registered the bundle meanwhile.
  if (const auto open = assetBundleDic.find(name);
      open != assetBundleDic.end() && open->second && open->second->IsAlive()) {
    AddToDic(name);
    return open->second;
  }
  const std::shared_ptr<engine::AssetBundle> bundle = request->assetBundle();
  if (!bundle) return nullptr;
  AddToDic(name);
  loaded(name, bundle);
  return bundle;
}

// ---- Registration --------------------------------------------------------------------------------

void AssetBundleManager::loaded(const std::string& name, const std::shared_ptr<engine::AssetBundle>& bundle) {
  assetBundleDic[name] = bundle;
  m_mainAssets.erase(name);
  if (m_b_assetLoaded && assetsLoaded) assetsLoaded->push_back(name);
  m_bundleLoading.erase(name);
  CompleteRequests(name);
  if (m_closeOnArrival.erase(name) != 0 && !m_dependencyNum.contains(name)) UnloadTrue(name);
}

void AssetBundleManager::CompleteRequests(const std::string& name) {
  if (m_loadInfoList.empty()) return;
  // Callbacks may load, unload and request bundles: walk the requests present now, and look at each
  // one's state afresh before touching it.
  const std::vector<std::shared_ptr<BundleLoadInfo>> requests = m_loadInfoList;
  for (const auto& info : requests) {
    if (info->m_finished || !info->TakeAwaited(name)) continue;
    info->num += 1.0f;
    if (info->onProgressChange) {
      if (info->allNum == 0.0f || info->num / info->allNum == 1.0f) {
        CallGuarded(info->onProgressChange, "progress", info->path, 1.0f);
        if (info->m_finished) continue;
        Finish(info);
        CallGuarded(info->loaded, "completion", info->path);
      } else {
        CallGuarded(info->onProgressChange, "progress", info->path, info->num / info->allNum);
      }
    } else if (info->num == info->allNum) {
      Finish(info);
      CallGuarded(info->loaded, "completion", info->path);
    }
  }
}

void AssetBundleManager::Finish(const std::shared_ptr<BundleLoadInfo>& info) {
  info->m_finished = true;
  std::erase(m_loadInfoList, info);
}

void AssetBundleManager::FailRequests(const std::string& name) {
  m_closeOnArrival.erase(name);
  if (m_loadInfoList.empty()) return;
  const std::vector<std::shared_ptr<BundleLoadInfo>> requests = m_loadInfoList;
  for (const auto& info : requests) {
    if (info->m_finished || !info->Awaits(name)) continue;
    Finish(info);
    CallGuarded(info->onFailed, "failure", info->path, name);
  }
}

// ---- Asynchronous loads --------------------------------------------------------------------------

void AssetBundleManager::LoadMainAssetAsync(std::string_view path, AssetAction onLoadSuccess,
                                            ProgressAction onProgressChange, FailedAction onFailed) {
  const std::string name = NormalizeBundleName(path);
  LoadedAction completion = [this, name, onLoadSuccess, onFailed] { LoadMainAssetOf(name, onLoadSuccess, onFailed); };
  if (!Launch(LoadAllAsync(name, std::move(completion), std::move(onProgressChange), onFailed), name))
    CallGuarded(onFailed, "failure", name, name);
}

void AssetBundleManager::LoadMainAssetOf(const std::string& name, const AssetAction& onLoadSuccess,
                                         const FailedAction& onFailed) {
  // Closed again before its main asset could be read: the request did not get what it asked for.
  if (!IsOpen(name)) {
    CallGuarded(onFailed, "failure", name, name);
    return;
  }
  const std::shared_ptr<engine::AssetBundle> bundle = assetBundleDic.find(name)->second;
  const std::string asset = FindMainAssetName(*bundle, name);
  if (asset.empty()) {
    engine::Debug::LogError(name + " Load Failed");
    CallGuarded(onFailed, "failure", name, name);
    return;
  }
  if (!Launch(AwaitMainAsset(bundle->LoadAssetAsync(asset), name, onLoadSuccess, onFailed), name))
    CallGuarded(onFailed, "failure", name, name);
}

engine::Routine AssetBundleManager::AwaitMainAsset(std::shared_ptr<engine::AssetBundleRequest> request,
                                                   std::string name, AssetAction onLoadSuccess, FailedAction onFailed) {
  co_await request;
  std::shared_ptr<engine::Object> asset = request->asset();
  // Unparseable (the console says why), or gone with its bundle while it loaded.
  if (!asset || !asset->IsAlive()) {
    engine::Debug::LogError(name + " Load Failed");
    CallGuarded(onFailed, "failure", name, name);
    co_return;
  }
  CallGuarded(onLoadSuccess, "success", name, std::move(asset));
}

engine::Routine AssetBundleManager::LoadAllAsync(std::string path, LoadedAction onAllLoaded,
                                                 ProgressAction onProgressChange, FailedAction onFailed) {
  const std::string name = NormalizeBundleName(path);
  if (!CanLoad(name, "AssetBundleManager.LoadAllAsync")) {
    CallGuarded(onFailed, "failure", name, name);
    co_return;
  }
  const Dependencies dependencies = GetDependencies(name);
  auto info = std::make_shared<BundleLoadInfo>();
  info->Init(
      name, *dependencies, std::move(onAllLoaded), std::move(onProgressChange),
      [this](const std::string& bundle) { return IsOpen(bundle); }, std::move(onFailed));
  AddToDenpendencyDic(name, *dependencies);
  if (info->IsAllLoaded()) {
    CallGuarded(info->loaded, "completion", name);
    co_return;
  }
  m_loadInfoList.push_back(info);
  for (const std::string& dependency : *dependencies)
    if (!IsInFlight(dependency) && !IsOpen(dependency)) StartOpen(dependency);
  if (IsInFlight(name) || IsOpen(name)) co_return;
  co_await LoadBundleAsync(name);
}

void AssetBundleManager::StartOpen(const std::string& name) {
  if (!Launch(LoadBundleAsync(name), name)) FailRequests(name);
}

engine::Routine AssetBundleManager::LoadBundleAsync(std::string name) {
  OpenInFlight open(*this, name);
  auto request = engine::AssetBundle::LoadFromFileAsync(GetAssetBundlePath(name), 0, offSet);
  open.Set(request);
  co_await request;
  if (!open.StillOurs()) co_return;
  std::shared_ptr<engine::AssetBundle> bundle = request->assetBundle();
  if (!bundle) {
    engine::Debug::Log("LoadWeb:" + name);
    open.Set(nullptr);
    try {
      co_await LoadWeb(name);
    } catch (const std::exception& e) {
      // The retry below still runs: it fails on its own when the download did not bring the file.
      engine::Debug::LogError("AssetBundleManager: the web fallback for " + Quoted(name) + " failed: " + e.what());
    }
    // Through the one file choice, so that the retry opens whatever the next synchronous open would.
    request = engine::AssetBundle::LoadFromFileAsync(GetAssetBundlePath(name), 0, offSet);
    open.Set(request);
    co_await request;
    if (!open.StillOurs()) co_return;
    bundle = request->assetBundle();
    if (!bundle) {
      m_bundleLoading.erase(name);
      engine::Debug::Log("Failed to load AssetBundle!" + name);
      FailRequests(name);
      co_return;
    }
  }
  AddToWebDic(name);
  loaded(name, bundle);
}

// ---- Counting and closing ------------------------------------------------------------------------

void AssetBundleManager::AddToDenpendencyDic(const std::string& name, const std::vector<std::string>& dependencies) {
  ++m_dependencyNum[name];
  for (const std::string& dependency : dependencies) ++m_dependencyNum[dependency];
}

void AssetBundleManager::Unload(std::string_view assetBundleName, bool unloadAssets) {
  const std::string name = NormalizeBundleName(assetBundleName);
  if (const auto counted = m_dependencyNum.find(name); counted != m_dependencyNum.end()) {
    // A load counted the bundle and every dependency once, so a release takes one off each of them.
    const Dependencies dependencies = GetDependencies(name);
    Release(counted);
    for (const std::string& dependency : *dependencies)
      if (const auto found = m_dependencyNum.find(dependency); found != m_dependencyNum.end()) Release(found);
  }
  CheckBalance();
}

void AssetBundleManager::Release(std::unordered_map<std::string, int>::iterator counted) {
  if (--counted->second >= 1) return;
  const std::string name = counted->first;
  m_dependencyNum.erase(counted);
  UnloadTrue(name);
}

void AssetBundleManager::UnloadTrue(const std::string& name) {
  const auto found = assetBundleDic.find(name);
  if (found == assetBundleDic.end() || !found->second || !found->second->IsAlive()) {
    engine::Debug::LogError("bundle:" + name + "is null");
    if (IsInFlight(name)) m_closeOnArrival.insert(name);
    // A dead entry answers nothing any more.
    if (found != assetBundleDic.end()) assetBundleDic.erase(found);
    return;
  }
  const std::shared_ptr<engine::AssetBundle> bundle = std::move(found->second);
  assetBundleDic.erase(found);
  m_mainAssets.erase(name);
  bundle->Unload(true);
}

void AssetBundleManager::CheckBalance() const {
  // Balanced: every open bundle is counted, except the manifest bundle.
  if (m_dependencyNum.size() + 1 == assetBundleDic.size()) return;
  engine::Debug::LogError("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa:" + std::to_string(m_dependencyNum.size()) +
                          "   " + std::to_string(assetBundleDic.size()));
}

// ---- The rest of the scripts' face ---------------------------------------------------------------

void AssetBundleManager::StopAssetsLoad() {
  m_b_assetLoaded = false;
  assetsLoaded.reset();
}

void AssetBundleManager::PrintAssetBundleDic() {}

// SaveRecord, SetDownAction, DownAsset, LoadWeb and the load records are in AssetBundleWeb.cpp.
