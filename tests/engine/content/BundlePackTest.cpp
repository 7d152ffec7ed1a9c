// The packer: the data folder it lays out, its determinism, the Lua module bundles and their map,
// and the errors for bad descriptions and bad content, after which nothing is written.
#include <fstream>
#include <sstream>

#include "BundleTestSupport.h"
#include "engine/content/Resources.h"
#include "support/NestedJson.h"

namespace content_test {
namespace {

using bundlepack::DataLayout;
using nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that does not exist gives an empty
// string, not an error; the test for bad content uses that to tell a file it added from one it
// replaced.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // The keys are paths relative to the folder, so snapshots of two different folders are equal
  // when their file names and bytes match.
  std::map<std::string, std::string> files;
  for (const std::string& file : bundlepack::ListFiles(folder)) files[file] = ReadText(folder / file);
  return files;
}

// Holds a small source tree that packs without error under Description(). Each test then changes
// one part of the tree or of the description, so that an error can be traced to that part. Packs
// meant to succeed go through the base's Pack() into dataPath(); those meant to fail go into
// m_output.
class BundlePackTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    // The texture belongs to another bundle, ui/common. This reference is the reason ui/login
    // lists ui/common as a direct dependency.
    m_source.Write("ui/login/login.prefab", HolderTemplate("Login", {{"texture", {{"asset", "ui/common/bg.png"}}}}));
    m_source.Write("ui/login/title.txt", "Welcome");
    m_source.Write("ui/common/bg.png", test::PngBytes(2, 2));
    m_source.Write("Scenes/Login.scene", R"({"name": "Login", "roots": []})");
    m_source.Write("builtin/Start.json", R"({"name": "Start", "roots": []})");
    m_source.Write("res/ResourcePathList.xml", "<list/>");
    m_source.Write("settings.json", R"({"firstScene": "Scenes/Start"})");
    m_source.Write("docs/readme.md", "not content");
    // Without folder, extension and upper case, this file and the next one are both the module
    // "skillmanager", which sets up the case of one module hiding another.
    m_source.Write("lua/child/battle/SkillManager.lua", "return 'child'");
    m_source.Write("lua/config/skillmanager.lua", "return 'config'");
    // Both extensions are dropped for the module name: items.lua.txt becomes "items".
    m_source.Write("lua/config/items.lua.txt", "return 'items'");
    m_source.Write("lua/parent/Game.bytes", "return 'game'");
  }

  // The top-level offset of 16 holds for bundles that give none of their own. ui/common sets 0, so
  // one pack covers padded and unpadded bundle files. The tests get a fresh value on each call and
  // may change it freely.
  json Description() const {
    return {{"appVer", "1.2.0"},
            {"version", 902},
            {"offset", 16},
            {"bundles",
             {{"ui/login", {{"files", {"ui/login/*"}}, {"mainAsset", "ui/login/login.prefab"}}},
              {"ui/common", {{"files", {"ui/common/**"}}, {"offset", 0}}},
              {"scenes/login", {{"files", {"Scenes/*.scene"}}}}}},
            {"lua", "lua"},
            {"resources", "res"},
            {"scenes", "builtin"},
            {"copy", {"settings.json"}}};
  }

  // The PackError of packing `description`, and a test failure when there is none.
  std::string PackFailure(const json& description) {
    // Written as it is: the fixture's Describe would fill in missing version fields.
    m_source.Write("bundles.json", description.dump());
    // Only a PackError counts as the expected failure; an exception of another type leaves this
    // function and fails the test. If the pack succeeds, the failure is recorded without stopping,
    // and the empty string returned lets a caller's loop go on to its next case.
    try {
      bundlepack::Pack(bundlepack::PackOptions{m_source.path(), {}, m_output.path()});
    } catch (const bundlepack::PackError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no PackError for " << description.dump();
    return {};
  }

  // Kept apart from dataPath() so that "nothing was written" can be checked as an empty folder,
  // even in a test that has already packed successfully.
  test::TempFolder m_output{"pack-output"};
};

TEST_F(BundlePackTest, TheDataFolderHoldsBundlesManifestVersionFilesResourcesAndScenes) {
  const auto packed = Pack(Description());
  const auto platform = DataLayout::PlatformFolder(dataPath());
  EXPECT_EQ(platform, dataPath() / "StreamingAssets" / "Android");
  EXPECT_EQ(ReadText(platform / "PackageInfo.txt"), R"({"appVer":"1.2.0"})");
  // The content's MD5 in hex, an ampersand and the description's version, 902. The digest is 128
  // bits, hence the 32 characters checked below.
  EXPECT_EQ(ReadText(platform / "UpdateVersion.txt"), packed.contentMd5 + "&902");
  EXPECT_EQ(packed.contentMd5.size(), 32u);
  EXPECT_EQ(ReadText(dataPath() / "Scenes" / "Start.json"), R"({"name": "Start", "roots": []})");
  EXPECT_EQ(ReadText(dataPath() / "Resources" / "ResourcePathList.xml"), "<list/>");
  EXPECT_EQ(ReadText(dataPath() / "settings.json"), R"({"firstScene": "Scenes/Start"})");

  const auto bundleFolder = DataLayout::BundleFolder(dataPath());
  // The manifest is packed as a bundle too and takes the top-level offset, like a bundle without
  // an offset of its own.
  EXPECT_EQ(packed.manifest.file, bundleFolder / "AssetBundles");
  EXPECT_EQ(packed.manifest.offset, 16u);
  EXPECT_EQ(packed.Find("ui/login")->file, bundleFolder / "ui" / "login");
  EXPECT_EQ(packed.Find("ui/login")->offset, 16u);
  EXPECT_EQ(packed.Find("ui/common")->offset, 0u);
  EXPECT_EQ(packed.Find("ui/login")->assets, (std::vector<std::string>{"ui/login/login.prefab", "ui/login/title.txt"}));
  EXPECT_EQ(packed.Find("ui/login")->directDependencies, (std::vector<std::string>{"ui/common"}));
  EXPECT_EQ(packed.Find("scenes/login")->scenes, (std::vector<std::string>{"Scenes/Login.scene"}));
  // The padding is the offset's length of zero bytes, then the archive.
  const std::string login = ReadText(bundleFolder / "ui" / "login");
  // 16 bytes of padding and the 4-byte signature that starts a zip archive make the 20 bytes
  // compared. The zeros are built by count because a literal would end at its first zero byte.
  // ui/common, with offset 0, has the signature at once.
  EXPECT_EQ(login.substr(0, 20), std::string(16, '\0') + "PK\3\4");
  EXPECT_EQ(ReadText(bundleFolder / "ui" / "common").substr(0, 4), "PK\3\4");

  auto bundle = Open("ui/login");
  ASSERT_NE(bundle, nullptr);
  // The short name, without folder and extension, is enough to find ui/login/title.txt.
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("title")->text(), "Welcome");
  // Open() passes 0 as the checksum, so this call is the one that tries the packed CRC, together
  // with the offset.
  EXPECT_NE(engine::AssetBundle::LoadFromFile(packed.manifest.file, packed.manifest.crc, 16), nullptr);
}

TEST_F(BundlePackTest, TwoPacksOfTheSameContentAreByteIdentical) {
  Pack(Description());
  // The same content in another folder, packed later into another data folder.
  test::ContentSource copy;
  // The description is copied along with the content, as the first pack left it in the source
  // folder; PackInto can therefore run on the copy without a Describe.
  for (const std::string& file : bundlepack::ListFiles(m_source.path()))
    copy.Write(file, ReadText(m_source.path() / file));
  copy.PackInto(m_output.path());
  const auto first = Snapshot(dataPath() / "StreamingAssets");
  // Seven bundles, the manifest bundle, PackageInfo.txt and UpdateVersion.txt make ten. Without
  // the count, two empty snapshots would pass as identical.
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(first, Snapshot(m_output.path() / "StreamingAssets"));
  EXPECT_EQ(Snapshot(dataPath() / "Resources"), Snapshot(m_output.path() / "Resources"));
}

TEST_F(BundlePackTest, EachLuaModuleIsABundleOfItsOwnMappedByItsLowerCaseName) {
  const auto packed = Pack(Description());
  // child hides the config module of the same name.
  const std::map<std::string, std::string> modules = {
      {"skillmanager", "lua/child/battle/skillmanager"}, {"items", "lua/config/items"}, {"game", "lua/parent/game"}};
  // The key is the lower-case file name without extensions, the value the whole path treated the
  // same way: lua/config/items.lua.txt gives "items" and "lua/config/items". Of the two
  // skillmanager files only the one under child is in the map.
  EXPECT_EQ(packed.luaModules, modules);
  // The packer puts the same map among the built-in resources, so it can be read before any bundle
  // is open.
  const auto map = engine::Resources::Load<engine::TextAsset>("LuaPathList");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(json::parse(map->text()), json(modules));

  ASSERT_NE(packed.Find("lua/config/skillmanager"), nullptr) << "a hidden module still ships";
  const auto* game = packed.Find("lua/parent/game");
  ASSERT_NE(game, nullptr);
  // Its one text asset's name contains the bundle path, which is how a loader finds it.
  EXPECT_EQ(game->assets, (std::vector<std::string>{"lua/parent/game.bytes"}));
  auto bundle = Open("lua/parent/game");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(bundle->mainAsset())->text(), "return 'game'");

  auto manifestBundle = Open("AssetBundles");
  const auto manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  // The manifest lists the bundles in sorted order, the hidden module included, but not itself.
  EXPECT_EQ(manifest->GetAllAssetBundles(),
            (std::vector<std::string>{"lua/child/battle/skillmanager", "lua/config/items", "lua/config/skillmanager",
                                      "lua/parent/game", "scenes/login", "ui/common", "ui/login"}));
}

// Both packs go into the same data folder, the second with one bundle entry and the Lua folder
// taken out of the description. What the first pack wrote for them must not stay behind.
TEST_F(BundlePackTest, BundlesThatAPackNoLongerMakesAreRemoved) {
  Pack(Description());
  json description = Description();
  description["bundles"].erase("scenes/login");
  description.erase("lua");
  Pack(description);
  const auto left = bundlepack::ListFiles(DataLayout::BundleFolder(dataPath()));
  EXPECT_EQ(left, (std::vector<std::string>{"AssetBundles", "ui/common", "ui/login"}));
  // ListFiles reports files only, so an empty lua folder left over would not show in the list
  // above.
  EXPECT_FALSE(std::filesystem::exists(DataLayout::BundleFolder(dataPath()) / "lua"));
}

TEST_F(BundlePackTest, ABadDescriptionIsAnErrorNamingTheFileAndTheEntryAndWritesNothing) {
  // The error must start with the description's full path, while bad content is reported by its
  // path inside the source folder.
  const std::string file = (m_source.path() / "bundles.json").string();
  // Applies one change to a fresh copy of the valid description, so no case carries over the
  // mistake of another.
  auto with = [&](const std::function<void(json&)>& change) {
    json description = Description();
    change(description);
    return description;
  };
  struct Case {
    json description;
    std::string error;
  };
  // The index in files[1] follows from push_back: entry 0 is the fixture's own glob, which stays
  // valid, and the bad one comes after it.
  const std::vector<Case> cases = {
      {with([](json& d) { d.erase("appVer"); }), "appVer: missing"},
      {with([](json& d) { d["version"] = "902"; }), "version: expected a 32-bit whole number, got \"902\""},
      {with([](json& d) { d["offset"] = -1; }), "offset: expected a byte count"},
      {with([](json& d) { d["bundle"] = json::object(); }), "bundle: unknown key"},
      {with([](json& d) {
         // The glob itself is valid, though its files already belong to ui/login. The error
         // expected is the one about the name, not the one about the shared files.
         d["bundles"]["UI/Shop"] = {{"files", {"ui/login/*"}}};
       }),
       "bundles[\"UI/Shop\"]: bundle names are lower case"},
      {with([](json& d) {
         d["bundles"]["../shop"] = {{"files", {"ui/login/*"}}};
       }),
       "bundles[\"../shop\"]: the bundle name is not a relative path"},
      {with([](json& d) {
         // Differs from the manifest's file AssetBundles only in case, so the two would be one
         // file on a file system that ignores case.
         d["bundles"]["assetbundles"] = {{"files", {"ui/login/*"}}};
       }),
       "bundles[\"assetbundles\"]: \"assetbundles\" is the manifest bundle's name"},
      {with([](json& d) { d["bundles"]["ui/login"].erase("files"); }), "bundles[\"ui/login\"].files: missing"},
      {with([](json& d) { d["bundles"]["ui/login"]["files"] = json::array(); }),
       "bundles[\"ui/login\"].files: expected a non-empty array of file globs"},
      {with([](json& d) { d["bundles"]["ui/login"]["file"] = "x"; }), "bundles[\"ui/login\"].file: unknown key"},
      {with([](json& d) { d["bundles"]["ui/login"]["files"].push_back("ui/none/*"); }),
       "bundles[\"ui/login\"].files[1]: \"ui/none/*\" matches no file"},
      {with([](json& d) { d["bundles"]["ui/login"]["files"].push_back("../outside/*"); }),
       "bundles[\"ui/login\"].files[1]: \"../outside/*\" is not a path inside the source folder"},
      {with([](json& d) { d["bundles"]["ui/login"]["files"].push_back("docs/*"); }),
       "bundles[\"ui/login\"].files[1]: \"docs/readme.md\" has an extension that names no asset type"},
      {with([](json& d) { d["bundles"]["ui/login"]["mainAsset"] = "ui/login/none.prefab"; }),
       "bundles[\"ui/login\"].mainAsset: \"ui/login/none.prefab\" is not one of the bundle's assets"},
      {with([](json& d) {
         // One path cannot be both a file and a folder: "ui" would be a bundle file, while
         // ui/common needs a folder of that name.
         d["bundles"]["ui"] = {{"files", {"settings.json"}}};
       }),
       "bundles[\"ui/common\"]: the bundle \"ui/common\" needs a folder where bundles[\"ui\"] puts the bundle file"},
      {with([](json& d) {
         // The JSON object keeps its keys sorted, so "ui/all" comes before "ui/common" and claims
         // bg.png first. The error then names "ui/all" as the holder.
         d["bundles"]["ui/all"] = {{"files", {"ui/**"}}};
       }),
       "the asset \"ui/common/bg.png\" is in bundles[\"ui/all\"] already"},
      {with([](json& d) { d["bundles"]["scenes/login"]["files"].push_back("ui/login/title.txt"); }),
       "bundles[\"scenes/login\"].files[1]: \"ui/login/title.txt\": a bundle holds either scenes only or no scenes"},
      {with([](json& d) {
         // The lua entry already makes a bundle of this name from lua/parent/Game.bytes, so the
         // clash is reported against "lua".
         d["bundles"]["lua/parent/game"] = {{"files", {"ui/login/title.txt"}}};
       }),
       "lua: the bundle \"lua/parent/game\" is also made by bundles[\"lua/parent/game\"]"},
      {with([](json& d) { d["lua"] = "nolua"; }), "lua: \"nolua\" is not a folder of the source"},
      {with([](json& d) { d["copy"] = {"nothing.txt"}; }), "copy[0]: \"nothing.txt\" matches no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string error = PackFailure(c.description);
    // The table leaves out the path and, for some cases, the end of the message. The start is
    // therefore checked for the path and the rest by a search.
    EXPECT_TRUE(error.starts_with(file + ": ")) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The folder is shared by the whole loop and no pack here succeeds, so a single file in it
    // means that a failed pack wrote something.
    EXPECT_TRUE(bundlepack::ListFiles(m_output.path()).empty());
  }
  // PackFailure takes a parsed value and dumps it, which can only give well-formed JSON. Broken
  // text has to be written by hand.
  m_source.Write("bundles.json", "{ not json");
  try {
    bundlepack::Pack(bundlepack::PackOptions{m_source.path(), {}, m_output.path()});
    ADD_FAILURE() << "no PackError for a description that is not JSON";
  } catch (const bundlepack::PackError& e) {
    EXPECT_EQ(e.file(), file);
    EXPECT_NE(e.detail().find("not valid JSON"), std::string::npos) << e.what();
  }
}

TEST_F(BundlePackTest, BadContentIsAnErrorNamingTheContentFileAndWritesNothing) {
  struct Case {
    const char* file;
    std::string contents;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"ui/login/login.prefab", "{ not json", "ui/login/login.prefab: not valid JSON"},
      {"ui/login/login.prefab", "[1, 2]", "ui/login/login.prefab: /: expected an object"},
      {"ui/login/login.prefab", HolderTemplate("Login", {{"texture", {{"asset", "ui/common/none.png"}}}}),
       "ui/login/login.prefab: /components/0/fields/texture/asset: no bundle holds the asset \"ui/common/none.png\""},
      {"ui/common/bg.png", "not an image", "ui/common/bg.png: not a texture"},
      {"ui/common/hit.wav", "RIFF....WAVEnothing", "ui/common/hit.wav: not an audio clip"},
      {"ui/common/glow.shader", R"({"properties": []})", "ui/common/glow.shader: /name: missing"},
      {"ui/common/glow.shader", R"({"name": "Glow", "properties": [{"name": "_Tint", "type": "colour"}]})",
       "ui/common/glow.shader: /properties/0/type: unknown type \"colour\""},
      {"ui/common/glow.mat", R"({"shader": "Glow", "textures": {"_MainTex": {"asset": "nowhere.png"}}})",
       "ui/common/glow.mat: /textures/_MainTex/asset: no bundle holds the asset \"nowhere.png\""},
      {"ui/login/login.prefab", test::ObjectChain(256, R"("transform": {"position": [0, 0, 0]})"),
       "ui/login/login.prefab: not valid JSON: nesting error at line 1, column 6159"},
      {"ui/login/login.prefab", test::ObjectChain(100000), "ui/login/login.prefab: not valid JSON: nesting error"},
      {"ui/common/glow.mat", R"({"shader": "Glow", "floats": {"_Power": 1e999}})",
       "ui/common/glow.mat: not valid JSON: number overflow parsing '1e999'"},
      {"ui/common/glow.shader", R"({"name": "Glow", "renderQueue": -1e999})",
       "ui/common/glow.shader: invalid JSON: number overflow parsing '-1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Empty when the case adds a new file. The loop's end then removes the file instead of
    // restoring it, so the next case again starts from content that packs.
    const std::string before = ReadText(m_source.path() / c.file);
    m_source.Write(c.file, c.contents);
    const std::string error = PackFailure(Description());
    // Compares only as much of the message as the table gives, from its first character, so the
    // content file's name must come first.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_TRUE(bundlepack::ListFiles(m_output.path()).empty());
    if (before.empty())
      std::filesystem::remove(m_source.path() / c.file);
    else
      m_source.Write(c.file, before);
  }
}

TEST_F(BundlePackTest, ContentAtTheDepthBoundPacksAndADescriptionPastItIsRefused) {
  // The deepest chain that still packs. All 256 objects must also survive loading, not only
  // packing.
  m_source.Write("ui/login/login.prefab", test::ObjectChain(256, R"("transform": {})"));
  Pack(Description());
  auto bundle = Open("ui/login");
  ASSERT_NE(bundle, nullptr);
  const auto prefab = bundle->LoadAsset<engine::Template>("login");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->objectCount(), 256u);
  bundle->Unload(true);

  const std::string file = (m_source.path() / "bundles.json").string();
  // One text just past the depth bound, one far past it, and one that is flat but holds a number
  // too large for a double. The three share the prefix "not valid JSON: ".
  for (const std::string& text :
       {test::NestedObjects(513), test::NestedArrays(100000), std::string("{\"version\": 1e999}")}) {
    // Keeps the trace readable, since one of the texts nests 100000 arrays.
    SCOPED_TRACE(text.substr(0, 20));
    m_source.Write("bundles.json", text);
    try {
      bundlepack::Pack(bundlepack::PackOptions{m_source.path(), {}, m_output.path()});
      ADD_FAILURE() << "no PackError";
    } catch (const bundlepack::PackError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_TRUE(e.detail().starts_with("not valid JSON: ")) << e.what();
    }
    // The successful pack above went into dataPath(), so this folder must still be empty.
    EXPECT_TRUE(bundlepack::ListFiles(m_output.path()).empty());
  }
}

TEST_F(BundlePackTest, LuaModuleFilesNeedATextExtensionAndDistinctBundleNames) {
  // The file content is the same "x" in each case, so the name alone decides. The last one
  // collides with the fixture's SkillManager.lua: in lower case and without extensions both are
  // lua/child/battle/skillmanager.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"lua/child/noext", "\"lua/child/noext\": a module file needs an extension"},
      {"lua/child/icon.png", "\"lua/child/icon.png\": a module file must be a text asset"},
      {"lua/child/battle/skillmanager.lua.txt", "would both be the module bundle \"lua/child/battle/skillmanager\""},
  };
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file);
    m_source.Write(file, "x");
    const std::string what = PackFailure(Description());
    // The fault is reported against the description's lua entry, with the module file named in the
    // detail.
    EXPECT_NE(what.find("bundles.json: lua: "), std::string::npos) << what;
    EXPECT_NE(what.find(error), std::string::npos) << what;
    // Left in place, the file would make the next case fail with this case's error.
    std::filesystem::remove(m_source.path() / file);
  }
}

}  // namespace
}  // namespace content_test
