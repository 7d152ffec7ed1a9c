// The scripts' face of the content stack doing real work: downloads from the loopback server, loaders
// reading templates and assets, bundle routines waited on from script routines. Every chunk leaves the
// Lua stack as it found it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/entry/Exports.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/LoaderBehaviour.h"
#include "support/Loopback.h"
#include "support/LuaSnippet.h"
#include "support/PackedContent.h"
#include "support/WebTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHero = R"({"name": "Hero", "children": [{"name": "Body"}]})";
// Where the web fallback asks for single bundles: asset channel 3, version 902, web path "bundles".
constexpr const char* kWebFolder = "/Android/3/902/bundles/";

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// string, which then fails the comparison with the served body.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An empty concrete behaviour, needed only because a routine has to be started on a component of a
// live object.
class Host : public engine::Behaviour {
  ENGINE_COMPONENT(Host)
};

// Bundles: parent/cg/hero (a template), ui/login (a material on common/atlas), solo/text and a shader.
// The globals `host` (a behaviour to start routines on), `root` (a transform) and `holder` (a
// LoaderBehaviour) are there for the chunks.
class ResourcesLuaTest : public test::WebTest {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    WebTest::SetUp();
    // The address, channel, version and web path set here have to agree with kWebFolder. If one
    // changes alone, the fallback asks for a route the test server does not have.
    AssetBundlePath::updateUrl = server().Url("");
    ApplicationSettings::SetAssetChannelType(3);
    ApplicationSettings::SetVersion(902);
    ApplicationSettings::webPath = "bundles";

    m_source.Write("parent/cg/hero.prefab", kHero);
    m_source.Write("common/atlas.png", test::PngBytes(2, 2));
    // The material uses a texture packed in another bundle, which makes ui/login depend on
    // common/atlas. The tests for loading, downloading and pending requests rely on this pair.
    m_source.Write(
        "ui/login.mat",
        nlohmann::json{{"shader", "AlphaTexture"}, {"textures", {{"_Tex0", {{"asset", "common/atlas.png"}}}}}}.dump());
    m_source.Write("solo/text.txt", "packaged");
    m_source.Write("shaders/colorcorrectioncurves.shader", R"({"name": "ColorCorrectionCurves"})");
    m_source.Describe({{"bundles",
                        {{"parent/cg/hero", {{"files", {"parent/cg/hero.prefab"}}}},
                         {"common/atlas", {{"files", {"common/atlas.png"}}}},
                         {"ui/login", {{"files", {"ui/login.mat"}}}},
                         {"solo/text", {{"files", {"solo/text.txt"}}}},
                         {"shaders/colorcorrectioncurves", {{"files", {"shaders/colorcorrectioncurves.shader"}}}}}}});
    m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);

    m_env = std::make_unique<engine::lua::LuaEnv>();
    RegisterAllExports(*m_env);
    m_root = engine::GameObject::Create("Root")->transform();
    m_holder = engine::GameObject::Create("Holder")->AddComponent<LoaderBehaviour>();
    // Passed as its base type, since Host is local to this file and the chunks need no more than
    // StartCoroutine.
    m_env->Set("host", static_cast<engine::Behaviour*>(engine::GameObject::Create("Host")->AddComponent<Host>()));
    m_env->Set("root", m_root);
    m_env->Set("holder", m_holder);
  }
  // The stack is checked while the environment still exists, and the environment goes before the
  // player because it refers to engine objects. The remaining lines restore static settings, which
  // would otherwise reach later tests; the closed loopback address makes a stray download fail
  // locally.
  void TearDown() override {
    EXPECT_EQ(lua_gettop(m_env->State()), 0) << "a resumed script routine left values on the Lua stack";
    m_env.reset();
    WebTest::TearDown();
    AssetBundleManager::offSet = 0;
    AssetBundlePath::updateUrl = test::ClosedLoopbackUrl();
    ApplicationSettings::SetAssetChannelType(0);
    ApplicationSettings::SetVersion(0);
    ApplicationSettings::webPath.clear();
  }

  std::string Run(const std::string& code) { return test::RunSnippet(*m_env, code); }
  // Runs frames until the global `name` is set; its text then.
  std::string AwaitGlobal(const std::string& name) {
    // Only nil counts as unset, so a global holding false ends the wait as well. On a timeout the
    // caller gets "<unset>" and its own comparison fails too.
    const std::string read = "return " + name + " == nil and '<unset>' or tostring(" + name + ")";
    EXPECT_TRUE(PumpUntil([&] { return Run(read) != "<unset>"; })) << name << " was never set";
    return Run(read);
  }
  // Serves `route` as the file `name` and answers a chunk that sets the globals `url` (its address) and
  // `path` (the download target under the data folder).
  std::string ServeFile(const std::string& name, const test::HttpRoute& route) {
    // The answer ends in a space so that a chunk can be appended directly. The target is written
    // with forward slashes, because a backslash would start an escape inside the Lua string.
    server().Route("/files/" + name, route);
    return "url, path = '" + server().Url("/files/" + name) + "', '" + Target(name).generic_string() + "' ";
  }
  fs::path Target(const std::string& name) const { return dataPath() / "downloads" / name; }

  // Where the packed bundles lie for this player. Removing a file here makes the manager look for
  // that bundle on the web.
  fs::path Packaged(const std::string& name) const {
    return dataPath() / "StreamingAssets/Android/AssetBundles" / name;
  }
  // Asks the manager for its folder at the time of the call, so it is usable only after Init.
  fs::path Downloaded(const std::string& name) const {
    return fs::path(AssetBundleManager::Instance().assetBundleVersionPath) / name;
  }

  test::ContentSource m_source;
  std::unique_ptr<engine::lua::LuaEnv> m_env;
  engine::Transform* m_root = nullptr;
  LoaderBehaviour* m_holder = nullptr;
};

// ---- Downloads ------------------------------------------------------------------------------------

TEST_F(ResourcesLuaTest, AScriptRoutineProbesAndDownloadsAFileThroughDownloadScript) {
  test::HttpRoute route;
  route.body = BinaryBody(5000);
  // Yielding on each routine keeps the order: the size is known before the download starts. The
  // expected text reads 5000 from the probe, 5000 as total length and progress 1, then that
  // success was called, that the progress action received d itself, and that d kept the path.
  Run(ServeFile("data.bin", route) +
      "host:StartCoroutine(function() "
      "  local d = HttpNet.DownloadScript() "
      "  coroutine.yield(d:GetFileSize(url, path, function(n) size = n end)) "
      "  coroutine.yield(d:DownloadFile(url, path, nil, function() ok = true end, function(e) failed = e end, "
      "                                 function(s) reported = s end)) "
      "  done = string.format('%d %d %g %s %s %s', size, d.totalLength, d.progress, tostring(ok), "
      "                       tostring(reported == d), tostring(d.path == path)) "
      "end)");
  EXPECT_EQ(AwaitGlobal("done"), "5000 5000 1 true true true");
  EXPECT_EQ(Run("return tostring(failed)"), "nil");
  EXPECT_EQ(ReadFile(Target("data.bin")), route.body);
}

// The routine a download object hands out runs on that object: a script that starts it and lets the
// object go must still get a whole download, not a routine on freed memory.
TEST_F(ResourcesLuaTest, ADownloadRunsToItsEndAfterTheScriptLetGoOfItsObject) {
  test::HttpRoute route;
  route.body = BinaryBody(4096);
  // 4096 bytes in pieces of 256 make 16 pieces, 5 ms apart, so the transfer spans several frames
  // and leaves time for collections while it runs.
  route.pieceSize = 256;
  route.pieceDelay = std::chrono::milliseconds(5);
  // The inner routine is started but not waited on, so the outer one ends and its local d goes out
  // of scope. The table with weak values can show whether the object still exists without keeping
  // it. An error also sets ok, so a failed download ends the wait and shows its message.
  Run(ServeFile("slow.bin", route) +
      "weak = setmetatable({}, { __mode = 'v' }) "
      "host:StartCoroutine(function() "
      "  local d = HttpNet.DownloadScript() "
      "  coroutine.yield(d:GetFileSize(url, path, function() end)) "
      "  host:StartCoroutine(d:DownloadFile(url, path, nil, function() ok = true end, function(e) ok = e end, nil)) "
      "  weak[1] = d "
      "end)");
  EXPECT_TRUE(PumpUntil([&] { return Run("return tostring(ok)") != "nil"; },
                        [&] {
                          // Runs between frames while waiting. The first collection finalizes
                          // unreachable objects and the second can free them; ReleaseUnreferenced
                          // then lets the native side drop what Lua no longer refers to.
                          Run("collectgarbage() collectgarbage()");
                          m_env->ReleaseUnreferenced();
                        }));
  EXPECT_EQ(Run("return tostring(ok)"), "true");
  EXPECT_EQ(Run("return tostring(weak[1])"), "nil") << "the script's object was collected while it ran";
  EXPECT_EQ(ReadFile(Target("slow.bin")), route.body);
}

TEST_F(ResourcesLuaTest, TheInstallerDownloadKeepsItsRequestForTheScripts) {
  test::HttpRoute route;
  route.body = BinaryBody(3000);
  server().Route("/Android/update.apk", route);
  // The request is nil before the first call and must still be readable after the download has
  // finished: status 200, 3000 bytes, done, and the header value as text.
  Run("url = '" + server().Url("/Android/update.apk") +
      "' host:StartCoroutine(function() "
      "  local w = HttpNet.WebRequestDownload() "
      "  before = tostring(w.webRequest) "
      "  coroutine.yield(w:GetDownloadFileSize(url)) "
      "  coroutine.yield(w:DownloadFile1(url, function() ok = true end, function(e) ok = e end)) "
      "  local r = w.webRequest "
      "  done = string.format('%s %s %d %d %s %s', before, tostring(ok), r.responseCode, r.downloadedBytes, "
      "                       tostring(r.isDone), r:GetResponseHeader('Content-Length')) "
      "end)");
  EXPECT_EQ(AwaitGlobal("done"), "nil true 200 3000 true 3000");
  // The script passed no target path; the file lands in the persistent data folder as update.apk,
  // the last part of the address.
  EXPECT_EQ(ReadFile(engine::Application::persistentDataPath() / "update.apk"), route.body);
}

// ---- The bundle cache -----------------------------------------------------------------------------

TEST_F(ResourcesLuaTest, TheRoutineOfLoadAllAsyncIsWaitedOnFromAScriptRoutine) {
  // Two bundles are opened, so progress is 1/2 = 0.5 and then 2/2 = 1.0, printed as Lua floats.
  // The bundle is already open when the yield returns, but the loaded action may come in a later
  // frame, hence the loop.
  Run("host:StartCoroutine(function() "
      "  local m = AssetBundleManager.Instance "
      "  local progress = {} "
      "  coroutine.yield(m:LoadAllAsync('UI/Login', function() loaded = true end, "
      "                                 function(p) progress[#progress + 1] = p end)) "
      "  local opened = m:bundleLoaded('ui/login') "
      "  while not loaded do coroutine.yield() end "
      "  done = string.format('%s %s %s', tostring(opened), table.concat(progress, ' '), "
      "                       tostring(m.assetBundleDic['common/atlas'] ~= nil)) "
      "end)");
  EXPECT_EQ(AwaitGlobal("done"), "true 0.5 1.0 true");
}

TEST_F(ResourcesLuaTest, DownAssetFetchesAMissingBundleWhoseDownloadTheDownActionWatches) {
  test::HttpRoute route;
  // The bytes have to be read before the packaged file is removed on the next line; afterwards the
  // web route is the only source of this bundle.
  route.body = ReadFile(Packaged("common/atlas"));
  fs::remove(Packaged("common/atlas"));
  server().Route(std::string(kWebFolder) + "common/atlas", route);
  // The down action overwrites its globals on each call, so what remains is the last report, with
  // progress 1. The open bundles are counted with pairs, since the dictionary has string keys and
  // the length operator would not count them.
  Run("AssetBundleManager.Instance:SetDownAction(function(d) watched, progress = d.path, d.progress end) "
      "host:StartCoroutine(function() "
      "  coroutine.yield(AssetBundleManager.Instance:DownAsset('UI/Login')) "
      "  local open = 0 "
      "  for _ in pairs(AssetBundleManager.Instance.assetBundleDic) do open = open + 1 end "
      "  done = string.format('%g %d', progress, open) "
      "end)");
  EXPECT_EQ(AwaitGlobal("done"), "1 1") << "fetched, then released: only the manifest bundle stays open";
  EXPECT_EQ(Run("return watched"), Downloaded("common/atlas").string());
  EXPECT_EQ(ReadFile(Downloaded("common/atlas")), route.body);
}

TEST_F(ResourcesLuaTest, APendingRequestRecordCountsOnlyTheBundlesNotOpenYet) {
  // ui/login and its dependency make two bundles, but common/atlas is opened first, so allNum is
  // 1. One AddLoadedNum then gives 1/1 = 1 and completes the record. The dependency that was
  // already open is still listed and still found by contains.
  EXPECT_EQ(Run("AssetBundleManager.Instance:LoadAll('common/atlas') "
                "local i = BundleLoadInfo() "
                "i:Init('ui/login', { 'common/atlas' }, function() end, nil) "
                "local before = i.allNum "
                "i:AddLoadedNum() "
                "return string.format('%g %g %g %s %s %s %s', before, i.num, i:GetProgress(), "
                "  tostring(i:IsAllLoaded()), tostring(i:contains('common/atlas')), tostring(i:contains('solo/text')), "
                "  i.path .. ':' .. table.concat(i.dependencyPaths, ','))"),
            "1 1 1 true true false ui/login:common/atlas");
}

// ---- Loaders --------------------------------------------------------------------------------------

TEST_F(ResourcesLuaTest, AnObjectLoaderReadsATemplateAndGivesItsBundleBackOnceTheInstanceIsGone) {
  // The loader and the instance are kept in globals because the later chunks unload the one and
  // destroy the other. The loader keeps the short path "cg/hero" although it opens
  // "parent/cg/hero", and LoaderType.AssetBundle prints as 2.
  EXPECT_EQ(Run("loader = GameObectLoader() "
                "local made "
                "local go = loader:LoadSync('cg/hero', root, function(g) made = g end, LoaderType.AssetBundle) "
                "local info = loader.loadedInfos[1] "
                "holder.Loader = loader "
                "hero = go "
                "return table.concat({ go.name, tostring(made == go), tostring(go.transform.parent == root), "
                "  tostring(loader.loadSuccess), loader.path, tostring(loader.loaderType), loader.asset.name, "
                "  tostring(info.go == go), tostring(info.parent == root), tostring(holder.loader == loader), "
                "  tostring(AssetBundleManager.Instance:bundleLoaded('parent/cg/hero')) }, ' ')"),
            "Hero true true true cg/hero 2 Hero true true true true");
  EXPECT_EQ(Run("return tostring(loader:UnLoad())"), "false") << "its instance lives";
  Run("Object.Destroy(hero)");
  // Destroy takes effect at the end of a frame; without this one the loader would still see a live
  // instance and refuse again.
  player().RunFrame(0.02f);
  // UnLoad is evaluated before bundleLoaded, so "true false" means that the loader let go and that
  // this closed the bundle.
  EXPECT_EQ(Run("return tostring(loader:UnLoad()) .. ' ' .. "
                "tostring(AssetBundleManager.Instance:bundleLoaded('parent/cg/hero'))"),
            "true false");
}

TEST_F(ResourcesLuaTest, AssetAndShaderLoadersHoldTheirAssetsAsTheirKindsDo) {
  // The asset loader exposes its text through objWRF and leaves asset nil, while the shader loader
  // keeps its shader in asset. Both refuse to unload here: the chunk still holds the text, and a
  // shader is kept for good.
  EXPECT_EQ(Run("local a = AssetLoader() "
                "local text = a:LoadSync('solo/text', LoaderType.AssetBundle) "
                "local s = ShaderLoader() "
                "local shader = s:LoadSync('shaders/colorcorrectioncurves') "
                "return table.concat({ text.name, tostring(a.objWRF == text), tostring(a.asset), "
                "  tostring(s.asset == shader), tostring(s:UnLoad()), tostring(a:UnLoad()) }, ' ')"),
            "text true nil true false false");
}

TEST_F(ResourcesLuaTest, TheCacheAndItsAssetDictionariesServeTheScripts) {
  // The object is requested as "CG/Hero" but found under "cg/hero". GetABPath adds the folder and
  // keeps the letter case, giving "Parent/CG/Hero". The second dictionary lookup uses a key that
  // was never set and answers nil.
  EXPECT_EQ(Run("ResourceManager.CreateGameObject('CG/Hero', root, nil, LoaderType.AssetBundle) "
                "local loader = ResourceManager.loaderDict['cg/hero'] "
                "local d = ResourceManager.GetAssetDictionary() "
                "local text = ResourceManager.LoadAsset('solo/text') "
                "ResourceManager.SetAssetDictionaryValue(d, text, loader.asset) "
                "return table.concat({ loader.loadedInfos[1].go.name, "
                "  tostring(ResourceManager.GetAssetDictionaryValue(d, text) == loader.asset), "
                "  tostring(ResourceManager.GetAssetDictionaryValue(d, loader.asset)), "
                "  LoadManager.Instance:GetABPath('CG/Hero'), tostring(LoadManager.Instance.GlobalLoaderType) }, ' ')"),
            "Hero true nil Parent/CG/Hero 2");
  // A nil dictionary must become a Lua error that pcall can catch. The text is compared whole, so
  // changing the message in the binding breaks this test.
  EXPECT_EQ(Run("local ok, e = pcall(ResourceManager.GetAssetDictionaryValue, nil, nil) return e"),
            "ResourceManager.GetAssetDictionaryValue: nil where a dictionary from GetAssetDictionary is needed");
}

}  // namespace
