// The packaging records: how a package was built and which patches lead from one content version to
// another. Plain data that the scripts read and fill. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetBundleManifest;
}

enum class PACKAGE_BUILD_TYPE { FullBuild = 0, DownloadInGame = 1, DownloadOnStartAndInGame = 2, DownloadOnStart = 3 };

enum class PatchType { OriginalContent = 0, DownloadOnStart = 1, DownloadInGame = 2, HotUpdatePatch = 3 };

class PatchInfo {
 public:
  std::string fromVersion;
  std::string toVersion;
  std::string md5;
  std::int64_t fileSize = 0;
  std::string patchType;
  std::string fileName;
};

class PackageBuildInfo {
 public:
  using List = std::optional<std::vector<std::string>>;

  bool buildWeb = false;
  PACKAGE_BUILD_TYPE buildType = PACKAGE_BUILD_TYPE::FullBuild;
  std::string appVer;
  std::string resVer;
  std::string patchVer;
  std::map<std::string, PatchInfo> patchVersionDic;

  static inline std::string resVersion;
  // The entry behaviour copies its channel type here.
  static inline int channel = 0;
  static inline std::shared_ptr<PackageBuildInfo> currentBuildInfo;
  static inline List littlePackageResList = std::vector<std::string>();
  static inline List middlePackageResList = std::vector<std::string>();
  static inline List webPackageResList = std::vector<std::string>();
  // No list until something makes one.
  static inline List allPackageResList;
  static inline List littletoallPackageResList;
  static inline List middletoallPackageResList;
  static inline List littletomiddlePackageResList;

  // allPackageResList becomes "AssetBundles" (the manifest bundle's own name) followed by every bundle
  // the manifest lists, in its order.
  static void GetAllPackageList(const engine::AssetBundleManifest& manifest);
};
