// A map file read into its configs: the dispatch by "class", what is skipped, what is logged and what
// a fault ends.
#include "framework/scene/XmlConfigMap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "framework/scene/GrassAreaXmlConfig.h"
#include "framework/scene/MapEntityConfigs.h"
#include "framework/scene/SafeAreaXmlConfig.h"

namespace {

// The "class" attribute selects the config, while the element name is what that config's own
// parser checks, so both must be right. The position (4, 5, 6) reads as world (4, 6, 5).
constexpr const char* kNpcDef =
    R"(<npcdef class="NpcDef"><npc><id value="1"/><position><x value="4"/><y value="5"/><z value="6"/></position></npc></npcdef>)";
constexpr const char* kMonsterDef = R"(<monsterdef class="MonsterDef"><m><id value="2"/></m></monsterdef>)";
constexpr const char* kSafeDef =
    R"(<safeareadef class="SafeAreaDef"><a areainfotype="0" id="3"><position/></a></safeareadef>)";

// The loader looks for the defs one level below the root, so both wrappers are needed. The defs
// are put in unchanged, which lets a test place a line break between them and predict the line
// number in an error.
std::string Map(const std::string& defs, const std::string& prologue = "") {
  return prologue + "<map><defs>" + defs + "</defs></map>";
}

// Googletest builds a new fixture for each test, so the log capture is in place before the map
// loads and its counts start at zero.
class MapXmlTest : public ::testing::Test {
 protected:
  // Without an argument this counts all error lines; with one, just those that contain the
  // fragment.
  size_t Errors(std::string_view fragment = "") const { return m_log.Count(engine::LogType::Error, fragment); }
  engine::LogCapture m_log;
};

TEST_F(MapXmlTest, EachKnownClassMakesItsConfigUnderItsClassName) {
  XmlConfigMap map;
  // Dispatch goes by "class" and not by element name: the element called "anything" still makes a
  // portal config. The configs are then found under their type names, not under the class text.
  map.Load(Map(std::string(kNpcDef) + kMonsterDef + kSafeDef +
               R"(<airwalldef class="AirWallDef"/><anything class="PortalDef"/>)"
               R"(<carriagepathdef class="CarriagePathDef"/><nosafeareadef class="NoSafeAreaDef"/>)"
               R"(<grassareadef class="GrassAreaDef"/>)"));
  for (const char* name : {"NpcXmlConfig", "MonsterXmlConfig", "AirWallXmlConfig", "PortalXmlConfig",
                           "SafeAreaXmlConfig", "CarriagePathXmlConfig", "NoSafeAreaXmlConfig", "GrassAreaXmlConfig"})
    EXPECT_NE(map.Get(name), nullptr) << name;
  EXPECT_EQ(map.m_data.size(), 8u);
  ASSERT_NE(map.Get<NpcXmlConfig>(), nullptr);
  EXPECT_EQ(map.Get<NpcXmlConfig>(), map.Get("NpcXmlConfig"));
  EXPECT_EQ(map.Get<NpcXmlConfig>()->Get(1)->position, engine::Vector3(4, 6, 5));
  // The unsafe areas are a config of their own class, not the safe areas.
  EXPECT_NE(std::dynamic_pointer_cast<NoSafeAreaXmlConfig>(map.Get("NoSafeAreaXmlConfig")), nullptr);
  // The cast fails because the safe areas are not a NoSafeAreaXmlConfig, so the two cannot be
  // mistaken for each other through their type.
  EXPECT_EQ(std::dynamic_pointer_cast<NoSafeAreaXmlConfig>(map.Get("SafeAreaXmlConfig")), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(MapXmlTest, DeclarationsCommentsAndInstructionsChangeNothing) {
  const std::string plain = Map(std::string(kNpcDef) + kMonsterDef);
  // Extra nodes stand at each level: before the root, before and between the defs, and inside a
  // def and an entry. Each walk therefore has to ignore them, and the record counts must equal
  // those of the plain text.
  const std::string decorated =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- map 1001 -->\n<?editor x?>\n"
      "<map><!-- first --><defs><!-- a --><npcdef class=\"NpcDef\"><!-- b --><npc><!-- c -->"
      "<id value=\"1\"/></npc></npcdef><!-- between -->" +
      std::string(kMonsterDef) + "</defs></map>";
  for (const std::string& text : {plain, decorated}) {
    XmlConfigMap map;
    map.Load(text);
    ASSERT_NE(map.Get<NpcXmlConfig>(), nullptr) << text;
    EXPECT_EQ(map.Get<NpcXmlConfig>()->m_data.size(), 1u) << "a comment made a record";
    ASSERT_NE(map.Get<MonsterXmlConfig>(), nullptr) << "a comment ended the walk";
    EXPECT_EQ(map.Get<MonsterXmlConfig>()->m_data.size(), 1u);
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(MapXmlTest, SkippedAndUnknownClasses) {
  XmlConfigMap map;
  // The element without a class and the three known but unused classes are skipped silently.
  // WeatherDef alone is unknown, which accounts for the single error. The monster def stands last
  // to prove that none of the five ends the walk.
  map.Load(
      Map(R"(<a/><b class="MapInfoDef"/><c class="SceneDef"/><d class="SkyDef"/><weatherdef class="WeatherDef"/>)" +
          std::string(kMonsterDef)));
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(m_log.Count(engine::LogType::Error, "weatherdef"), 1u) << "the line names the def element";
  EXPECT_NE(map.Get<MonsterXmlConfig>(), nullptr) << "the walk goes on after an unknown class";
  EXPECT_EQ(map.m_data.size(), 1u);
}

TEST_F(MapXmlTest, ASecondDefOfAClassIsLoggedAndIgnoredAndTheWalkGoesOn) {
  XmlConfigMap map("1001");
  // The repeated def carries a different id, 9, so the checks can tell keeping the first apart
  // from replacing it or merging the two. The id given to the constructor appears in the error,
  // which tells a maintainer which map is meant.
  map.Load(Map(std::string(kNpcDef) + R"(<npcdef class="NpcDef"><npc><id value="9"/></npc></npcdef>)" + kMonsterDef));
  EXPECT_EQ(Errors("NpcDef"), 1u);
  EXPECT_EQ(Errors("map 1001"), 1u);
  ASSERT_NE(map.Get<NpcXmlConfig>(), nullptr);
  EXPECT_NE(map.Get<NpcXmlConfig>()->Get(1), nullptr) << "the first def stays";
  EXPECT_EQ(map.Get<NpcXmlConfig>()->Get(9), nullptr);
  EXPECT_NE(map.Get<MonsterXmlConfig>(), nullptr);
}

TEST_F(MapXmlTest, ARefusedConfigEndsTheWalkAndKeepsWhatCameBefore) {
  XmlConfigMap map("1001");
  map.Load(Map(std::string(kNpcDef) + "\n" +
               R"(<safeareadef class="SafeAreaDef"><a areainfotype="x" id="1"/></safeareadef>)" + kMonsterDef));
  EXPECT_NE(map.Get<NpcXmlConfig>(), nullptr);
  EXPECT_EQ(map.Get<SafeAreaXmlConfig>(), nullptr);
  EXPECT_EQ(map.Get<MonsterXmlConfig>(), nullptr);
  EXPECT_EQ(Errors("areainfotype"), 1u);
  EXPECT_EQ(Errors("line 2, column"), 1u) << "the line says where";
}

TEST_F(MapXmlTest, TextThatIsNotAMapLoadsNothingAndSaysWhere) {
  struct Case {
    const char* text;
    const char* logged;
  } cases[] = {
      {"<map><defs>\n<npcdef class=\"NpcDef\"></defs></map>", "line 2"},
      {"", "no root element"},
      {"<map/>", "no def container"},
      {"<map>text only</map>", "no def container"},
  };
  for (const Case& c : cases) {
    // The capture is shared by the whole test, so it is emptied to keep one case's error out of
    // the next case's count.
    m_log.Clear();
    XmlConfigMap map;
    map.Load(c.text);
    EXPECT_TRUE(map.m_data.empty()) << c.text;
    EXPECT_EQ(Errors(c.logged), 1u) << c.text;
  }
}

TEST_F(MapXmlTest, ADefNamedOtherThanItsClassWantsGivesAnEmptyConfig) {
  XmlConfigMap map;
  // The class is known, so a config is made and registered, but the parsers want the lower-case
  // names "npcdef" and "monsterdef" and read no entries. The result is an empty config, which
  // callers must tell apart from a null one.
  map.Load(Map(R"(<NpcDef class="NpcDef"><npc><id value="1"/></npc></NpcDef>)"
               R"(<MonsterDef class="MonsterDef"><m/></MonsterDef>)"));
  ASSERT_NE(map.Get<NpcXmlConfig>(), nullptr);
  EXPECT_TRUE(map.Get<NpcXmlConfig>()->m_data.empty());
  ASSERT_NE(map.Get<MonsterXmlConfig>(), nullptr);
  EXPECT_TRUE(map.Get<MonsterXmlConfig>()->m_data.empty());
}

TEST_F(MapXmlTest, LoadingAgainReplacesTheConfigs) {
  XmlConfigMap map;
  map.Load(Map(kNpcDef));
  map.Load(Map(kMonsterDef));
  // The second load starts from an empty set, so a config held only by the first map is gone.
  // Asking for it gives null, as does a name that no config has.
  EXPECT_EQ(map.Get<NpcXmlConfig>(), nullptr);
  EXPECT_NE(map.Get<MonsterXmlConfig>(), nullptr);
  EXPECT_EQ(map.Get("NoSuchConfig"), nullptr);
}

}  // namespace
