// All maps loaded from the content through the scene group, the current map and its area configs.
#include "framework/scene/XmlConfigMapData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scene/MapEntityConfigs.h"
#include "framework/scene/SceneGroup.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

// Packs a scene group and its map files into bundles, loads them through the real bundle manager
// and checks what XmlConfigMapData holds afterwards. The group must be loaded first, since
// InitAllXmlConfigMap takes its map ids from it. One listed map has no file and another has a
// faulty def, so the tests see how far loading goes on after a failure. SetMapXml then picks the
// current map, whose area configs answer the point queries.
constexpr const char* kGroup = R"(<?xml version="1.0" encoding="utf-8"?><scenes><s mapID="1001" sceneName="City"/>)"
                               R"(<s mapID="1002" sceneName="Field"/><s mapID="1003" sceneName="Cave"/></scenes>)";
// One safe area, a 10 by 10 square from the origin, and a no-safe def without areas: that config
// exists but contains no point.
constexpr const char* kCity =
    R"(<map><defs><npcdef class="NpcDef"><n><id value="1"/></n></npcdef>)"
    R"(<safeareadef class="SafeAreaDef"><a areainfotype="0" id="1"><position/><position><x value="10"/></position>)"
    R"(<position><x value="10"/><y value="10"/></position><position><y value="10"/></position></a></safeareadef>)"
    R"(<nosafeareadef class="NoSafeAreaDef"/></defs></map>)";
// Loads, but its second def is refused (line 2).
constexpr const char* kCave =
    "<map><defs><npcdef class=\"NpcDef\"/>\n"
    "<grassareadef class=\"GrassAreaDef\"><g id=\"one\"/></grassareadef></defs></map>";

class XmlConfigMapDataTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    PlayerFixture::SetUp();
    // Map 1002 has no file in the content.
    m_source.Write("xml/scenegroup.xml", kGroup);
    m_source.Write("xml/1001.xml", kCity);
    m_source.Write("xml/1003.xml", kCave);
    m_source.Describe({{"bundles",
                        {{"xml/scenegroup", {{"files", {"xml/scenegroup.xml"}}}},
                         {"xml/1001", {{"files", {"xml/1001.xml"}}}},
                         {"xml/1003", {{"files", {"xml/1003.xml"}}}}}}});
    m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    // Makes LoadFile read from bundles; the mixed-case path "Xml/SceneGroup" finds the bundle
    // packed as "xml/scenegroup".
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  }
  test::ContentSource m_source;
};

TEST_F(XmlConfigMapDataTest, AMissingMapIsLoggedTheOthersLoadAndTheCallerHearsOfIt) {
  LoadSceneGroup::Instance().LoadFile("Xml/SceneGroup");
  XmlConfigMapData& data = XmlConfigMapData::Instance();
  // The exception comes only after the whole list has been tried: 1003 follows the missing 1002
  // and is still loaded.
  EXPECT_THROW(data.InitAllXmlConfigMap(), std::runtime_error);
  EXPECT_EQ(log().Count(engine::LogType::Error, "map 1002 (Xml/1002) is not loaded"), 1u);
  ASSERT_NE(data.GetMapXml("1001"), nullptr);
  EXPECT_NE(data.GetMapXml("1001")->Get<NpcXmlConfig>()->Get(1), nullptr);
  EXPECT_EQ(data.GetMapXml("1002"), nullptr);
  // A map with bad content loads in part; its line names the map, the file and the place.
  ASSERT_NE(data.GetMapXml("1003"), nullptr);
  // Defs are stored one by one, so the NPC config read before the refused grass def is kept.
  EXPECT_NE(data.GetMapXml("1003")->Get("NpcXmlConfig"), nullptr);
  EXPECT_EQ(data.GetMapXml("1003")->Get("GrassAreaXmlConfig"), nullptr);
  EXPECT_EQ(log().Count(engine::LogType::Error, "map 1003 (Xml/1003), line 2"), 1u);
  // The two are 1001 and 1003. Looking up 1002 above added no empty entry.
  EXPECT_EQ(data.GetXMLConfigMapDataDic().size(), 2u);
}

TEST_F(XmlConfigMapDataTest, SetMapXmlMovesTheCurrentMapAndItsAreas) {
  LoadSceneGroup::Instance().LoadFile("Xml/SceneGroup");
  XmlConfigMapData& data = XmlConfigMapData::Instance();
  // The content is the same as in the test above, so this throws too; the maps that did load are
  // usable afterwards.
  EXPECT_THROW(data.InitAllXmlConfigMap(), std::runtime_error);
  EXPECT_FALSE(data.IsInSafeAreaXml({5, 0, 5})) << "no map is current";

  data.SetMapXml("1001");
  EXPECT_EQ(data.curMapConfig, data.GetMapXml("1001"));
  ASSERT_NE(data.curSafeAreaXmlConfig, nullptr);
  ASSERT_NE(data.curNoSafeAreaXmlConfig, nullptr);
  EXPECT_EQ(data.curNoSafeAreaXmlConfig->defName(), "nosafeareadef");
  // The height of 3 plays no part: areas are tested on x and z only.
  EXPECT_TRUE(data.IsInSafeAreaXml({5, 3, 5}));
  EXPECT_FALSE(data.IsInSafeAreaXml({15, 0, 5}));
  EXPECT_FALSE(data.IsInNoSafeAreaXml({5, 0, 5}));

  data.SetMapXml("1003");
  EXPECT_EQ(data.curSafeAreaXmlConfig, nullptr) << "a map without the def has none";

  // Returning to the city fills the current fields again. After 1003 the safe area was already
  // null, so a failed switch from there could not show that it clears anything.
  data.SetMapXml("1001");
  EXPECT_THROW(data.SetMapXml("1002"), std::out_of_range);
  EXPECT_EQ(data.curMapConfig, nullptr);
  EXPECT_EQ(data.curSafeAreaXmlConfig, nullptr) << "no answers for the map that was left";
  EXPECT_FALSE(data.IsInSafeAreaXml({5, 0, 5}));
}

// A failed read leaves the map without configs.
TEST_F(XmlConfigMapDataTest, LoadFileOfAPathWithoutATextAssetThrows) {
  XmlConfigMap map;
  EXPECT_THROW(map.LoadFile("Xml/Nowhere"), std::runtime_error);
  EXPECT_TRUE(map.m_data.empty());
}

}  // namespace
