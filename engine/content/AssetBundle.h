// Asset bundles: zip archives of assets (see BundleFormat.h), opened from a file, optionally behind a
// byte offset, and read lazily while open, or from bytes in memory (a fetched bundle). An open bundle
//   - hands out its assets by name, each parsed once and cached until the bundle is unloaded;
//   - serves its assets' paths to the templates, scenes and materials of every open bundle
//     (AssetBundle::Resolver()), which is how one bundle's content uses another's;
//   - if it is a scene bundle opened while a Player runs, makes its scenes loadable through that
//     Player's SceneManager by name.
// A file can be open once at a time, and so can a bundle name: a second open of either is refused with
// an error naming both, as the game engines the system was written for do. Callers that open bundles
// on demand rely on that to never hold two copies of one bundle.
//
// Threads: everything here is main thread only. An asynchronous open reads the archive's directory
// and index on the thread pool and completes on the main thread, in a MainThreadQueue drain of a
// later frame; asynchronous asset loads are parsed on the main thread in a later frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetResolver.h"
#include "engine/content/BundleFormat.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class AssetBundle;
class SceneTemplate;

namespace detail {
class BundleArchive;
struct BundleOpenResult;
class BundleSceneSource;
}  // namespace detail

// An asynchronous open. Completes on the main thread; assetBundle() is then the bundle, or null when
// the open failed (the console has the error).
class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  AssetBundleCreateRequest(std::filesystem::path path, std::uint32_t crc, std::uint64_t offset);
  ~AssetBundleCreateRequest() override;

  const std::shared_ptr<AssetBundle>& assetBundle() const { return m_bundle; }
  const std::filesystem::path& path() const { return m_path; }

 private:
  friend class AssetBundle;
  friend class AssetBundleOpenHold;

  std::filesystem::path m_path;
  std::uint32_t m_crc;
  std::uint64_t m_offset;
  // The file's claim (see AssetBundle), handed to the bundle on success and given up otherwise.
  std::string m_claim;
  std::shared_ptr<AssetBundle> m_bundle;
  // The open hold's bookkeeping.
  bool m_held = false;
  std::shared_ptr<detail::BundleOpenResult> m_result;
};

// An asynchronous asset load. Completes in a later frame; asset() is then the asset, or null when the
// bundle has none of that name and type, could not parse it, or was unloaded meanwhile.
class AssetBundleRequest final : public AsyncOperation {
 public:
  const std::shared_ptr<Object>& asset() const { return m_asset; }

 private:
  friend class AssetBundle;
  std::shared_ptr<Object> m_asset;
};

class AssetBundle final : public Object, public std::enable_shared_from_this<AssetBundle> {
 public:
  // The bundle, or null with a console error naming the bundle and the file: no such file, no
  // archive at `offset` (a wrong offset), a truncated or damaged archive, a CRC-32 mismatch (`crc` 0
  // skips the check), no index, or the file or bundle name open already.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::uint32_t crc = 0,
                                                   std::uint64_t offset = 0);
  // From the bytes of a bundle file (no offset): the bundle keeps them. Null with a console error for
  // bytes that hold no bundle, a CRC-32 mismatch, or a bundle name open already. path() is empty.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> binary, std::uint32_t crc = 0);
  // The same failures complete the request with a null bundle. Several opens may run at once; each
  // completes once its own work is done (or when an AssetBundleOpenHold lets it).
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path,
                                                                     std::uint32_t crc = 0, std::uint64_t offset = 0);

  // Why the file is no bundle that opens ("" when it is one): what LoadFromFile would refuse (no file,
  // no archive at `offset`, a damaged archive, no index), and a manifest among its assets that does not
  // read. Nothing is registered or claimed, so a file may be checked while a bundle of the same name is
  // open: the content updater checks a patch's bundles before they replace the open ones. Any thread.
  static std::string Check(const std::filesystem::path& path, std::uint64_t offset = 0);
  // The same for a bundle file's bytes held in memory (a patch's bundle as it is unpacked).
  static std::string CheckBytes(std::span<const std::uint8_t> bytes, std::uint64_t offset = 0);

  // Open bundles in the order they were opened.
  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  // Assets of the open bundles by full path (case does not matter). Bundled templates, scenes and
  // materials resolve their {"asset": ...} fields through it; main thread only.
  static std::shared_ptr<AssetResolver> Resolver();

  ~AssetBundle() override;

  std::string_view GetTypeName() const override { return "AssetBundle"; }

  // The file it was opened from, as given; empty for a bundle opened from memory.
  const std::filesystem::path& path() const { return m_path; }
  bool isStreamedSceneAssetBundle() const;

  // Full lower-case asset paths with extension, in the bundle's fixed order (sorted). Empty for a
  // scene bundle, whose scenes are in GetAllScenePaths (authored case kept).
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;

  // `name` is an asset's full path, or its file name with or without extension; case does not
  // matter. A short name that several assets share means the first of them in the bundle's order.
  bool Contains(std::string_view name) const;
  // Null when no asset of that name has the type (`typeName` empty or "Object": any type), and after
  // Unload. An asset that cannot be parsed is null with a console error naming the bundle and asset.
  std::shared_ptr<Object> LoadAsset(std::string_view name, std::string_view typeName = {});
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name) {
    return std::dynamic_pointer_cast<T>(LoadAsset(name, bundle::TypeNameOf<T>()));
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::string_view typeName = {});
  // The asset the bundle names as its main one; null when it names none.
  std::shared_ptr<Object> mainAsset();
  // The name of that asset; empty when the bundle names none.
  const std::string& mainAssetName() const;
  // Every asset in the bundle's order; those that cannot be parsed are left out (and logged).
  std::vector<std::shared_ptr<Object>> LoadAllAssets();

  // Closes the bundle: its file is released, its scenes leave the SceneManager, it reads as dead.
  // `unloadAllLoadedObjects` also marks every asset loaded from it dead, so Refs to them read null;
  // otherwise they live on as long as someone holds them. Later calls do nothing.
  void Unload(bool unloadAllLoadedObjects);

 protected:
  // Destroying a bundle closes it and keeps its assets, like Unload(false).
  void DestroyNow() override;

 private:
  friend class detail::BundleSceneSource;
  friend class AssetBundleOpenHold;
  friend class Resources;
  class OpenResolver;

  // One pass of Resources::UnloadUnusedAssets over the open bundles: every loaded asset that only its
  // bundle's cache holds is marked dead and dropped (a later load parses it again). Returns how many.
  static size_t DropUnusedAssets();

  AssetBundle(std::filesystem::path path, std::string claim, std::unique_ptr<detail::BundleArchive> archive);

  // Registers an opened archive as a bundle; null (and the console error) when its name is taken.
  static std::shared_ptr<AssetBundle> Register(const std::filesystem::path& path, std::string claim,
                                               std::unique_ptr<detail::BundleArchive> archive, std::string_view caller);
  // Main thread: turns a finished open's work into the bundle (or the error) and completes it.
  static void CompleteOpen(const std::shared_ptr<AssetBundleCreateRequest>& request);
  // Completes released held opens whose work is done, in release order, up to the first that is not.
  static void PumpHold();

  // -1 when no asset matches.
  int FindAsset(std::string_view name, std::string_view typeName) const;
  int FindExact(std::string_view lowerPath) const;
  int FindScene(std::string_view name) const;
  // The cached asset or a newly parsed one. Throws ContentError (bad content, a reference cycle).
  std::shared_ptr<Object> LoadEntry(int index);
  std::shared_ptr<SceneTemplate> LoadScene(int index);
  std::string Describe() const;

  std::filesystem::path m_path;
  std::string m_claim;
  std::unique_ptr<detail::BundleArchive> m_archive;
  bundle::BundleIndex m_index;
  // The packer writes the assets sorted by path, which lets a look-up by path halve its way there; an
  // index written otherwise is searched from the front.
  bool m_sortedPaths = false;
  std::vector<std::shared_ptr<Object>> m_loaded;
  std::vector<bool> m_loading;
  std::vector<std::shared_ptr<SceneTemplate>> m_scenes;
  std::shared_ptr<detail::BundleSceneSource> m_sceneSource;
};

// For tests: while one lives, asynchronous opens that start do their work but wait to complete until
// released, so that a test decides in which order several of them finish. Released opens complete in
// the order they were released, each in a main-thread drain once its work is done. Main thread only;
// one hold at a time (std::logic_error otherwise), and a new hold forgets the releases of the one
// before that have not completed yet (start it once they have, or in a new Player).
class AssetBundleOpenHold {
 public:
  AssetBundleOpenHold();
  // Releases whatever is still held, in the order the opens started.
  ~AssetBundleOpenHold();
  AssetBundleOpenHold(const AssetBundleOpenHold&) = delete;
  AssetBundleOpenHold& operator=(const AssetBundleOpenHold&) = delete;

  // Ignored for a request this hold does not hold, or holds no longer.
  void Release(const std::shared_ptr<AssetBundleCreateRequest>& request);
  // Held and not yet released.
  size_t heldCount() const;
};

}  // namespace engine
