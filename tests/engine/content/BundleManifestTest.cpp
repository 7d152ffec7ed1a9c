// The manifest bundle "AssetBundles": every bundle with its hash, and the dependencies the packer
// found in the content's asset references, in fixed orders.
#include "BundleTestSupport.h"

namespace content_test {
namespace {

using engine::AssetBundleManifest;
using Names = std::vector<std::string>;

// Packs four bundles whose assets refer to one another and checks what the manifest bundle says
// about them. SetUp writes the content, packs it, opens "AssetBundles" and keeps the manifest it
// loads; the tests then compare its names, hashes and dependency lists with the packer's result
// and the known references. Most tests first assert that the manifest was loaded, because SetUp
// does not. The reader test at the end works without the fixture, on JSON built from hand-made
// records.
class BundleManifestTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    // ui/shop → ui/login, ui/common;  ui/login → effects/glow, ui/common;  effects/glow → ui/common.
    m_source.Write("ui/common/atlas.png", test::PngBytes(2, 2));
    m_source.Write("ui/common/font.txt", "font");
    m_source.Write("effects/glow/glow.mat",
                   R"({"shader": "Glow", "textures": {"_MainTex": {"asset": "ui/common/atlas.png"}}})");
    // Reaches ui/common in two ways, directly through the atlas and again through the material,
    // yet ui/common may appear only once in its lists.
    m_source.Write("ui/login/login.prefab",
                   HolderTemplate("Login", {{"texture", {{"asset", "ui/common/atlas.png"}}},
                                            {"material", {{"asset", "effects/glow/glow.mat"}}}}));
    // Refers to nothing in effects/glow itself. That bundle is needed only through the login
    // prefab, so it belongs to the full list but not to the direct one.
    m_source.Write("ui/shop/shop.prefab", HolderTemplate("Shop", {{"prefab", {{"asset", "ui/login/login.prefab"}}},
                                                                  {"text", {{"asset", "ui/common/font.txt"}}}}));
    // No asset refers to this image, so it adds no dependency.
    m_source.Write("ui/shop/icon.png", test::PngBytes(1, 1));
    nlohmann::json bundles = nlohmann::json::object();
    // The order of this list does not matter: a nlohmann json object keeps its keys sorted.
    for (const char* name : {"ui/common", "effects/glow", "ui/login", "ui/shop"})
      bundles[name] = {{"files", {std::string(name) + "/*"}}};
    Pack({{"bundles", bundles}});
    m_manifestBundle = Open("AssetBundles");
    m_manifest = m_manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  }

  std::shared_ptr<engine::AssetBundle> m_manifestBundle;
  std::shared_ptr<AssetBundleManifest> m_manifest;
};

TEST_F(BundleManifestTest, TheManifestIsTheMainAssetOfTheManifestBundle) {
  ASSERT_NE(m_manifest, nullptr);
  EXPECT_EQ(m_manifestBundle->name(), "AssetBundles");
  // Compares pointers: the main asset and both ways of asking by name have to give the same
  // object, not equal copies. The lower-case name without an extension finds it too.
  EXPECT_EQ(m_manifestBundle->mainAsset(), m_manifest);
  EXPECT_EQ(m_manifestBundle->LoadAsset("assetbundlemanifest"), m_manifest);
}

TEST_F(BundleManifestTest, EveryBundleIsListedByNameWithTheHashOfItsArchive) {
  ASSERT_NE(m_manifest, nullptr);
  // The manifest bundle "AssetBundles" does not list itself.
  EXPECT_EQ(m_manifest->GetAllAssetBundles(), (Names{"effects/glow", "ui/common", "ui/login", "ui/shop"}));
  for (const auto& packed : m_packed.bundles) {
    SCOPED_TRACE(packed.name);
    EXPECT_EQ(m_manifest->GetAssetBundleHash(packed.name), packed.hash);
    EXPECT_EQ(packed.hash.size(), 32u);
  }
  EXPECT_EQ(m_manifest->GetAssetBundleHash("ui/none"), "");
}

TEST_F(BundleManifestTest, DependenciesFollowAssetReferencesInAFixedOrder) {
  ASSERT_NE(m_manifest, nullptr);
  struct Case {
    const char* bundle;
    Names direct;
    Names all;
  };
  // The direct list is sorted by name, the full list by need. For ui/shop the direct ones are
  // ui/common and ui/login; ui/login needs effects/glow, which needs ui/common, so the full order
  // is ui/common, effects/glow, ui/login. An unknown name gives two empty lists.
  const Case cases[] = {
      {"ui/common", {}, {}},
      {"effects/glow", {"ui/common"}, {"ui/common"}},
      // Each dependency comes after its own dependencies, so opening in this order is safe.
      {"ui/login", {"effects/glow", "ui/common"}, {"ui/common", "effects/glow"}},
      {"ui/shop", {"ui/common", "ui/login"}, {"ui/common", "effects/glow", "ui/login"}},
      {"ui/none", {}, {}},
      // Names are exact: the manager lower-cases before it asks.
      {"UI/Shop", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    EXPECT_EQ(m_manifest->GetDirectDependencies(c.bundle), c.direct);
    EXPECT_EQ(m_manifest->GetAllDependencies(c.bundle), c.all);
  }
}

TEST_F(BundleManifestTest, ABundleOpenedAfterItsDependenciesLoadsWhatItNeeds) {
  ASSERT_NE(m_manifest, nullptr);
  // Opens in exactly the order returned. The pointers are dropped, but the bundles stay loaded for
  // the shop prefab to find.
  for (const std::string& dependency : m_manifest->GetAllDependencies("ui/shop")) Open(dependency);
  const auto shop = Open("ui/shop")->LoadAsset<engine::Template>("shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(ErrorCount(""), 0u);
}

// Every name of the manifest becomes a file under the bundle folders and an address on the update
// server: a record whose name, or a name it depends on, could leave the folder is refused, and the
// error names the record.
TEST(BundleManifestReaderTest, ARecordWithANameThatCouldLeaveTheBundleFolderIsRefusedNamingTheRecord) {
  using engine::bundle::ManifestRecord;
  // Written first in every document, so the bad record is always number 1 and the expected paths
  // start with /bundles/1. This also shows that a good record before it does not save the
  // document.
  const ManifestRecord good{"ui/a", "h", {}, {}};
  struct Case {
    const char* what;
    ManifestRecord record;
    // A bad name is reported at its own field; a bad dependency, direct or indirect, at the record
    // that lists it.
    std::string at;
  };
  const std::vector<Case> cases = {
      {"a name that climbs out", {"../../../../../escape_dir/owned", "h", {}, {}}, "/bundles/1/name"},
      {"a rooted name", {"/etc/owned", "h", {}, {}}, "/bundles/1/name"},
      {"a backslash", {"ui\\..\\..\\owned", "h", {}, {}}, "/bundles/1/name"},
      {"a drive", {"C:owned", "h", {}, {}}, "/bundles/1/name"},
      {"a line break", {"ui/b\nforged line", "h", {}, {}}, "/bundles/1/name"},
      {"an empty name", {"", "h", {}, {}}, "/bundles/1/name"},
      {"a dependency that climbs out", {"ui/b", "h", {"../../../../../escape_dir/owned"}, {"ui/a"}}, "/bundles/1"},
      {"an indirect dependency that climbs out", {"ui/b", "h", {"ui/a"}, {"ui/a/../../owned"}}, "/bundles/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Outside the try block on purpose: writing accepts such names, and the refusal has to come
    // from the reading.
    const nlohmann::json document = engine::bundle::ManifestToJson({good, c.record});
    try {
      engine::bundle::ManifestFromJson(document, "AssetBundles:assetbundlemanifest.manifest");
      ADD_FAILURE() << "the record was read";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.source(), "AssetBundles:assetbundlemanifest.manifest");
      EXPECT_EQ(e.jsonPath(), c.at);
      EXPECT_NE(e.detail().find("could leave the bundle folder"), std::string::npos) << e.detail();
      // The name with the line break is the case that matters here: copied raw into the message,
      // it would put "forged line" on a line of its own in a log.
      EXPECT_EQ(e.detail().find('\n'), std::string::npos) << "a refused name must not break the line";
    }
  }
  // The good record is accepted on its own, so the refusals above are due to the second record.
  EXPECT_EQ(engine::bundle::ManifestFromJson(engine::bundle::ManifestToJson({good}), "m").size(), 1u);
}

}  // namespace
}  // namespace content_test
