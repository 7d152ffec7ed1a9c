/*
 * Builds the full package list from a manifest and replaces the earlier list only once the new one
 * is ready.
 */
#include "framework/resources/PackageBuildInfo.h"

#include "engine/content/AssetBundleManifest.h"
#include "engine/content/BundleFormat.h"

void PackageBuildInfo::GetAllPackageList(const engine::AssetBundleManifest& manifest) {
  std::vector<std::string> names = manifest.GetAllAssetBundles();
  names.insert(names.begin(), std::string(engine::bundle::kManifestBundleName));
  allPackageResList = std::move(names);
}
