// The content's manifest: the asset "AssetBundleManifest" of the manifest bundle "AssetBundles". It
// names every bundle of the content with its dependencies and its hash, in fixed orders (see
// bundle::ManifestRecord), so that every client opens dependencies in the same order. Read-only after
// it is made; main thread only like every asset.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/BundleFormat.h"
#include "engine/core/Object.h"

namespace engine {

class AssetBundleManifest final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "AssetBundleManifest";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  // `source` names the manifest in warnings. A bundle listed more than once keeps its first record;
  // the others are dropped with one warning naming the bundle.
  explicit AssetBundleManifest(std::vector<bundle::ManifestRecord> records, std::string_view source = {});

  // Every bundle, sorted by name; the manifest bundle itself is not among them.
  std::vector<std::string> GetAllAssetBundles() const;
  // Empty for a bundle the manifest does not know (names are compared exactly: bundle names are
  // lower case).
  std::vector<std::string> GetDirectDependencies(std::string_view bundleName) const;
  std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;
  // MD5 of the bundle's archive in lower-case hex; "" for an unknown bundle.
  std::string GetAssetBundleHash(std::string_view bundleName) const;

 private:
  const bundle::ManifestRecord* Find(std::string_view bundleName) const;

  std::vector<bundle::ManifestRecord> m_records;
  std::unordered_map<std::string, size_t> m_byName;
};

}  // namespace engine
