/*
 * Keeps the content's bundle records sorted by name, one record a bundle, and answers look-ups
 * from them. The constructor sorts, drops duplicates and only then builds the name index, which
 * holds positions in the record list and so depends on that order. The look-ups by name go through
 * Find and return copies, with an empty result for an unknown bundle.
 */
#include "engine/content/AssetBundleManifest.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::vector<bundle::ManifestRecord> records, std::string_view source)
    : Object("AssetBundleManifest"), m_records(std::move(records)) {
  // The packer writes them sorted already; a hand-made manifest gets the same order. Stable, so that of
  // a bundle listed twice the record met first is the one kept.
  std::stable_sort(m_records.begin(), m_records.end(),
                   [](const bundle::ManifestRecord& a, const bundle::ManifestRecord& b) { return a.name < b.name; });
  size_t kept = 0;
  // Walks runs of equal names, with i at the run's first record and end just past its last. For
  // the names a, a, b the first run is 0 to 2 and keeps record 0; b at 2 then moves down to slot
  // 1, and two records remain.
  for (size_t i = 0; i < m_records.size();) {
    size_t end = i + 1;
    while (end < m_records.size() && m_records[end].name == m_records[i].name) ++end;
    if (end - i > 1)
      Debug::LogWarning("AssetBundleManifest: " + (source.empty() ? std::string("the manifest") : std::string(source)) +
                        " lists the bundle \"" + m_records[i].name + "\" " + std::to_string(end - i) +
                        " times; its first record is used and the others are ignored");
    // Skips the move when the record is in place already, since moving a record onto itself could
    // empty it.
    if (kept != i) m_records[kept] = std::move(m_records[i]);
    ++kept;
    i = end;
  }
  m_records.resize(kept);
  for (size_t i = 0; i < m_records.size(); ++i) m_byName.emplace(m_records[i].name, i);
}

const bundle::ManifestRecord* AssetBundleManifest::Find(std::string_view bundleName) const {
  // The map is keyed by std::string without a transparent hash, so the view has to become a string
  // first.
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
