/*
 * Carries a test from a content description to an open bundle. Pack() writes the description,
 * packs the source into the data folder and keeps the result in m_packed. Open() looks up a
 * bundle's file and offset in that result, so a test must pack before it opens, and a new pack
 * replaces what Open() can find.
 */
#include "BundleTestSupport.h"

namespace content_test {

void BundleFixture::SetUp() {
  ContentFixture::SetUp();
  // Content refers to these fields by the names given here, so a template's "texture" sets
  // AssetHolder::texture.
  engine::ComponentRegistry::Register<AssetHolder>()
      .Field("texture", &AssetHolder::texture)
      .Field("material", &AssetHolder::material)
      .Field("clip", &AssetHolder::clip)
      .Field("text", &AssetHolder::text)
      .Field("prefab", &AssetHolder::prefab);
}

void BundleFixture::TearDown() {
  // Open bundles are the process's, not the Player's: none may leak into the next test.
  engine::AssetBundle::UnloadAllAssetBundles(true);
  ContentFixture::TearDown();
}

bundlepack::PackResult BundleFixture::Pack() {
  m_packed = m_source.PackInto(dataPath());
  return m_packed;
}

bundlepack::PackResult BundleFixture::Pack(nlohmann::json description) {
  m_source.Describe(std::move(description));
  return Pack();
}

std::filesystem::path BundleFixture::BundleFile(const std::string& name) const {
  return bundlepack::DataLayout::BundleFolder(dataPath()) / name;
}

std::shared_ptr<engine::AssetBundle> BundleFixture::Open(const std::string& name) {
  // The manifest bundle is kept apart from the others in the result, so its name is compared
  // first.
  const bundlepack::PackedBundle* packed = name == m_packed.manifest.name ? &m_packed.manifest : m_packed.Find(name);
  if (!packed) {
    ADD_FAILURE() << "no packed bundle " << name;
    return nullptr;
  }
  auto bundle = engine::AssetBundle::LoadFromFile(packed->file, 0, packed->offset);
  EXPECT_NE(bundle, nullptr) << name;
  return bundle;
}

// The extra braces make "components" an array with one object. The name "Table" with empty fields
// gives {"components":[{"fields":{},"type":"AssetHolder"}],"name":"Table"}.
std::string HolderTemplate(const std::string& name, const nlohmann::json& fields) {
  return nlohmann::json{{"name", name}, {"components", {{{"type", "AssetHolder"}, {"fields", fields}}}}}.dump();
}

}  // namespace content_test
