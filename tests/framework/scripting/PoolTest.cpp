/*
 * Spawns, frees and clears pooled items through the manager, from C++ and from Lua, and checks the
 * result by object state, parenting, log lines and the Lua table `calls`. The fixture packs two
 * scripts and one template into the data path first, then brings up the bundles, the loader and
 * the Lua host, so a spawn runs the whole way from bundle to OnLoad. Free parks an item under a
 * per-name set below the manager's root, and the next Spawn of that name takes it back from there.
 * The test holds each item by shared_ptr, so an item can be examined after its object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/lua/Lua.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/core/LayerDefault.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/LuaPool.h"
#include "framework/scripting/PoolSpawBase.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace lua = engine::lua;
using Common::Pool::Lua::PoolManager;

// Two script classes whose OnLoad appends "<module>:<step>" to the global `calls`; the item template is a
// bundle loaded synchronously, so every load completes before Init returns.
class LuaPoolTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Class style, as PoolSpawBase binds them.
    for (const char* module : {"itema", "itemb"})
      m_source.Write(std::string("lua/parent/") + module + ".lua",
                     std::string("local C = {} C.__index = C function C.new() return setmetatable({}, C) end "
                                 "function C:OnLoad() calls[#calls + 1] = '") +
                         module + ":OnLoad' end return C");
    // The object is named "Item" while the tests spawn it as "UI/Item", which keeps the object's
    // name and the pool's key apart in the checks.
    m_source.Write("ui/item.prefab", R"({"name": "Item"})");
    m_source.Describe({{"bundles", {{"ui/item", {{"files", {"ui/item.prefab"}}}}}}, {"lua", "lua"}});
    m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    LuaManager::Instance().Init();
    // OnLoad indexes `calls`, so the table has to exist before the first spawn; without it the
    // script would fail on a nil global.
    LuaManager::Instance().luaEnv->DoString("calls = {}");
  }
  // Copies the Lua array from index 1 upwards, so the vector keeps the order in which the OnLoad
  // calls ran.
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    const lua::Table table = LuaManager::Instance().luaEnv->Get<lua::Table>("calls");
    for (size_t i = 1; i <= table.Length(); ++i) calls.push_back(table.Get<std::string>(static_cast<int>(i)));
    return calls;
  }

  static PoolManager& Pools() { return PoolManager::Instance(); }

  test::ContentSource m_source;
};

using Names = std::vector<std::string>;

TEST_F(LuaPoolTest, ASpawnedItemIsTheTemplateBoundToItsScriptAndLoaded) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->gameObject(), nullptr);
  EXPECT_EQ(item->gameObject()->name(), "Item");
  EXPECT_EQ(item->name, "UI/Item");
  EXPECT_EQ(item->m_scriptName(), "itema");
  EXPECT_TRUE(item->gameObject()->activeSelf());
  ASSERT_TRUE(item->poolItemObj);
  EXPECT_FALSE(item->Module().IsNil());
  EXPECT_EQ(Calls(), (Names{"itema:OnLoad"}));
}

TEST_F(LuaPoolTest, SpawnFreeSpawnHandsBackTheSameItem) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  Pools().Free("UI/Item", item);
  EXPECT_FALSE(item->gameObject()->activeSelf());
  EXPECT_EQ(item->transform()->parent()->gameObject()->name(), "Set [UI/Item]");
  EXPECT_EQ(item->transform()->parent()->parent(), Pools().root());

  // One item is parked, so Spawn must return that very pointer. The single entry in `calls` shows
  // that OnLoad belongs to creating an item and does not run again on reuse.
  EXPECT_EQ(Pools().Spawn("UI/Item", "itema"), item);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  EXPECT_EQ(Calls(), (Names{"itema:OnLoad"}));
}

// The root and the sets die with the Player; the next one's manager parks items under a root of its own.
TEST_F(LuaPoolTest, TheNextPlayerHasAManagerWithARootOfItsOwn) {
  // Leaves a parked item behind on purpose: a pool that outlived its Player would have a dead
  // object to hand out after the restart.
  Pools().Free("UI/Item", Pools().Spawn("UI/Item", "itema"));
  RestartPlayer();
  ASSERT_NE(Pools().root(), nullptr);
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  ASSERT_NE(item->gameObject(), nullptr);
  Pools().Free("UI/Item", item);
  EXPECT_EQ(item->transform()->parent()->parent(), Pools().root());
}

TEST_F(LuaPoolTest, TheFirstSpawnOfANameFixesItsScript) {
  std::shared_ptr<UnitPoolItem> first = Pools().Spawn("UI/Item", "itema");
  // The first item is still in use, so this one is built anew. Its OnLoad is logged as itema
  // although itemb was asked for.
  std::shared_ptr<UnitPoolItem> second = Pools().Spawn("UI/Item", "itemb");
  EXPECT_EQ(second->m_scriptName(), "itema");
  EXPECT_EQ(Calls(), (Names{"itema:OnLoad", "itema:OnLoad"}));
}

TEST_F(LuaPoolTest, FreeingTwiceThenSpawningTwiceYieldsTheItemOnceAndANewOne) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  Pools().Free("UI/Item", item);
  // Were the item parked twice, the two spawns below would give one object to two owners.
  Pools().Free("UI/Item", item);
  EXPECT_EQ(Pools().Spawn("UI/Item", "itema"), item);
  std::shared_ptr<UnitPoolItem> other = Pools().Spawn("UI/Item", "itema");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, item);
}

TEST_F(LuaPoolTest, AnItemWhoseObjectIsGoneIsDroppedNotHandedOut) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  Pools().Free("UI/Item", item);
  engine::Object::DestroyImmediate(item->gameObject());

  // `item` is still held here, so the new item cannot reuse its address and comparing the pointers
  // is meaningful.
  std::shared_ptr<UnitPoolItem> next = Pools().Spawn("UI/Item", "itema");
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, item);
  EXPECT_NE(next->gameObject(), nullptr);
}

TEST_F(LuaPoolTest, FreeUnderANameWithoutAPoolOrOfNothingDoesNothing) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "itema");
  // Taken after the spawn, so only errors from the two Free calls could change the count.
  const size_t errorsBefore = log().Count(engine::LogType::Error, "");
  Pools().Free("Other", item);
  Pools().Free("UI/Item", nullptr);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  EXPECT_EQ(log().Count(engine::LogType::Error, ""), errorsBefore);
}

TEST_F(LuaPoolTest, ClearDestroysFreeItemsAndSetsButSparesItemsInUse) {
  std::shared_ptr<UnitPoolItem> inUse = Pools().Spawn("UI/Item", "itema");
  std::shared_ptr<UnitPoolItem> parked = Pools().Spawn("UI/Item", "itema");
  Pools().Free("UI/Item", parked);
  // The set is held through a Ref, which turns false once the object is destroyed; a raw pointer
  // could not tell.
  engine::Ref<engine::GameObject> set(parked->transform()->parent()->gameObject());

  Pools().Clear();

  // The shared_ptr keeps the pool item itself alive after Clear; what is gone is the engine object
  // it refers to.
  EXPECT_EQ(parked->gameObject(), nullptr);
  EXPECT_FALSE(set);
  ASSERT_NE(inUse->gameObject(), nullptr);
  EXPECT_TRUE(inUse->gameObject()->activeSelf());
}

TEST_F(LuaPoolTest, AnItemWithoutAScriptGetsNoBehaviourAndNoLoadCall) {
  std::shared_ptr<UnitPoolItem> item = Pools().Spawn("UI/Item", "");
  ASSERT_NE(item->gameObject(), nullptr);
  // The template is spawned all the same; only the script side is absent, with no component, a nil
  // module and no OnLoad entry.
  EXPECT_EQ(item->gameObject()->GetComponent<PoolSpawBase>(), nullptr);
  EXPECT_TRUE(item->Module().IsNil());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LuaPoolTest, AMissingTemplateSpawnsNothingAndSaysSo) {
  EXPECT_EQ(Pools().Spawn("UI/Missing", "itema"), nullptr);
  EXPECT_EQ(ErrorCount("UI/Missing spawn is null."), 1u);
}

TEST_F(LuaPoolTest, TheRootIsAPersistentUIPanelAtDepthMinusFour) {
  // No item has been spawned yet, so the root must not depend on a first Spawn.
  engine::Transform* root = Pools().root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->name(), "LuaPoolManager");
  EXPECT_EQ(root->gameObject()->layer(), LayerDefault::UILayer);
  auto* panel = root->gameObject()->GetComponent<engine::WidgetPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->depth(), -4);
}

}  // namespace

namespace {

TEST_F(LuaPoolTest, TheScriptsSpawnFreeAndReadItemsThroughTheManager) {
  lua::LuaEnv& env = *LuaManager::Instance().luaEnv;
  lua_State* L = env.State();
  // The stack height is compared after the chunk, since a value left behind by DoString or a
  // binding would pile up with each call.
  const int top = lua_gettop(L);
  const std::vector<lua::Value> results = env.DoString(R"(
    local pools = Common.Pool.Lua.PoolManager.Instance
    local item = pools:Spawn('UI/Item', 'itema')
    local seen = { item.name, item.m_scriptName, item.gameObject.name, tostring(item.Module ~= nil),
                   tostring(item.poolItemObj:GetLuaScriptName()), pools.root.gameObject.name }
    pools:Free('UI/Item', item)
    seen[#seen + 1] = tostring(item.gameObject.activeSelf)
    seen[#seen + 1] = tostring(rawequal(pools:Spawn('UI/Item', 'itema'), item))
    seen[#seen + 1] = tostring(pools:Spawn('UI/Missing', 'itema'))
    pools:Clear()
    return table.concat(seen, ' '))");
  EXPECT_EQ(lua_gettop(L), top);
  ASSERT_EQ(results.size(), 1u);
  // Read in order: six names and flags of the fresh item, then false for the parked object being
  // inactive, true for the respawn being the same Lua value under rawequal, and nil for the
  // missing template. The flags pass through tostring because table.concat refuses booleans.
  EXPECT_EQ(results[0].As<std::string>(), "UI/Item itema Item true itema LuaPoolManager false true nil");
  EXPECT_EQ(Calls(), (Names{"itema:OnLoad"}));
}

}  // namespace
