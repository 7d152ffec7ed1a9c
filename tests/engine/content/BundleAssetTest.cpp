// Assets of an open bundle: their names and order, finding them by path or file name, parsing once,
// the asset kinds, references between bundles, and what unloading does to assets still in use.
#include "BundleTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"

namespace content_test {
namespace {

using engine::AssetBundle;
using engine::Ref;
using nlohmann::json;

// Packs small source trees into bundles, opens them and checks the assets that come out. SetUp
// writes a login folder with a template, the texture it refers to and a text; tests either pack
// that through PackLogin or write and pack their own files. The order is fixed: write the sources,
// pack, open, then load. Most checks compare pointers, because a bundle shares one object among
// all loads of an asset, and failures are read from the log.
class BundleAssetTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    // The reference is spelled "ui/login/BG.png" while the file is "UI/Login/BG.png", so each test
    // that loads this template also relies on references ignoring case.
    m_source.Write("UI/Login/Login.prefab",
                   HolderTemplate("LoginWindow", {{"texture", {{"asset", "ui/login/BG.png"}}}}));
    m_source.Write("UI/Login/BG.png", test::PngBytes(4, 2));
    m_source.Write("UI/Login/words.txt", "hello");
  }

  // Packs and opens the login bundle anew on each call. The argument carries further settings for
  // the bundle, such as mainAsset; a "files" entry in it would be overwritten.
  std::shared_ptr<AssetBundle> PackLogin(json bundle = json::object()) {
    bundle["files"] = {"UI/Login/*"};
    Pack({{"bundles", {{"ui/login", bundle}}}});
    return Open("ui/login");
  }
};

TEST_F(BundleAssetTest, AssetNamesAreFullLowerCasePathsInTheBundlesFixedOrder) {
  auto bundle = PackLogin({{"mainAsset", "UI/Login/Login.prefab"}});
  // The files were written as Login, BG, words but are listed in alphabetical order of their
  // lower-case paths. Other tests index into LoadAllAssets by this order.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"ui/login/bg.png", "ui/login/login.prefab", "ui/login/words.txt"}));
  EXPECT_FALSE(bundle->isStreamedSceneAssetBundle());
  EXPECT_TRUE(bundle->GetAllScenePaths().empty());
  const auto main = std::dynamic_pointer_cast<engine::Template>(bundle->mainAsset());
  ASSERT_NE(main, nullptr);
  // The name comes from the template's own JSON, not from the file name, which would give "Login".
  EXPECT_EQ(main->name(), "LoginWindow");
}

TEST_F(BundleAssetTest, ABundleWithoutANamedMainAssetHasNoneUnlessItHoldsOneAsset) {
  // Three assets and no mainAsset setting leave nothing to choose, so the result is null and not
  // simply the first asset. The bundle with a single icon below needs no setting.
  EXPECT_EQ(PackLogin()->mainAsset(), nullptr);
  AssetBundle::UnloadAllAssetBundles(true);
  m_source.Write("ui/icons/icon.png", test::PngBytes(1, 1));
  Pack({{"bundles", {{"ui/icons", {{"files", {"ui/icons/*"}}}}}}});
  EXPECT_NE(std::dynamic_pointer_cast<engine::Texture2D>(Open("ui/icons")->mainAsset()), nullptr);
}

TEST_F(BundleAssetTest, AssetsAreFoundByPathOrFileNameInAnyCaseAndFilteredByType) {
  auto bundle = PackLogin();
  struct Case {
    const char* name;
    const char* type;
    const char* found;  // the asset's path, or null for none
  };
  // A name may be the full path, or the file name with or without its extension; part of a path,
  // as in "login/bg.png", matches nothing. A type filter accepts base types, so "Object" finds the
  // template, while "bg" asked for as a Template gives null although an asset of that name exists.
  const Case cases[] = {
      {"ui/login/bg.png", "", "ui/login/bg.png"},
      {"UI/LOGIN/BG.PNG", "", "ui/login/bg.png"},
      {"bg.png", "", "ui/login/bg.png"},
      {"BG", "", "ui/login/bg.png"},
      {"login", "Template", "ui/login/login.prefab"},
      {"login", "Object", "ui/login/login.prefab"},
      {"bg", "Template", nullptr},
      {"words", "TextAsset", "ui/login/words.txt"},
      {"ui/login", "", nullptr},
      {"login/bg.png", "", nullptr},
      {"missing", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as " + c.type);
    const auto asset = bundle->LoadAsset(c.name, c.type);
    EXPECT_EQ(asset != nullptr, c.found != nullptr);
    // Contains knows no type, so it can be held against the expected result only in rows without a
    // type filter.
    if (std::string_view(c.type).empty()) {
      EXPECT_EQ(bundle->Contains(c.name), c.found != nullptr);
    }
    if (c.found) {
      // Compares pointers: a short name must lead to the same object as the full path, not to a
      // second copy of it.
      EXPECT_EQ(asset, bundle->LoadAsset(c.found));
    }
  }
  EXPECT_NE(bundle->LoadAsset<engine::Texture2D>("bg"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("bg"), nullptr);
  // A name that is not found, or is of another type, is an ordinary null result and must not be
  // logged as an error.
  EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(BundleAssetTest, AnAssetIsParsedOnceAndSharedByEveryLoad) {
  auto bundle = PackLogin();
  const auto text = bundle->LoadAsset<engine::TextAsset>("words");
  EXPECT_EQ(bundle->LoadAsset("ui/login/words.txt"), text);
  const auto all = bundle->LoadAllAssets();
  ASSERT_EQ(all.size(), 3u);
  // LoadAllAssets keeps the order of the asset names, so index 2 is words.txt and index 0, used
  // below, is bg.png.
  EXPECT_EQ(all[2], text);
  // The template's texture field holds the bundle's texture, not a copy.
  const auto login = bundle->LoadAsset<engine::Template>("login");
  engine::GameObject* window = engine::Instantiate(*login);
  EXPECT_EQ(window->GetComponent<AssetHolder>()->texture, all[0]);
}

TEST_F(BundleAssetTest, UnloadingWithItsObjectsKillsEveryRefToThemAndWithoutKeepsThemAlive) {
  // Both rounds open the same bundle, which works because each one ends with the bundle unloaded.
  for (const bool unloadObjects : {true, false}) {
    SCOPED_TRACE(unloadObjects);
    auto bundle = PackLogin();
    // This shared pointer keeps the memory valid even after the unload, so being alive is a
    // separate state: with unloadObjects true the Ref reads as null while the object can still be
    // asked for IsAlive and its width.
    auto texture = bundle->LoadAsset<engine::Texture2D>("bg");
    const Ref<engine::Texture2D> ref(texture);
    const Ref<AssetBundle> bundleRef(bundle);
    bundle->Unload(unloadObjects);

    EXPECT_EQ(ref.Get() == nullptr, unloadObjects);
    EXPECT_EQ(texture->IsAlive(), !unloadObjects);
    // The bundle itself dies in both rounds; the flag decides only about the assets loaded from
    // it.
    EXPECT_EQ(bundleRef, nullptr);
    EXPECT_FALSE(bundle->IsAlive());
    // An asset kept alive still works; the closed bundle hands out nothing.
    EXPECT_EQ(texture->width(), 4);
    // Cleared in each round so that the count of exactly one error below does not include the
    // round before.
    log().Clear();
    EXPECT_EQ(bundle->LoadAsset("bg"), nullptr);
    EXPECT_FALSE(bundle->Contains("bg"));
    EXPECT_EQ(ErrorCount("AssetBundle 'ui/login' (" + BundleFile("ui/login").string() +
                         "): LoadAsset('bg') after the bundle was unloaded"),
              1u);
  }
}

TEST_F(BundleAssetTest, UnloadingUnusedAssetsDropsWhatOnlyTheBundleHolds) {
  auto bundle = PackLogin();
  // The template holds the texture: both go, one after the other, in one call.
  const Ref<engine::Template> login(bundle->LoadAsset<engine::Template>("login"));
  const Ref<engine::Texture2D> texture(bundle->LoadAsset<engine::Texture2D>("bg"));
  // A plain shared pointer counts as use and keeps the text loaded. The two Refs above only watch
  // their assets and do not hold them.
  const auto words = bundle->LoadAsset<engine::TextAsset>("words");
  // The result counts the assets dropped, here 2. The texture becomes unused only when the
  // template goes, so a single sweep that did not look again would report 1 and leave the texture
  // behind.
  EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 2u);
  EXPECT_EQ(login, nullptr);
  EXPECT_EQ(texture, nullptr);
  EXPECT_TRUE(words->IsAlive());
  EXPECT_EQ(bundle->LoadAsset("words"), words);
  // The bundle is still open: a dropped asset loads again, as a new object.
  const auto again = bundle->LoadAsset<engine::Texture2D>("bg");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsAlive());
}

TEST_F(BundleAssetTest, TextAssetsKeepTheirBytesExactly) {
  using namespace std::string_literals;
  // A byte-order mark, Windows line ends and a NUL byte all stay.
  const std::string text = "\xEF\xBB\xBF-- a module\r\nreturn {}\0tail"s;
  m_source.Write("lua/mod.lua.txt", text);
  Pack({{"bundles", {{"lua/mod", {{"files", {"lua/mod.lua.txt"}}}}}}});
  const auto asset = Open("lua/mod")->LoadAsset<engine::TextAsset>("lua/mod.lua.txt");
  ASSERT_NE(asset, nullptr);
  // Only the last extension is removed, so "mod.lua.txt" becomes "mod.lua".
  EXPECT_EQ(asset->name(), "mod.lua");
  EXPECT_EQ(asset->text(), text);
  // The size of the string includes the NUL and the "tail" behind it. Anything that handled the
  // text as a C string on the way would come out shorter.
  EXPECT_EQ(asset->bytes().size(), text.size());
}

TEST_F(BundleAssetTest, ShadersMaterialsClipsAndTexturesAreReadAsData) {
  m_source.Write("fx/alpha.shader",
                 R"({"name": "AlphaTexture", "properties": ["_MainTex", "_Alpha"], "renderQueue": 3000})");
  m_source.Write("fx/glow.mat", R"({"shader": "AlphaTexture", "renderQueue": 3100, "keywords": ["SHADOW_ON"],
      "floats": {"_Alpha": 0.5}, "colors": {"_Color": [1, 0.5, 0]}, "vectors": {"_Tile": [2, 3]},
      "textures": {"_MainTex": {"asset": "ui/login/bg.png"}, "_Mask": null}})");
  // 11025 samples at 22050 Hz make the 0.5 s checked below; the count is per channel, so two
  // channels do not halve it.
  m_source.Write("fx/hit.wav", test::WavBytes(2, 22050, 11025));
  Pack({{"bundles", {{"ui/login", {{"files", {"UI/Login/*"}}}}, {"fx", {{"files", {"fx/*"}}}}}}});
  // Has to be open before the material is loaded, because glow.mat refers to a texture in this
  // bundle.
  auto login = Open("ui/login");
  auto fx = Open("fx");

  const auto shader = fx->LoadAsset<engine::Shader>("alpha");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name(), "AlphaTexture");
  EXPECT_TRUE(shader->HasProperty("_Alpha"));
  EXPECT_EQ(shader->renderQueue(), 3000);

  const auto material = fx->LoadAsset<engine::Material>("glow");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "glow");
  EXPECT_EQ(material->shaderName(), "AlphaTexture");
  // The material's own 3100 wins over the 3000 of its shader.
  EXPECT_EQ(material->renderQueue(), 3100);
  EXPECT_TRUE(material->IsKeywordEnabled("SHADOW_ON"));
  EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.5f);
  // Three numbers are enough for a colour, with alpha filled in as 1. A vector with missing parts
  // is filled up with 0 instead, as the next check shows.
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(material->GetVector("_Tile"), engine::Vector4(2, 3, 0, 0));
  EXPECT_EQ(material->GetTexture("_MainTex"), login->LoadAsset("ui/login/bg.png"));
  EXPECT_EQ(material->GetTexture("_Mask"), nullptr);
  // A texture given as null still makes the property exist; it only has no texture in it.
  EXPECT_TRUE(material->HasProperty("_Mask"));

  const auto clip = fx->LoadAsset<engine::AudioClip>("hit");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);

  const auto texture = login->LoadAsset<engine::Texture2D>("bg");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name(), "bg");
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->GetPixel32(0, 0), engine::Color32(255, 0, 0, 255));
}

// An Ogg Vorbis file as far as its header goes: the identification page, then a last page whose
// granule position is the stream's length in samples.
std::vector<std::uint8_t> OggHeaderBytes(int channels, std::uint32_t rate, std::uint64_t samples) {
  // Builds one Ogg page: the capture pattern, version and flags, the granule position as 8 bytes
  // with the lowest first, then 12 bytes for serial, sequence and checksum. The checksum stays
  // zero, so these bytes suit only a reader that does not verify it.
  auto page = [](std::uint64_t granule, const std::vector<std::uint8_t>& packet) {
    std::vector<std::uint8_t> out = {'O', 'g', 'g', 'S', 0, 0};
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    for (std::uint8_t b : {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) out.push_back(b);  // serial 7, sequence, CRC
    // One segment, whose length is the single byte that follows. A packet must therefore stay
    // under 255 bytes, since 255 would mean that it continues in another segment.
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
  };
  // The Vorbis identification packet starts with type 1 and the word "vorbis", then a 4-byte
  // version of 0 and the channel count; the sample rate follows with its lowest byte first.
  std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, static_cast<std::uint8_t>(channels)};
  for (int i = 0; i < 4; ++i) id.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
  // Zeros fill the packet from 16 bytes up to the full 30 of an identification header, covering
  // the bit rates, block sizes and framing that this test leaves unset.
  id.resize(30, 0);
  std::vector<std::uint8_t> bytes = page(0, id);
  // Only the granule position of this page matters; its ten zero bytes stand where audio data
  // would be.
  const auto last = page(samples, std::vector<std::uint8_t>(10, 0));
  bytes.insert(bytes.end(), last.begin(), last.end());
  return bytes;
}

TEST_F(BundleAssetTest, OggClipsTakeTheirLengthFromTheLastPage) {
  // 88200 samples at 44100 Hz give the expected 2 seconds.
  m_source.Write("sfx/theme.ogg", OggHeaderBytes(1, 44100, 88200));
  Pack({{"bundles", {{"sfx", {{"files", {"sfx/*"}}}}}}});
  const auto clip = Open("sfx")->LoadAsset<engine::AudioClip>("theme");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

TEST_F(BundleAssetTest, TemplatesUseAssetsOfOtherOpenBundlesAndFailWithoutThem) {
  m_source.Write("ui/icons/icon.png", test::PngBytes(2, 2));
  m_source.Write("ui/shop/shop.prefab", HolderTemplate("Shop", {{"texture", {{"asset", "UI/Icons/icon.png"}}}}));
  Pack({{"bundles", {{"ui/icons", {{"files", {"ui/icons/*"}}}}, {"ui/shop", {{"files", {"ui/shop/*"}}}}}}});
  auto shop = Open("ui/shop");
  // The icon bundle is packed but not yet open. References are resolved among open bundles only,
  // so loading the template fails, and the error names the field and the path just as it was
  // written.
  EXPECT_EQ(shop->LoadAsset("shop"), nullptr);
  EXPECT_EQ(ErrorCount("AssetBundle 'ui/shop' (" + BundleFile("ui/shop").string() +
                       "): cannot load 'ui/shop/shop.prefab': ui/shop:ui/shop/shop.prefab: "
                       "/components/0/fields/texture/asset: no asset \"UI/Icons/icon.png\""),
            1u);

  auto icons = Open("ui/icons");
  // The same call that failed above now succeeds, so a failed load must not be remembered as the
  // asset's final state.
  const auto prefab = shop->LoadAsset<engine::Template>("shop");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* instance = engine::Instantiate(*prefab);
  // The instance has to hold the very texture object that the other bundle hands out, not one
  // loaded separately for the shop.
  EXPECT_EQ(instance->GetComponent<AssetHolder>()->texture, icons->LoadAsset("icon"));
}

TEST_F(BundleAssetTest, AReferenceCycleIsAnErrorNamingItNotAHang) {
  // Template a needs b and b needs a. Loading has to notice that an asset is asked for while it is
  // itself still being loaded; otherwise the two would call each other without end.
  m_source.Write("ui/a/a.prefab", HolderTemplate("A", {{"prefab", {{"asset", "ui/a/b.prefab"}}}}));
  m_source.Write("ui/a/b.prefab", HolderTemplate("B", {{"prefab", {{"asset", "ui/a/a.prefab"}}}}));
  Pack({{"bundles", {{"ui/a", {{"files", {"ui/a/*"}}}}}}});
  auto bundle = Open("ui/a");
  EXPECT_EQ(bundle->LoadAsset("a"), nullptr);
  EXPECT_EQ(ErrorCount("ui/a:ui/a/a.prefab: it refers back to itself through the assets it uses (a reference cycle)"),
            1u);
  // Nothing was left half-loaded: the cycle fails again the same way.
  EXPECT_EQ(bundle->LoadAsset("b"), nullptr);
  // The count covers the whole test, so 2 means one error for each of the two loads.
  EXPECT_EQ(ErrorCount("a reference cycle"), 2u);
}

TEST_F(BundleAssetTest, BadContentIsAnErrorNamingTheBundleTheAssetAndTheJsonPath) {
  m_source.Write("ui/bad/bad.prefab", R"({"name": "Bad", "components": [{"type": "NoSuchType"}]})");
  Pack({{"bundles", {{"ui/bad", {{"files", {"ui/bad/*"}}}}}}});
  EXPECT_EQ(Open("ui/bad")->LoadAsset("bad"), nullptr);
  // The message leads from the bundle to the asset and on to the place in its JSON:
  // /components/0/type is the type of the first component.
  EXPECT_EQ(ErrorCount("cannot load 'ui/bad/bad.prefab': ui/bad:ui/bad/bad.prefab: /components/0/type:"), 1u);
}

TEST_F(BundleAssetTest, AnAsynchronousLoadCompletesInALaterFrameAndNullAfterAnUnload) {
  auto bundle = PackLogin();
  const auto request = bundle->LoadAssetAsync("bg", "Texture2D");
  // Even a small asset must not complete within the call, so callers can count on the request
  // being open until a later frame.
  EXPECT_FALSE(request->IsDone());
  player().RunFrame(0.02f);
  ASSERT_TRUE(request->IsDone());
  // An asynchronous load shares the parsed object with the direct one.
  EXPECT_EQ(request->asset(), bundle->LoadAsset("bg"));

  const auto late = bundle->LoadAssetAsync("words");
  // Closes the bundle while the request is still waiting. The request must complete all the same,
  // with null as its asset, or code waiting for IsDone would wait forever.
  bundle->Unload(true);
  player().RunFrame(0.02f);
  ASSERT_TRUE(late->IsDone());
  EXPECT_EQ(late->asset(), nullptr);
}

}  // namespace
}  // namespace content_test
