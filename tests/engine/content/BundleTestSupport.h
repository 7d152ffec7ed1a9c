// Shared by the bundle tests: a component holding one asset of every kind, and a fixture with a
// running Player, the content test components, a content source to fill and pack into the Player's
// data folder, and every bundle closed again before the Player ends.
#pragma once

#include <memory>
#include <string>

#include "ContentTestSupport.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/AssetBundleManifest.h"
#include "engine/content/Assets.h"
#include "engine/content/Texture2D.h"
#include "support/PackedContent.h"

namespace content_test {

// Fields for every asset type, so templates can name assets of other bundles.
class AssetHolder : public engine::Behaviour {
  ENGINE_COMPONENT(AssetHolder)

 public:
  std::shared_ptr<engine::Texture2D> texture;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::TextAsset> text;
  std::shared_ptr<engine::Template> prefab;
};

class BundleFixture : public ContentFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Packs the source into the data folder.
  bundlepack::PackResult Pack();
  // Describes the source with `description` and packs it.
  bundlepack::PackResult Pack(nlohmann::json description);
  // Where a bundle of the data folder lies.
  std::filesystem::path BundleFile(const std::string& name) const;
  // Opens a packed bundle with its own offset, failing the test when it does not open.
  std::shared_ptr<engine::AssetBundle> Open(const std::string& name);

  test::ContentSource m_source;
  bundlepack::PackResult m_packed;
};

// {"name": <name>, "components": [{"type": "AssetHolder", "fields": <fields>}]}
std::string HolderTemplate(const std::string& name, const nlohmann::json& fields);

}  // namespace content_test
