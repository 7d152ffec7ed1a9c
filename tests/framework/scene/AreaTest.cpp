// Safe, unsafe and grass areas: strict parsing, the bounding rectangle and the point tests.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "MapXmlTestSupport.h"
#include "engine/core/Debug.h"
#include "framework/scene/GrassAreaXmlConfig.h"
#include "framework/scene/MapXmlFields.h"
#include "framework/scene/SafeAreaXmlConfig.h"
#include "framework/scene/XmlConfigMapData.h"

namespace {

// A "position" element of the ground point (x, z) at height y.
std::string Point(float x, float z, float y = 0) {
  // The file keeps height in its z element, so the arguments cross over: z goes into "y" and y
  // into "z". Point(1, 2, 3) writes x 1, y 2, z 3, which the parser turns into the world point (1,
  // 3, 2).
  return "<position><x value=\"" + std::to_string(x) + "\"/><y value=\"" + std::to_string(z) + "\"/><z value=\"" +
         std::to_string(y) + "\"/></position>";
}

// Both attributes are written because an entry that has one without the other is refused. All
// corners share one height, so tests can raise a whole area without changing its ground shape.
std::string Area(int id, const std::vector<std::pair<float, float>>& points, float height = 0) {
  std::string text = "<area areainfotype=\"0\" id=\"" + std::to_string(id) + "\">";
  for (const auto& [x, z] : points) text += Point(x, z, height);
  return text + "</area>";
}

// The lower-case wrapper is the exact name the safe area parser wants. A refused entry's
// MapXmlError passes straight through to the caller, which AreaAttributesAreStrict relies on, and
// empty entries give a config with no areas.
std::shared_ptr<SafeAreaXmlConfig> Areas(const std::string& entries) {
  return test::ParseDef<SafeAreaXmlConfig>("<safeareadef>" + entries + "</safeareadef>");
}

// Builds world points directly, with the second number already in world z. Nothing is parsed here,
// so no axis swap takes place; shapes filled this way also have no computed rectangle yet.
std::vector<engine::Vector3> Ground(const std::vector<std::pair<float, float>>& points) {
  std::vector<engine::Vector3> world;
  for (const auto& [x, z] : points) world.emplace_back(x, 0.0f, z);
  return world;
}

TEST(SafeAreaTest, EntriesPointsAndTheAxisSwap) {
  const auto config =
      test::ParseDef<SafeAreaXmlConfig>("<safeareadef><area areainfotype=\"2\" id=\"11\">" + Point(1, 2, 3) +
                                        "<marker/><!-- a note -->text</area></safeareadef>");
  ASSERT_EQ(config->m_data.size(), 1u);
  const SafeAreaInfo& area = *config->m_data[0];
  EXPECT_EQ(area.m_areaType, 2);
  EXPECT_EQ(area.m_id, 11);
  // A child element other than "position" is a zero point; comments and text are none.
  ASSERT_EQ(area.safeArea.size(), 2u);
  // The file's y, 2, ends up in world z, and the file's z, 3, in world y.
  EXPECT_EQ(area.safeArea[0], engine::Vector3(1, 3, 2));
  EXPECT_EQ(area.safeArea[1], engine::Vector3::zero);
}

TEST(SafeAreaTest, TheDefNameAndAnEntryWithoutAttributes) {
  // Def names are compared with case, and a wrong name gives an empty config instead of an error.
  // The next two checks show the same for the unsafe areas, which read only their own element
  // name.
  EXPECT_TRUE(
      test::ParseDef<SafeAreaXmlConfig>("<SafeAreaDef>" + Area(1, {{0, 0}}) + "</SafeAreaDef>")->m_data.empty());
  EXPECT_TRUE(
      test::ParseDef<NoSafeAreaXmlConfig>("<safeareadef>" + Area(1, {{0, 0}}) + "</safeareadef>")->m_data.empty());
  EXPECT_EQ(
      test::ParseDef<NoSafeAreaXmlConfig>("<nosafeareadef>" + Area(1, {{0, 0}}) + "</nosafeareadef>")->m_data.size(),
      1u);
  engine::LogCapture log;
  // Area 2 is well formed but follows the bare element, so it is never reached. The end is silent,
  // which the empty log confirms.
  const auto config = Areas(Area(1, {{0, 0}}) + "<stop/>" + Area(2, {{0, 0}}));
  ASSERT_EQ(config->m_data.size(), 1u) << "an entry without attributes ends the def";
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SafeAreaTest, AreaAttributesAreStrict) {
  // Having one attribute is enough to make an element an entry, and then both must be present and
  // whole numbers. The four cases are a missing type, a missing id, a type that is a word and an
  // id with a fraction.
  const char* entries[] = {
      R"(<a id="1"/>)",
      R"(<a areainfotype="0"/>)",
      R"(<a areainfotype="zero" id="1"/>)",
      R"(<a areainfotype="0" id="1.5"/>)",
  };
  for (const char* entry : entries) EXPECT_THROW(Areas(entry), MapXmlError) << entry;
}

TEST(SafeAreaTest, CalculateRectIsTheBoundingBoxOnTheGround) {
  // The rect's x and y are the smallest world x and world z, and its width and height are the
  // spans. For (2, -1), (-3, 4), (6, 0), x runs from -3 to 6 and z from -1 to 4, giving (-3, -1,
  // 9, 5). Corner order must not matter, one point gives a box of size zero at that point, and no
  // points give all zeros.
  struct Case {
    std::vector<std::pair<float, float>> points;
    engine::Rect rect;
  } cases[] = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 10, 10}},
      {{{10, 10}, {0, 10}, {0, 0}, {10, 0}}, {0, 0, 10, 10}},
      {{{0, 0}, {5, 0}, {10, 0}, {3, 0}}, {0, 0, 10, 0}},
      {{{2, -1}, {-3, 4}, {6, 0}}, {-3, -1, 9, 5}},
      {{{5, 5}}, {5, 5, 0, 0}},
      {{}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SafeAreaInfo area;
    area.safeArea = Ground(c.points);
    const engine::Rect rect = area.CalculateRect();
    EXPECT_EQ(rect.x, c.rect.x);
    EXPECT_EQ(rect.y, c.rect.y);
    EXPECT_EQ(rect.width, c.rect.width);
    EXPECT_EQ(rect.height, c.rect.height);
    EXPECT_EQ(area.m_rect.width, rect.width) << "stored too";
    RectangleGrass grass;
    grass.positions = area.safeArea;
    EXPECT_EQ(grass.CalculateRect().width, c.rect.width) << "the grass rectangle is the same box";
  }
  // Parsing computes it too, on world x and world z.
  EXPECT_EQ(Areas(Area(1, {{1, 2}, {4, 8}}, 50))->m_data[0]->m_rect.height, 6.0f);
}

TEST(SafeAreaTest, IsInTestsTheQuadrilateralOnTheGround) {
  // The first two lists are the same square with opposite winding, so their answers must agree in
  // every case. The diamond has the same bounding box as the square, so it fails if only the box
  // is tested: (1, 1) is in the box but outside the diamond.
  const std::vector<std::pair<float, float>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::pair<float, float>> clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const std::vector<std::pair<float, float>> diamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
  // Edges and corners count as inside, and world y plays no part. The extended edge cases lie on
  // the line through an edge but beyond its ends: (15, 0) is on the line z = 0, so its edge sign
  // there is 0 and a test that accepts a zero sign alone is not enough.
  struct Case {
    const char* what;
    engine::Vector3 pos;
    bool square, clockwise, diamond;
  } cases[] = {
      {"centre", {5, 0, 5}, true, true, true},
      {"corner", {0, 0, 0}, true, true, false},
      {"far corner", {10, 0, 10}, true, true, false},
      {"edge", {10, 0, 5}, true, true, true},
      {"just outside an edge", {10.01f, 0, 5}, false, false, false},
      {"on an extended edge", {15, 0, 0}, false, false, false},
      {"on the other extended edge", {0, 0, -4}, false, false, false},
      {"high above the centre", {5, 1000, 5}, true, true, true},
      {"far below an edge", {5, -1000, 10}, true, true, true},
      {"inside the box, outside the diamond", {1, 0, 1}, true, true, false},
      {"outside", {-1, 0, 5}, false, false, false},
  };
  // A default-constructed map data object will do, since the areas to search are passed to IsIn
  // with each call.
  const XmlConfigMapData data;
  const auto squareAreas = Areas(Area(1, square)), clockwiseAreas = Areas(Area(2, clockwise)),
             diamondAreas = Areas(Area(3, diamond));
  for (const Case& c : cases) {
    EXPECT_EQ(data.IsIn(c.pos, squareAreas.get()), c.square) << c.what;
    EXPECT_EQ(data.IsIn(c.pos, clockwiseAreas.get()), c.clockwise) << c.what;
    EXPECT_EQ(data.IsIn(c.pos, diamondAreas.get()), c.diamond) << c.what;
  }
}

TEST(SafeAreaTest, AConcaveQuadrilateralIsTheWholeShape) {
  // A dart: the corner (4, 5) points inwards.
  const std::vector<std::pair<float, float>> dart = {{0, 0}, {10, 5}, {0, 10}, {4, 5}};
  // Reversing moves the inward corner from the last place to the first. The diagonal between
  // corners 0 and 2 runs outside the dart in one list and inside it in the other, so a test that
  // splits along a fixed diagonal fails for one of them.
  const std::vector<std::pair<float, float>> reversed = {{4, 5}, {0, 10}, {10, 5}, {0, 0}};
  // The points (2, 5) and (1, 5) lie in the notch between (0, 0), (4, 5) and (0, 10): within the
  // outer triangle, yet outside the dart. The point (6, 5) lies on the inner diagonal from (4, 5)
  // to (10, 5), where two halves of a split would meet, and must not fall between them.
  struct Case {
    engine::Vector3 pos;
    bool inside;
  } cases[] = {
      {{5, 0, 3}, true},  {{7, 0, 5.5f}, true}, {{6, 0, 5}, true},  {{4, 0, 5}, true},   {{10, 0, 5}, true},
      {{2, 0, 5}, false}, {{1, 0, 5}, false},   {{9, 0, 1}, false}, {{-1, 0, 5}, false},
  };
  const XmlConfigMapData data;
  const auto dartAreas = Areas(Area(1, dart)), reversedAreas = Areas(Area(2, reversed));
  for (const Case& c : cases) {
    EXPECT_EQ(data.IsIn(c.pos, dartAreas.get()), c.inside) << c.pos.ToString();
    EXPECT_EQ(data.IsIn(c.pos, reversedAreas.get()), c.inside) << c.pos.ToString();
  }
}

TEST(SafeAreaTest, IsInOverSeveralAreasAndItsEdgeCases) {
  const XmlConfigMapData data;
  engine::LogCapture log;
  // A short area is kept for the scripts but passed over; only the first four points count; corners
  // on one line hold only the points between them.
  const auto config =
      Areas(Area(1, {{0, 0}, {1, 0}, {1, 1}}) + Area(2, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {0, 0}}) +
            Area(3, {{40, 0}, {45, 0}, {50, 0}, {43, 0}}));
  ASSERT_EQ(config->m_data.size(), 3u);
  // The point lies within the triangle that area 1's three corners would form, so the refusal
  // comes from the corner count and not from the geometry.
  EXPECT_FALSE(data.IsIn({0.5f, 0, 0.2f}, config.get()));
  EXPECT_EQ(log.Count(engine::LogType::Warning, "area 1 has 3 points"), 1u);
  EXPECT_TRUE(data.IsIn({25, 0, 5}, config.get()));
  // With the fifth corner (0, 0) the outline would reach left to the origin. Its edge from (20,
  // 10) passes x = 10 at z = 5, so (10, 2) would be inside. The first four corners alone cover x
  // from 20 to 30.
  EXPECT_FALSE(data.IsIn({10, 0, 2}, config.get())) << "a fifth point is ignored";
  // Area 3's corners run from x = 40 to x = 50 on z = 0 and are not in order along the line. The
  // point 47 lies within that span, while 60 in the next check is on the same line but past its
  // end.
  EXPECT_TRUE(data.IsIn({47, 0, 0}, config.get()));
  EXPECT_FALSE(data.IsIn({60, 0, 0}, config.get())) << "a line's extension is outside";
  EXPECT_FALSE(data.IsIn({5, 0, 5}, nullptr)) << "no config answers false";
  EXPECT_FALSE(data.IsIn({5, 0, 5}, Areas("").get()));
}

// Comments and text before, between and after the area entries, an entry's shapes and a shape's
// points read as if they were not there. The parse keeps every such node here (the map loader's drops
// comments), so it is the walks themselves that must pass over them.
TEST(AreaXmlTest, CommentsAndTextBetweenEntriesShapesAndPointsChangeNothing) {
  // By default pugixml drops comments, processing instructions and whitespace-only text. With
  // these flags added they stay in the tree, so the walks really meet them.
  constexpr unsigned kKeepEverything =
      pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata;
  // Each "|" is a place for a gap.
  const auto points = [](const std::vector<std::pair<float, float>>& corners) {
    // Gaps stand before the first point and after the last as well as between points, so a walk
    // that goes wrong only at either end is caught too.
    std::string text = "|";
    for (const auto& [x, z] : corners) text += Point(x, z) + "|";
    return text;
  };
  const std::vector<std::pair<float, float>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::pair<float, float>> far = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};
  const std::string safe = "<safeareadef>|<area areainfotype=\"1\" id=\"1\">" + points(square) +
                           "</area>|<area areainfotype=\"2\" id=\"2\">" + points(far) + "</area>|</safeareadef>";
  const std::string grass = "<grassareadef>|<g id=\"5\">|<grassareanode type=\"3\">" +
                            points({{0, 0}, {10, 0}, {0, 10}}) + "</grassareanode>|<grassareanode type=\"4\">" +
                            points(far) + "</grassareanode>|</g>|<g id=\"6\">|<grassareanode type=\"4\">" +
                            points(square) + "</grassareanode>|</g>|</grassareadef>";
  const auto withGaps = [](std::string text, const std::string& gap) {
    // The search resumes after the inserted gap, so inserted text is not scanned again. With an
    // empty gap it resumes at the same index, where the following text has moved up.
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + gap.size()))
      text.replace(at, 1, gap);
    return text;
  };
  // Flattens ids, types, points and box width into one string, so a single comparison catches a
  // lost entry as well as a gap node read as an extra zero point.
  const auto describeSafe = [](const SafeAreaXmlConfig& config) {
    std::string text;
    for (const auto& area : config.m_data) {
      text += std::to_string(area->m_id) + "/" + std::to_string(area->m_areaType) + ":";
      for (const engine::Vector3& point : area->safeArea) text += " " + point.ToString();
      text += " w" + std::to_string(area->m_rect.width) + ";";
    }
    return text;
  };
  const auto describeGrass = [](const GrassAreaXmlConfig& config) {
    std::string text;
    for (const auto& area : config.m_data) {
      text += std::to_string(area->m_id) + ":";
      for (const auto& shape : area->grassAreaNodes) {
        text += " " + std::to_string(static_cast<int>(shape->type)) + "[";
        for (const engine::Vector3& point : shape->positions) text += point.ToString();
        text += "]";
      }
      text += ";";
    }
    return text;
  };

  const auto plainSafe = test::ParseDef<SafeAreaXmlConfig>(withGaps(safe, ""));
  const auto plainGrass = test::ParseDef<GrassAreaXmlConfig>(withGaps(grass, ""));
  // These counts pin down the reference results first. Without them, a parser that read nothing
  // would give two equal, empty descriptions and the comparisons below would pass.
  ASSERT_EQ(plainSafe->m_data.size(), 2u);
  ASSERT_EQ(plainSafe->m_data[1]->safeArea.size(), 4u);
  ASSERT_EQ(plainGrass->m_data.size(), 2u);
  ASSERT_EQ(plainGrass->m_data[0]->grassAreaNodes.size(), 2u);
  ASSERT_EQ(plainGrass->m_data[0]->grassAreaNodes[0]->positions.size(), 3u);
  const XmlConfigMapData data;
  for (const std::string gap : {"<!-- a note -->", "loose text", "<!--a--> text <?note x?>\n  "}) {
    SCOPED_TRACE(gap);
    pugi::xml_document document;
    // Loads the same text with the same flags only to prove that the first node under the root is
    // a gap. If the flags dropped the gaps, the rest of the loop would test nothing.
    ASSERT_TRUE(document.load_string(withGaps(safe, gap).c_str(), kKeepEverything));
    ASSERT_NE(document.document_element().first_child().type(), pugi::node_element) << "the gap was not kept";
    const auto safeAreas = test::ParseDef<SafeAreaXmlConfig>(withGaps(safe, gap), kKeepEverything);
    EXPECT_EQ(describeSafe(*safeAreas), describeSafe(*plainSafe));
    // The point lies in the second area, so the walk must have passed the gap that separates the
    // two areas.
    EXPECT_TRUE(data.IsIn({25, 0, 5}, safeAreas.get()));
    const auto grassAreas = test::ParseDef<GrassAreaXmlConfig>(withGaps(grass, gap), kKeepEverything);
    EXPECT_EQ(describeGrass(*grassAreas), describeGrass(*plainGrass));
    // The point (25, 5) is in the second shape of area 5, and (8, 8) is outside that area's
    // triangle, since 8 + 8 is more than 10, so it falls to area 6. Both answers need the walk to
    // get past gaps between shapes and areas.
    EXPECT_EQ(grassAreas->GetGrassId({25, 5}), 5);
    EXPECT_EQ(grassAreas->GetGrassId({8, 8}), 6);
  }
}

TEST(GrassAreaTest, ShapesAndTheirPointTests) {
  RectangleGrass rectangle;
  rectangle.positions = Ground({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // Parsed shapes arrive with their rectangle filled in, as the m_rect check in
  // ParsingAndGetGrassId shows. A rectangle whose positions are set by hand needs this call.
  rectangle.CalculateRect();
  TriangleGrass triangle, reversed;
  triangle.positions = Ground({{0, 0}, {10, 0}, {0, 10}});
  reversed.positions = Ground({{0, 10}, {10, 0}, {0, 0}});
  // The grass rectangle includes its low edges but not its high ones: (0, 0) is in, while (10, 5)
  // and (5, 10) are out. Safe areas differ, as their edges all count. The triangle does include
  // its edges, so (5, 5) on the slanted side is in, and its winding must not change the answer.
  struct Case {
    engine::Vector2 point;
    bool rectangle, triangle;
  } cases[] = {
      {{0, 0}, true, true}, {{5, 9.99f}, true, false}, {{10, 5}, false, false}, {{5, 10}, false, false},
      {{2, 2}, true, true}, {{6, 6}, true, false},     {{5, 5}, true, true},    {{-1, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rectangle.IsInGrass(c.point), c.rectangle) << c.point.ToString();
    EXPECT_EQ(triangle.IsInGrass(c.point), c.triangle) << c.point.ToString();
    EXPECT_EQ(reversed.IsInGrass(c.point), c.triangle) << c.point.ToString();
  }
  EXPECT_FALSE(GrassAreaNode().IsInGrass({0, 0}));
  // The expected value matches 1*4 - 2*3 = -2, the two-dimensional cross product whose sign tells
  // the side of an edge. A usual dot product would give 1*3 + 2*4 = 11.
  EXPECT_EQ(TriangleGrass::dot(1, 2, 3, 4), -2.0f);
  TriangleGrass shortTriangle;
  shortTriangle.positions = Ground({{0, 0}, {1, 0}});
  // Two corners make the triangle test throw, whereas a safe area with too few corners is passed
  // over with a warning. The check names std::logic_error, so a class derived from it, such as
  // std::out_of_range, passes too.
  EXPECT_THROW(shortTriangle.IsInGrass({0, 0}), std::logic_error);
}

TEST(GrassAreaTest, ADegenerateTriangleHoldsOnlyItsOwnSegment) {
  // Corners on one line (or one point) make every edge sign 0 all along that line; only the points
  // between the corners are the shape.
  struct Case {
    std::vector<std::pair<float, float>> corners;
    engine::Vector2 point;
    bool inside;
  } cases[] = {
      {{{0, 0}, {0, 0}, {0, 0}}, {0, 0}, true},    {{{0, 0}, {0, 0}, {0, 0}}, {50, 50}, false},
      {{{0, 0}, {5, 0}, {10, 0}}, {7, 0}, true},   {{{0, 0}, {5, 0}, {10, 0}}, {20, 0}, false},
      {{{0, 0}, {5, 0}, {10, 0}}, {-3, 0}, false}, {{{2, 2}, {2, 2}, {6, 6}}, {9, 9}, false},
      {{{2, 2}, {2, 2}, {6, 6}}, {4, 4}, true},
  };
  for (const Case& c : cases) {
    TriangleGrass triangle;
    triangle.positions = Ground(c.corners);
    EXPECT_EQ(triangle.IsInGrass(c.point), c.inside) << c.point.ToString();
  }
  // A shape whose children are no positions is three zero points: it must not cover the map.
  const auto config = test::ParseDef<GrassAreaXmlConfig>(
      "<grassareadef><g id=\"9\"><grassareanode type=\"3\"><a/><b/><c/></grassareanode></g></grassareadef>");
  // If zero edge signs alone counted as inside, this point, like any other, would be given id 9 by
  // the triangle collapsed at the origin.
  EXPECT_EQ(config->GetGrassId({120, -40}), -1);
}

TEST(GrassAreaTest, ParsingAndGetGrassId) {
  const std::string triangle =
      "<grassareanode type=\"3\">" + Point(0, 0) + Point(10, 0) + Point(0, 10) + "</grassareanode>";
  const std::string square =
      "<grassareanode type=\"4\">" + Point(0, 0) + Point(10, 0) + Point(10, 10) + Point(0, 10) + "</grassareanode>";
  // Inside an area an element other than "grassareanode" adds no shape. Among the areas, the bare
  // "g" has no attributes and ends the def, so area 7 is never read and two areas remain.
  const auto config =
      test::ParseDef<GrassAreaXmlConfig>("<grassareadef><g id=\"5\"><other/>" + triangle + "</g><g id=\"6\">" + square +
                                         "</g><g/><g id=\"7\">" + square + "</g></grassareadef>");
  ASSERT_EQ(config->m_data.size(), 2u);
  const GrassAreaInfo& first = *config->m_data[0];
  ASSERT_EQ(first.grassAreaNodes.size(), 1u);
  EXPECT_EQ(first.grassAreaNodes[0]->type, GrassAreaNode_Type::Triangle);
  // The area's own type stays 0 although its shape is a triangle; the kind of shape is to be read
  // from the nodes.
  EXPECT_EQ(static_cast<int>(first.type), 0);
  // Type 4 must produce the derived class, because the point test is chosen by the node's dynamic
  // type; a plain GrassAreaNode holds no point.
  const auto* rectangle = dynamic_cast<const RectangleGrass*>(config->m_data[1]->grassAreaNodes[0].get());
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->m_rect.width, 10.0f);
  // (2, 2) is in the triangle of area 5 and in the square of area 6, so file order decides. (8, 8)
  // is in the square only, and a point in no area gives -1.
  EXPECT_EQ(config->GetGrassId({2, 2}), 5) << "two areas hold it: the first";
  EXPECT_EQ(config->GetGrassId({8, 8}), 6);
  EXPECT_EQ(config->GetGrassId({20, 20}), -1);
  EXPECT_TRUE(test::ParseDef<GrassAreaXmlConfig>("<GrassAreaDef><g id=\"1\"/></GrassAreaDef>")->m_data.empty());
  // An id that is not a number, an unknown shape type and a missing shape type each refuse the
  // whole config; a bad shape is not just left out.
  for (const char* bad : {"<grassareadef><g id=\"x\"/></grassareadef>",
                          "<grassareadef><g id=\"1\"><grassareanode type=\"5\"/></g></grassareadef>",
                          "<grassareadef><g id=\"1\"><grassareanode/></g></grassareadef>"})
    EXPECT_THROW(test::ParseDef<GrassAreaXmlConfig>(bad), MapXmlError) << bad;
}

}  // namespace
