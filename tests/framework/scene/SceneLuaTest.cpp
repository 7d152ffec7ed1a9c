// The scene exports as the scripts use them; the Lua stack is left as it was after every call.
#include <memory>
#include <string>
#include <vector>

#include "SceneLoadingSupport.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "framework/scene/SceneAssetLoader.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"

namespace scene_test {
namespace {

// Runs script snippets against the real scene loader, scene cache and bundle holder, on the packed
// scenes of SceneLoadingFixture. A snippet starts a load, the C++ side runs frames until it has
// completed, and further snippets read the outcome. Callbacks leave their results in Lua globals,
// because locals end with the snippet while globals last from one Run to the next within a test.
class SceneLuaTest : public test::ExportsFixture<SceneLoadingFixture> {
 protected:
  void TearDown() override {
    // The pending script action must not outlive its environment.
    loader().action = nullptr;
    ExportsFixture::TearDown();
  }
};

// LoadScene returns nil because the city's bundle has yet to open and no engine request exists,
// but currentScene changes at once.
TEST_F(SceneLuaTest, ScriptsLoadAWorldSceneAndSwitchTheCachedRoots) {
  EXPECT_EQ(Run("loaded = 0 "
                "local loader = Scene.SceneLoader.Instance "
                "local op = loader:LoadScene('City', function() loaded = loaded + 1 end) "
                "return tostring(op) .. ' ' .. loader.currentScene"),
            "nil City");
  ASSERT_TRUE(RunUntil([&] { return Run("return tostring(loaded)") == "1"; }));

  EXPECT_EQ(Run("local op = CacheScene.Load(CacheSceneFinder.SceneType.Role) "
                "return tostring(op ~= nil) .. ' ' .. tostring(CacheScene._currentType)"),
            "true 2");
  // The login scene has three finders of only two types. The dictionary is keyed by type, so both
  // Login finders share one entry and the size is 2, not 3.
  ASSERT_TRUE(RunUntil([&] { return CacheScene::_Dic.size() == 2; }));
  EXPECT_EQ(Run("return CacheScene._Dic[CacheSceneFinder.SceneType.Role].name"), "RoleRoot");
  EXPECT_EQ(Run("CacheScene.Clear() return tostring(CacheScene._currentType)"), "0");
}

// Reading action gives back the very function passed in, while assigning to it raises an error.
// Once the load completes it reads as nil.
TEST_F(SceneLuaTest, ScriptsSeeThePendingActionButLeaveItToLoadScene) {
  EXPECT_EQ(Run("local loader = Scene.SceneLoader.Instance "
                "done = function() end "
                "loader:LoadScene('City', done) "
                "local ok = pcall(function() loader.action = nil end) "
                "return tostring(loader.action == done) .. ' ' .. tostring(ok)"),
            "true false");
  ASSERT_TRUE(RunUntil([&] { return Run("return tostring(Scene.SceneLoader.Instance.action)") == "nil"; }));
}

// All of this happens in one Run with no frame in between, so the real load cannot fire the
// action. 'Town' is not the awaited scene and is ignored; 'City' without a mode runs the action
// and uses it up, so the third call finds nothing to run.
TEST_F(SceneLuaTest, ScriptsCanAnnounceALoadedSceneByName) {
  EXPECT_EQ(Run("ran = '' "
                "local loader = Scene.SceneLoader.Instance "
                "loader:LoadScene('City', function() ran = ran .. 'city ' end) "
                "loader:SceneLoaded('Town', LoadSceneMode.Single) "
                "loader:SceneLoaded('City') "
                "loader:SceneLoaded('City', LoadSceneMode.Additive) "
                "return ran"),
            "city ");
}

// The scene paths are fetched before the unload, while the bundle is still alive. Afterwards
// holder.ab reads as nil in Lua because the bundle it refers to has been unloaded.
TEST_F(SceneLuaTest, ScriptsFillAndReleaseTheSceneHolder) {
  EXPECT_EQ(Run("local holder = Scene.SceneAssetLoader.Instance "
                "holder.RootVersion = 7 "
                "holder.ab = AssetBundleManager.Instance:LoadAll('parent/scenes/town') "
                "local names = holder.ab:GetAllScenePaths() "
                "holder:UnLoadAssetBundle() "
                "return holder.RootVersion .. ' ' .. names[1] .. ' ' .. tostring(holder.ab)"),
            "7 scenes/Town.scene nil");
  EXPECT_FALSE(manager().bundleLoaded("parent/scenes/town"));
}

TEST_F(SceneLuaTest, ABadArgumentIsAScriptErrorNotACrash) {
  // pcall gives two values whether or not the call failed: only its first says which.
  EXPECT_EQ(Run("return tostring((pcall(Scene.SceneLoader.Instance.LoadScene, Scene.SceneLoader.Instance, {})))"),
            "false");
  // SceneType is an enum for the scripts, and its name as a string is not accepted in its place.
  EXPECT_EQ(Run("local ok = pcall(CacheScene.Load, 'Login') return tostring(ok)"), "false");
}

}  // namespace
}  // namespace scene_test
