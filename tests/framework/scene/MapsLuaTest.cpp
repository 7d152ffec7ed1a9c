// The map data as the scripts see it: configs, records, the area tests; the Lua stack as it was after
// every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "framework/scene/SceneGroup.h"
#include "framework/scene/XmlConfigMapData.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

// Lua snippets go through Run, which hands back their returned string for comparison with the
// expected one. Before each test the fixture parses this XML into an XmlConfigMap and puts it into
// the process-wide XmlConfigMapData table under "7", the key the snippets pass to GetMapXml.
// Scripts then reach a config by class name or class, and through it the records. Those records
// are the C++ side's own, so what one snippet writes, a later snippet in the same test reads back.
// Queries on the current map need SetMapXml first.
constexpr const char* kMap =
    R"(<map><defs><npcdef class="NpcDef"><n><id value="3"/><countryid value="2"/>)"
    R"(<position><x value="1"/><y value="2"/><z value="3"/></position></n><n><id value="4"/></n></npcdef>)"
    R"(<monsterdef class="MonsterDef"><m><id value="5"/><number value="3"/></m></monsterdef>)"
    R"(<portal class="PortalDef"><p><id value="8"/><radius value="2"/><position><x value="5"/></position></p></portal>)"
    R"(<safeareadef class="SafeAreaDef"><a areainfotype="1" id="6"><position/><position><x value="10"/></position>)"
    R"(<position><x value="10"/><y value="10"/></position><position><y value="10"/></position></a></safeareadef>)"
    R"(<grassareadef class="GrassAreaDef"><g id="12"><grassareanode type="4"><position/>)"
    R"(<position><x value="4"/><y value="4"/></position></grassareanode></g></grassareadef></defs></map>)";

class MapsLuaTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    auto map = std::make_shared<XmlConfigMap>("7");
    map->Load(kMap);
    // Writing into the table directly skips the scene group and InitAllXmlConfigMap, so no packed
    // content is needed. The key is text and must equal the string the snippets use.
    XmlConfigMapData::Instance().m_XmlConMapDataDic["7"] = map;
  }
};

// The expected values follow from kMap. A position's file y becomes the world z and its file z the
// height, so NPC 3 at x 1, y 2, z 3 reads back as position.y 3 and position.z 2. Portal 8 has
// radius 2 around x 5: the point x 6 is 1 away and finds it, x 9 is 4 away and is outside. The
// safe area is a 10 by 10 square, so x 5 is in and x 11 is out. Grass 12 is given by two corners,
// (0, 0) and (4, 4), so (5, 5) answers -1.
TEST_F(MapsLuaTest, ScriptsReadAndQueryTheMap) {
  struct Case {
    const char* what;
    const char* code;
    // The rows share one map and run from top to bottom, so their order matters. The portal lookup
    // must come before the row that replaces the portal table, after which Get(8) is nil. NPC 4
    // keeps country 9 once written, and no later row reads it. In the last row dot(1, 2, 3, 4) is
    // 1*4 - 2*3 = -2.
    const char* expected;
  } cases[] = {
      {"an NPC by id",
       "local npc = XmlConfigMapData.Instance:GetMapXml('7'):Get('NpcXmlConfig'):Get(3) "
       "return string.format('%d %g %g', npc.country, npc.position.y, npc.position.z)",
       "2 3 2"},
      {"a config by its class",
       "return tostring(#XmlConfigMapData.Instance:GetMapXml('7'):Get(NpcXmlConfig):GetDataList())", "2"},
      {"the NPC table by id",
       "local n = 0 for id, npc in pairs(XmlConfigMapData.Instance:GetMapXml('7')"
       ":Get('NpcXmlConfig').Data) do n = n + id end return tostring(n)",
       "7"},
      {"a record written by a script stays written",
       "local c = XmlConfigMapData.Instance:GetMapXml('7'):Get('NpcXmlConfig') c:Get(4).country = 9 "
       "return tostring(c:Get(4).country)",
       "9"},
      {"a portal and its position as three results",
       "local p = XmlConfigMapData.Instance:GetMapXml('7'):Get('PortalXmlConfig'):GetPortal(6, 0, 0) "
       "local x, y, z = p:GetPos() return string.format('%d %g %g %g %s', p.id, x, y, z, "
       "tostring(p:IsInPortal(Vector3(9, 0, 0))))",
       "8 5 0 0 false"},
      {"the portal table replaced by a script",
       "local c = XmlConfigMapData.Instance:GetMapXml('7'):Get('PortalXmlConfig') local p = PortalInfo() p.id = 5 "
       "c.m_data = {[5] = p} return tostring(c:Get(5).id) .. ' ' .. tostring(c:Get(8)) .. ' ' .. #c:GetAllDataList()",
       "5 nil 1"},
      {"the safe area of the current map",
       "local d = XmlConfigMapData.Instance d:SetMapXml('7') "
       "return tostring(d:IsInSafeAreaXml(Vector3(5, 0, 5))) .. ' ' .. tostring(d:IsInSafeAreaXml(Vector3(11, 0, 5))) "
       ".. ' ' .. d.curSafeAreaXmlConfig.data[1].m_rect.width .. ' ' .. d.curSafeAreaXmlConfig.defName",
       "true false 10.0 safeareadef"},
      {"IsIn with a config and with none",
       "local d = XmlConfigMapData.Instance local safe = d:GetMapXml('7'):Get('SafeAreaXmlConfig') "
       "return tostring(d:IsIn(Vector3(5, 0, 5), safe)) .. ' ' .. tostring(d:IsIn(Vector3(5, 0, 5), nil))",
       "true false"},
      {"no unsafe areas answers false", "return tostring(XmlConfigMapData.Instance:IsInNoSafeAreaXml(Vector3.zero))",
       "false"},
      {"an unknown map is an error of the call",
       "local ok, e = pcall(function() XmlConfigMapData.Instance:SetMapXml('99') end) return tostring(ok)", "false"},
      {"grass ids",
       "local g = XmlConfigMapData.Instance:GetMapXml('7'):Get('GrassAreaXmlConfig') "
       "return g:GetGrassId(Vector2(1, 1)) .. ' ' .. g:GetGrassId(Vector2(5, 5)) .. ' ' .. "
       "g.m_data[1].grassAreaNodes[1].type",
       "12 -1 4"},
      {"the scene group",
       "local g = LoadSceneGroup.Instance g:Load('<s><m mapID=\"7\" sceneName=\"City\"/></s>') "
       "return g:Get(7) .. ' ' .. g:GetSceneMapList()[1]",
       "City 7"},
      {"an area enum", "return tostring(CommonEnum.AreaInfo_Type.ShopArea)", "3"},
      {"the monster list is read-only, its records are shared",
       "local c = XmlConfigMapData.Instance:GetMapXml('7'):Get('MonsterXmlConfig') c.Data[1].number = 4 "
       "local ok = pcall(function() c.Data = {} end) return c.Data[1].number .. ' ' .. tostring(ok) .. ' ' .. #c.Data",
       "4 false 1"},
      {"a triangle's cross product is a method", "return tostring(TriangleGrass():dot(1, 2, 3, 4))", "-2.0"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label tells
  // which row failed.
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.what;
}

// Destroy gives up the shared instance but does not empty the object. The next use of Instance
// yields another object without map 7, while the script's own reference to the old one still finds
// it.
TEST_F(MapsLuaTest, DestroyForgetsTheMapTableAndTheNextOneStartsEmpty) {
  EXPECT_EQ(Run("local old = XmlConfigMapData.Instance old:Destroy() "
                "return tostring(XmlConfigMapData.Instance:GetMapXml('7')) .. ' ' .. "
                "tostring(old:GetMapXml('7') ~= nil)"),
            "nil true");
}

}  // namespace
