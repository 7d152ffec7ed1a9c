#include "engine/content/AssetBundleManifest.h"

#include <algorithm>

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::vector<bundle::ManifestRecord> records)
    : Object("AssetBundleManifest"), m_records(std::move(records)) {
  // The packer writes them sorted already; a hand-made manifest gets the same order.
  std::sort(m_records.begin(), m_records.end(),
            [](const bundle::ManifestRecord& a, const bundle::ManifestRecord& b) { return a.name < b.name; });
  for (size_t i = 0; i < m_records.size(); ++i) m_byName.emplace(m_records[i].name, i);
}

const bundle::ManifestRecord* AssetBundleManifest::Find(std::string_view bundleName) const {
  const auto found = m_byName.find(std::string(bundleName));
  return found == m_byName.end() ? nullptr : &m_records[found->second];
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(m_records.size());
  for (const bundle::ManifestRecord& record : m_records) names.push_back(record.name);
  return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundleName) const {
  const bundle::ManifestRecord* record = Find(bundleName);
  return record ? record->directDependencies : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
  const bundle::ManifestRecord* record = Find(bundleName);
  return record ? record->allDependencies : std::vector<std::string>();
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  const bundle::ManifestRecord* record = Find(bundleName);
  return record ? record->hash : std::string();
}

}  // namespace engine
