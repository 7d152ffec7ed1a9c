// The cache of open asset bundles. It knows every bundle's dependencies from the content's manifest,
// opens a bundle and its dependencies synchronously or as frame-stepped routines on CoroutineHelper,
// counts how many requests hold each bundle and closes a bundle when its last count goes. A bundle that
// cannot be opened asynchronously goes through the web fallback once before the request gives up.
// Every public member is exported to the scripts, which also call the manager directly.
//
// A bundle name is a relative path inside the bundle folder, lower case, with "/" between folders
// ("ui/login", "parent/scenes/city"). Whatever callers pass is turned into one by NormalizeBundleName
// wherever a name is counted or looked up, so "UI\Login" and "ui/login" are the same bundle everywhere.
// No name becomes a path before the one containment rule (ContainedPath) has passed it: requested names
// here, dependency names in the manifest's reader, record names as the records are read, the package's
// "appVer" as the version is read; a name that fails it is refused and logged, and nothing is opened,
// made or fetched for it.
//
// Main thread only. Asynchronous opens and asset loads are the engine's asynchronous requests, waited on
// by routines on CoroutineHelper; every callback, registration and count change runs on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/core/SingleInstance.h"

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleManifest;
class AssetBundleRequest;
class Object;
}  // namespace engine

namespace HttpNet {
class DownloadScript;
}

class AssetBundleManager;

// One pending asynchronous request: a bundle and the dependencies it waits for. Exported to the scripts.
class BundleLoadInfo {
 public:
  using LoadedAction = std::function<void()>;
  using ProgressAction = std::function<void(float)>;
  // Told the name of the bundle that could not be opened.
  using FailedAction = std::function<void(const std::string& bundleName)>;
  using OpenTest = std::function<bool(const std::string& bundleName)>;

  // `isOpen` names the bundles open already: they are not waited for, so they do not count in allNum.
  void Init(std::string path, std::vector<std::string> dependencyPaths, LoadedAction loaded,
            ProgressAction onProgressChange, const OpenTest& isOpen, FailedAction onFailed = {});

  // True for the requested bundle and each of its dependencies.
  bool contains(std::string_view name) const;
  void AddLoadedNum();
  // 1 when nothing had to be waited for.
  float GetProgress() const;
  bool IsAllLoaded() const;

  std::string path;
  std::vector<std::string> dependencyPaths;
  LoadedAction loaded;
  ProgressAction onProgressChange;
  FailedAction onFailed;
  // Registrations counted so far, and the number needed.
  float num = 0.0f;
  float allNum = 0.0f;

 private:
  friend class AssetBundleManager;

  // Takes `name` off the bundles still awaited; false when it was not awaited (any more). A bundle
  // closed and opened again while the request waits must not count twice, or the request would
  // complete before its last bundle is open.
  bool TakeAwaited(std::string_view name);
  bool Awaits(std::string_view name) const;

  std::vector<std::string> m_awaited;
  // Completed or failed: later registrations pass it by.
  bool m_finished = false;
};

class AssetBundleManager : public SingleInstance<AssetBundleManager> {
 public:
  using AssetAction = std::function<void(std::shared_ptr<engine::Object> asset)>;
  using LoadedAction = BundleLoadInfo::LoadedAction;
  using ProgressAction = BundleLoadInfo::ProgressAction;
  using FailedAction = BundleLoadInfo::FailedAction;
  using BundleMap = std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>>;
  using DownloadAction = std::function<void(HttpNet::DownloadScript& download)>;

  // Reads the installed package's content version from the packaged "Android/PackageInfo.txt" (its
  // "appVer"); an unreadable one is logged and leaves the version empty, which makes the version
  // download folder the patched bundle folder.
  AssetBundleManager();
  ~AssetBundleManager() override;
  AssetBundleManager(const AssetBundleManager&) = delete;
  AssetBundleManager& operator=(const AssetBundleManager&) = delete;

  // Lower case (ASCII), every "\" turned into "/".
  static std::string NormalizeBundleName(std::string_view path);

  // Start-up, before any load: the load records' switch, the bundle folders, and the manifest. A
  // manifest from a writable folder that cannot be opened or read is set aside with its folder and the
  // installed version record (each renamed with ".bad" appended, replacing an earlier one), logged, and
  // the next folder's is read: a broken patch must not keep the client from starting, nor from fetching
  // the patch that mends it. Throws std::runtime_error when the packaged manifest bundle cannot be
  // opened or holds no manifest, or something cannot be set aside: nothing can be loaded without it.
  void Init(bool record);

  // Counted synchronous load of a bundle's main asset: the bundle and each of its dependencies gain one
  // count, whether or not the load succeeds (the caller releases it with Unload). Null, logged, when the
  // bundle cannot be opened or has no main asset. A bundle whose asynchronous open is under way is not
  // opened twice: that open is finished now and its bundle used.
  std::shared_ptr<engine::Object> LoadMainAsset(std::string_view path);
  // The same, asynchronously: onLoadSuccess gets the main asset, or onFailed (when given) hears which
  // bundle could not be opened, or that the main asset is missing. At most one of them is called
  // (neither, when the routine host dies first).
  void LoadMainAssetAsync(std::string_view path, AssetAction onLoadSuccess, ProgressAction onProgressChange = {},
                          FailedAction onFailed = {});
  // Counted asynchronous open of a bundle and its dependencies; the caller runs the routine. Every
  // dependency opens in a routine of its own; the routine itself ends when the requested bundle's own
  // open ends (at once when another request is opening it already), and the request completes through
  // onAllLoaded once everything is open. A bundle that cannot be opened fails every request waiting
  // for it through onFailed, once; onAllLoaded is then never called, and the counts stay for the caller
  // to release.
  engine::Routine LoadAllAsync(std::string path, LoadedAction onAllLoaded, ProgressAction onProgressChange = {},
                               FailedAction onFailed = {});
  // Uncounted synchronous open of a bundle and its dependencies; null when the bundle itself cannot be
  // opened (each failure is logged and starts a background open).
  std::shared_ptr<engine::AssetBundle> LoadAll(std::string_view path);
  // Takes one count off the bundle and each of its dependencies, closing every one whose count runs
  // out. `unloadAssets` is not read: a close always takes the assets loaded from the bundle with it.
  void Unload(std::string_view assetBundleName, bool unloadAssets);
  // A bundle is open under the name and still alive.
  bool bundleLoaded(std::string_view name) const;
  // Stops filling assetsLoaded and drops it.
  void StopAssetsLoad();
  void PrintAssetBundleDic();
  // Writes both load records, each through a temporary file renamed over the old one, so that a crash
  // mid-write leaves the previous record rather than half a list. Does nothing while recording is off;
  // a file that cannot be written is logged and the other one is still written.
  void SaveRecord();
  // The speed report of every web fallback download that begins from now on.
  void SetDownAction(DownloadAction action);
  // Fetches a bundle and its dependencies ahead of use when any of their files is missing: a counted
  // asynchronous open (which runs the web fallback for each missing file), released again once the
  // request has completed or failed. Nothing at all when every file is there, or in debug mode.
  engine::Routine DownAsset(std::string assetBundleName);

  // The content version of the installed package; "" when it could not be read.
  std::string currentVersion;
  // The byte offset at which the bundle data begins inside every bundle file; passed to every open.
  static inline std::uint64_t offSet = 0;
  // Every open bundle by name, the manifest bundle included.
  BundleMap assetBundleDic;
  // Every bundle registered since Init, in order, repeats included; none after StopAssetsLoad.
  std::optional<std::vector<std::string>> assetsLoaded;
  // Whether the load records are kept.
  bool recordLoadedBundles = false;
  // The download folder of the current content version: P/Android/<version>/AssetBundles.
  std::string assetBundleVersionPath;

 protected:
  // The web fallback: fetches a bundle from the update server into the version download folder, after
  // which the asynchronous open tries the file choice once more. Runs at most once per target file and
  // run. A size of exactly 253 bytes is how the update server says "no such bundle", so such an answer
  // is never downloaded; neither is one whose size cannot be learned.
  virtual engine::Routine LoadWeb(std::string name);
  // A file of the bundle is in the version download folder or in a folder the file choice falls back to.
  bool CheckAsset(const std::string& name) const;

 private:
  // Init with no arguments belongs to the generic singleton; the manager's start-up needs the flag.
  using SingleInstance<AssetBundleManager>::Init;

  using Dependencies = std::shared_ptr<const std::vector<std::string>>;
  class OpenInFlight;

  // Renames the folder the manifest at `manifestPath` came from and the installed version record.
  void SetAsideContentOf(const std::string& manifestPath, const std::string& why);
  // Logs why a name cannot be loaded (no manifest yet, or a name that would leave the bundle folders).
  bool CanLoad(const std::string& name, std::string_view caller) const;
  // The manifest's dependencies of a bundle, direct and indirect, in the order they are opened.
  Dependencies GetDependencies(const std::string& name);
  bool IsOpen(const std::string& name) const;
  bool IsInFlight(const std::string& name) const;

  // Which of the two writable bundle folders exist, looked at once for a whole synchronous load: a
  // bundle with ten dependencies would otherwise ask twice per bundle about folders that, before the
  // first download or patch, are not there.
  struct FolderPresence {
    bool download = false;
    bool patched = false;
  };
  // The file a bundle is opened from: the first that exists of the version download folder, the
  // patched bundle folder and the packaged folder (the packaged path when none does). `presence`, when
  // given, is filled on first use and then spares the look at a missing folder.
  std::string GetAssetBundlePath(const std::string& name, std::optional<FolderPresence>* presence = nullptr) const;
  // The bundle's file in the packaged folder, as the path the engine takes.
  const std::filesystem::path& PackagedBundlePath(const std::string& name);
  // The file of a bundle in the writable folders (`presence` as above); empty when it is in neither.
  std::string WritableBundlePath(const std::string& name, std::optional<FolderPresence>* presence) const;
  std::shared_ptr<engine::AssetBundle> LoadAllNamed(const std::string& name,
                                                    const std::vector<std::string>& dependencies);
  std::shared_ptr<engine::AssetBundle> LoadSingle(const std::string& name, std::string_view parent,
                                                  std::optional<FolderPresence>& presence);
  // A synchronous caller takes over the asynchronous open of the same bundle: the bundle, or null when
  // that open failed (or can only finish later), in which case the background open goes on.
  std::shared_ptr<engine::AssetBundle> TakeOverOpen(const std::string& name);
  // Registration after every successful open; completes the requests it was the last bundle of.
  void loaded(const std::string& name, const std::shared_ptr<engine::AssetBundle>& bundle);
  void CompleteRequests(const std::string& name);
  // Starts the asynchronous open of a bundle in a routine of its own on CoroutineHelper.
  void StartOpen(const std::string& name);
  engine::Routine LoadBundleAsync(std::string name);
  // Fails, once each, every pending request that waits for the bundle.
  void FailRequests(const std::string& name);
  void Finish(const std::shared_ptr<BundleLoadInfo>& info);
  // The completion of LoadMainAssetAsync, once its bundles are open.
  void LoadMainAssetOf(const std::string& name, const AssetAction& onLoadSuccess, const FailedAction& onFailed);
  engine::Routine AwaitMainAsset(std::shared_ptr<engine::AssetBundleRequest> request, std::string name,
                                 AssetAction onLoadSuccess, FailedAction onFailed);

  void AddToDenpendencyDic(const std::string& name, const std::vector<std::string>& dependencies);
  void Release(std::unordered_map<std::string, int>::iterator counted);
  void UnloadTrue(const std::string& name);
  void CheckBalance() const;

  // The load records: which bundles were opened synchronously, and which only asynchronously, merged
  // over all runs. A name is never in both.
  struct Record {
    std::vector<std::string> names;
    std::unordered_set<std::string> index;

    bool Contains(const std::string& name) const { return index.contains(name); }
    void Add(const std::string& name);
    void Remove(const std::string& name);
  };
  void SetUpRecords(bool record);
  // Reads both record files once recording is on, whether it was switched on at Init or later by the
  // scripts; false while it is off.
  bool RecordsReady();
  // A file that is absent is created empty. One that holds no JSON array of strings is set aside
  // (".bad" appended to its name) and logged, and its list starts empty: losing the statistics of
  // earlier runs is better than a client that cannot start.
  static Record ReadRecord(const std::string& path);
  static void WriteRecord(const std::string& path, const Record& record);
  // Notes a synchronous open or reuse (it moves the name out of the asynchronous list).
  void AddToDic(const std::string& name);
  // Notes a successful asynchronous open of a name in neither list.
  void AddToWebDic(const std::string& name);

  std::shared_ptr<engine::AssetBundleManifest> m_assetBundleManifest;
  std::string m_manifestFilePath = "AssetBundles";
  bool m_b_assetLoaded = true;
  // Bundles whose asynchronous open is under way, each with the engine's open request while there is
  // one (none while the web fallback runs). One open per name: later requests join it.
  std::unordered_map<std::string, std::shared_ptr<engine::AssetBundleCreateRequest>> m_bundleLoading;
  // Opens still under way whose last count was released: closed as soon as they land, unless a load
  // counted them again meanwhile (otherwise they would stay open uncounted for good).
  std::unordered_set<std::string> m_closeOnArrival;
  std::string m_streamingAssetBundlePath;
  // Each name's file in the packaged folder, where most synchronous opens go, kept as engine paths:
  // making one from its text cost as much as a tenth of a small bundle's open. Filled from Init on.
  std::unordered_map<std::string, std::filesystem::path> m_packagedPaths;
  // The patched bundle folder, where the content updater extracts patch archives.
  std::string m_cachedAssetBundlePath;
  std::unordered_map<std::string, int> m_dependencyNum;
  std::vector<std::shared_ptr<BundleLoadInfo>> m_loadInfoList;
  // The manifest's lists, read once per name: the manifest is fixed from Init on.
  std::unordered_map<std::string, Dependencies> m_dependencies;
  // The main asset each open bundle answered last, so that a bundle held open answers it again with
  // one look-up. Forgotten when the bundle closes or is registered anew.
  struct MainAsset {
    const engine::AssetBundle* bundle = nullptr;
    std::string path;
    std::weak_ptr<engine::Object> asset;
  };
  std::unordered_map<std::string, MainAsset> m_mainAssets;

  bool m_recordsRead = false;
  Record m_loadedBundles;
  std::string m_loadedAssetsPath;
  Record m_webLoadedBundles;
  std::string m_webLoadedAssetsPath;
  // Every target file the web fallback ran for in this run; never cleared, never stored.
  std::unordered_set<std::string> m_webLoadBundles;
  DownloadAction m_downloadAction;
};
