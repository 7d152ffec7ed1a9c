// The NPC, monster, air-wall, portal and carriage-path configs: field conventions, the axis swap and
// each config's rule for repeated ids.
#include "framework/scene/MapEntityConfigs.h"

#include <gtest/gtest.h>

#include <string>

#include "MapXmlTestSupport.h"
#include "engine/core/Debug.h"
#include "framework/scene/MapXmlFields.h"
#include "framework/scene/XmlConfigMap.h"

namespace {

// Writes the three values under the element names they are given for, with no swap, so an expected
// world position has y and z exchanged. The values are text, so a test controls exactly what the
// parser sees.
std::string Vector(const char* name, const char* x, const char* y, const char* z) {
  return std::string("<") + name + "><x value=\"" + x + "\"/><y value=\"" + y + "\"/><z value=\"" + z + "\"/></" +
         name + ">";
}

TEST(MapXmlFieldsTest, NumbersParseOrStoreZero) {
  // The whole text must be a number, apart from spaces around it: "12abc" is refused, not cut to
  // 12. Fractions and exponents are floats only. 99999999999 is too big for an int, so it fails
  // there but still parses as a float, and the words "inf" and "nan" are not accepted.
  struct Case {
    const char* text;
    bool isInt;
    int intValue;
    bool isFloat;
    float floatValue;
  } cases[] = {
      {"42", true, 42, true, 42.0f},
      {"-7", true, -7, true, -7.0f},
      {"+7", true, 7, true, 7.0f},
      {" 12 ", true, 12, true, 12.0f},
      {"2.5", false, 0, true, 2.5f},
      {"1e2", false, 0, true, 100.0f},
      {"abc", false, 0, false, 0.0f},
      {"12abc", false, 0, false, 0.0f},
      {"", false, 0, false, 0.0f},
      {"+-1", false, 0, false, 0.0f},
      {"99999999999", false, 0, true, 99999999999.0f},
      {"inf", false, 0, false, 0.0f},
      {"nan", false, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a parser that reports success without writing its result is caught.
    int i = -1;
    float f = -1.0f;
    EXPECT_EQ(mapxml::TryParseInt(c.text, i), c.isInt) << c.text;
    if (c.isInt) {
      EXPECT_EQ(i, c.intValue) << c.text;
    }
    EXPECT_EQ(mapxml::TryParseFloat(c.text, f), c.isFloat) << c.text;
    if (c.isFloat) {
      EXPECT_FLOAT_EQ(f, c.floatValue) << c.text;
    }
  }
}

TEST(EntityConfigTest, NpcFieldsWithTheAxisSwap) {
  // The unknown child is passed over without harm to the fields read before it.
  const auto config =
      test::ParseDef<NpcXmlConfig>("<npcdef><npc><id value=\"5\"/><countryid value=\"2\"/>" +
                                   Vector("position", "1", "2", "3") + "<unknown value=\"9\"/></npc></npcdef>");
  const auto npc = config->Get(5);
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->country, 2);
  EXPECT_EQ(npc->position, engine::Vector3(1, 3, 2));
}

TEST(EntityConfigTest, TheFirstNpcOfAnIdWinsSilently) {
  engine::LogCapture log;
  // The names of the entry elements do not matter. Entries c and d both end up with id 0, so c is
  // kept and d dropped, which leaves two records: 7 and 0.
  const auto config = test::ParseDef<NpcXmlConfig>(
      R"(<npcdef><a><id value="7"/><countryid value="1"/></a><b><id value="7"/><countryid value="2"/></b>)"
      R"(<c><id value=""/></c><d><countryid value="4"/></d></npcdef>)");
  EXPECT_EQ(config->Get(7)->country, 1);
  EXPECT_EQ(config->m_data.size(), 2u);
  // An empty "value" keeps the default id, 0; the entry after it with id 0 is then a repeat.
  ASSERT_NE(config->Get(0), nullptr);
  EXPECT_EQ(config->Get(0)->country, 0);
  EXPECT_EQ(config->GetDataList(12345).size(), 2u) << "the argument does not narrow the list";
  EXPECT_EQ(config->GetDataList(0)[0]->id, 7) << "file order";
  EXPECT_TRUE(log.Lines().empty());
}

TEST(EntityConfigTest, MonsterFieldsAndAFieldThatDoesNotParse) {
  // Entity fields are lenient where area attributes are strict: "wide" gives radius 0, nothing is
  // thrown and the number after it is still read. Monsters are kept in a list without a check for
  // repeated ids, so the second and third entries, both with id 0, stay. An empty entry does not
  // end the def here either.
  const auto config = test::ParseDef<MonsterXmlConfig>(
      "<monsterdef><m><id value=\"3\"/><radius value=\"wide\"/><number value=\"4\"/>" +
      Vector("position", "1", "2", "3") + "</m><m><radius value=\"2.5\"/><radius value=\"\"/></m><m/></monsterdef>");
  ASSERT_EQ(config->m_data.size(), 3u);
  EXPECT_EQ(config->m_data[0]->radius, 0.0f);
  EXPECT_EQ(config->m_data[0]->number, 4);
  EXPECT_EQ(config->m_data[0]->position, engine::Vector3(1, 3, 2));
  EXPECT_EQ(config->m_data[1]->radius, 2.5f) << "an empty value leaves the field as it was";
  EXPECT_EQ(config->m_data[2]->id, 0) << "an entry without fields is a record of defaults";
}

TEST(EntityConfigTest, AnAirWallsSizeIsTheOneVectorKeptAsWritten) {
  // The same file vector (1, 2, 3) is used for both fields to show the difference: the position
  // becomes (1, 3, 2), while the size keeps its order.
  const auto config = test::ParseDef<AirWallXmlConfig>("<airwalldef><w>" + Vector("position", "1", "2", "3") +
                                                       Vector("size", "1", "2", "3") +
                                                       "<dir value=\"90\"/></w><w><size><y value=\"5\"/></size></w>"
                                                       "<w/></airwalldef>");
  ASSERT_EQ(config->m_data.size(), 3u);
  EXPECT_EQ(config->m_data[0]->position, engine::Vector3(1, 3, 2));
  EXPECT_EQ(config->m_data[0]->size, engine::Vector3(1, 2, 3));
  EXPECT_EQ(config->m_data[0]->dir, 90.0f);
  EXPECT_EQ(config->m_data[1]->size, engine::Vector3(1, 5, 1)) << "a size starts from one on every axis";
  EXPECT_EQ(config->m_data[2]->size, engine::Vector3::one);
}

TEST(EntityConfigTest, ALaterVectorElementReplacesTheWholeVector) {
  const auto config =
      test::ParseDef<CarriagePathXmlConfig>("<carriagepathdef><p>" + Vector("position", "1", "2", "3") +
                                            "<position><x value=\"9\"/></position></p></carriagepathdef>");
  ASSERT_EQ(config->m_data.size(), 1u);
  // The second element starts again from zero, so y and z are 0. Had it been merged into the
  // first, the result would be (9, 3, 2).
  EXPECT_EQ(config->m_data[0]->position, engine::Vector3(9, 0, 0));
}

TEST(EntityConfigTest, RepeatedPortalIdsAreLoggedAndTheRestIsStillRead) {
  engine::LogCapture log;
  // Portal defs are read whatever their element is called: "PortalDef" works here and plain "def"
  // in PortalPointTests. The NPC parser, by contrast, gives an empty config for a name it does not
  // want.
  const auto config = test::ParseDef<PortalXmlConfig>(
      "<PortalDef>"
      "<p><id value=\"7\"/><radius value=\"1\"/>" +
      Vector("position", "0", "0", "0") + Vector("bornPosition", "1", "2", "3") +
      "</p><p><id value=\"7\"/><radius value=\"9\"/></p><p><id value=\"8\"/></p></PortalDef>");
  EXPECT_EQ(config->m_data.size(), 2u);
  // The first record stays as it was; the repeat's radius of 9 is not merged into it.
  EXPECT_EQ(config->Get(7)->radius, 1.0f);
  EXPECT_EQ(config->Get(7)->bornPosition, engine::Vector3(1, 3, 2));
  EXPECT_NE(config->Get(8), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Info, "portal id 7 already exists"), 1u);
  EXPECT_EQ(config->GetAllDataList()[1]->id, 8);
}

TEST(EntityConfigTest, PortalPointTests) {
  // Portals 2 and 3 have no position and so sit at the origin, one inside the other. File order
  // matters: (5, 0, 0) is also exactly 5 from portal 3's centre, but portal 1 comes first.
  const std::string portals = "<p><id value=\"1\"/>" + Vector("position", "5", "0", "0") + "</p>" +
                              "<p><id value=\"2\"/><radius value=\"2\"/></p>" +
                              "<p><id value=\"3\"/><radius value=\"5\"/></p>" + "<p><id value=\"4\"/>" +
                              Vector("position", "100", "0", "0") + "<radius value=\"-3\"/></p>";
  const auto config = test::ParseDef<PortalXmlConfig>("<def>" + portals + "</def>");
  // The point (101, 0, 1) guards against comparing squares alone: its squared distance from portal
  // 4 is 2, which is less than (-3) * (-3) = 9, yet a negative radius must hold nothing.
  struct Case {
    engine::Vector3 point;
    int portal;  // 0: none
  } cases[] = {
      {{5, 0, 0}, 1},       // radius 0 holds its exact position only
      {{5.001f, 0, 0}, 0},  // ... and nothing next to it
      {{0, 2, 0}, 2},       // on the sphere counts as inside
      {{1, 1, 1}, 2},       // overlapping portals: the one written first
      {{0, 0, 4}, 3},      {{0, 6, 0}, 0},
      {{100, 0, 0}, 0},  // a negative radius holds nothing, not even its own position
      {{101, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    const auto hit = config->GetPortal(c.point.x, c.point.y, c.point.z);
    // GetPortal gives a null pointer when no portal holds the point. That is mapped to 0, so none
    // of the portals in this test may have the id 0.
    EXPECT_EQ(hit ? hit->id : 0, c.portal) << c.point.ToString();
  }
  float x = 0, y = 0, z = 0;
  config->Get(1)->GetPos(x, y, z);
  EXPECT_EQ(engine::Vector3(x, y, z), engine::Vector3(5, 0, 0));
}

}  // namespace
