// The structure of template and scene files: what is required, what is refused, and where the
// errors point.
#include <thread>

#include "ContentTestSupport.h"

namespace content_test {
namespace {

class ParseTest : public ContentFixture {};

TEST_F(ParseTest, MalformedJsonNamesTheBytePosition) {
  const std::string error = LoadError(R"({"name": "A", "layer": })");
  EXPECT_TRUE(error.starts_with("T.json: malformed JSON at byte 24: parse error at line 1, column 24")) << error;
  EXPECT_TRUE(LoadError("").starts_with("T.json: malformed JSON at byte 1:"));
}

struct BadStructure {
  const char* json;
  const char* error;
};

TEST_F(ParseTest, BadStructureIsAnErrorNamingThePath) {
  const BadStructure cases[] = {
      {"[]", "/: expected an object {\"name\": ...}, got an array of 0 items"},
      {"{}", "/name: missing (every object needs a name)"},
      {R"({"name": 5})", "/name: expected a string, got 5"},
      {R"({"name": "A", "chidren": []})", "/chidren: unknown key \"chidren\""},
      {R"({"name": "A", "active": "yes"})", "/active: expected true or false, got \"yes\""},
      {R"({"name": "A", "layer": 32})", "/layer: layer 32 is outside 0..31"},
      {R"({"name": "A", "tag": ""})", "/tag: a tag cannot be empty"},
      {R"({"name": "A", "transform": {"position": [0, 1]}})", "/transform/position: expected an array of 3 numbers"},
      {R"({"name": "A", "transform": {"rotation": [0, "x", 0]}})", "/transform/rotation/1: expected a number"},
      {R"({"name": "A", "transform": {"size": [1, 1, 1]}})", "/transform/size: unknown key \"size\""},
      {R"({"name": "A", "components": {}})", "/components: expected an array of components, got an object"},
      {R"({"name": "A", "components": [{"fields": {}}]})", "/components/0/type: missing"},
      {R"({"name": "A", "components": [{"type": "Mover"}]})", "/components/0/type: unknown component type \"Mover\""},
      {R"({"name": "A", "components": [{"type": "Transform"}]})",
       "/components/0/type: the Transform is authored in the object's \"transform\" block"},
      {R"({"name": "A", "components": [{"type": "Recorder", "fields": []}]})",
       "/components/0/fields: expected an object of fields"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder"}, {"type": "Recorder", "fields": {"valu": 1}}]}]})",
       "/children/0/components/1/fields/valu: Recorder has no field \"valu\""},
      {R"({"name": "A", "children": [{"name": "B"}, 7]})", "/children/1: expected an object"},
      {R"({"name": "A", "children": [{"name": "a/b~c", "components": [{"type": "Recorder", "fields": {"value": "x"}}]}]})",
       "/children/0/components/0/fields/value: expected a whole number"},
  };
  for (const BadStructure& item : cases) {
    SCOPED_TRACE(item.json);
    const std::string error = LoadError(item.json);
    EXPECT_TRUE(error.starts_with(std::string("T.json: ") + item.error)) << error;
  }
}

TEST_F(ParseTest, KeysWithSlashesAndTildesAreEscapedInPaths) {
  const std::string error = LoadError(R"({"name": "A", "components": [{"type": "Recorder", "fields": {"a/b~c": 1}}]})");
  EXPECT_TRUE(error.starts_with("T.json: /components/0/fields/a~1b~0c: Recorder has no field")) << error;
}

TEST_F(ParseTest, ATemplateIsAnAssetNamedAfterItsRoot) {
  const auto hero =
      Load(R"({"name": "Hero", "children": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})");
  EXPECT_EQ(hero->name(), "Hero");
  EXPECT_EQ(hero->sourceName(), "T.json");
  EXPECT_EQ(hero->objectCount(), 4u);
}

TEST_F(ParseTest, ScenesHaveRootsEachWithPathsOfTheirOwn) {
  const engine::TemplateLoader loader;
  const auto scene = loader.LoadScene(R"({"name": "Start", "roots": [{"name": "A"}, {"name": "B"}]})", "Start.json");
  EXPECT_EQ(scene->name(), "Start");
  ASSERT_EQ(scene->roots().size(), 2u);
  EXPECT_EQ(scene->roots()[1]->name(), "B");

  const BadStructure cases[] = {
      {R"({"name": "S"})", "/roots: missing"},
      {R"({"roots": {}})", "/roots: expected an array of objects"},
      {R"({"roots": [], "lights": []})", "/lights: unknown key \"lights\""},
      {R"({"roots": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
       "/roots/1/components/0/type: unknown component type \"Nope\""},
      // A reference stays within its own root's tree.
      {R"({"roots": [{"name": "A", "children": [{"name": "X"}]},
                     {"name": "B", "components": [{"type": "Recorder", "fields": {"partner": {"object": "X"}}}]}]})",
       "/roots/1/components/0/fields/partner/object: no object \"X\" in the tree of 'B'"},
  };
  for (const BadStructure& item : cases) {
    SCOPED_TRACE(item.json);
    try {
      loader.LoadScene(item.json, "Start.json");
      ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(std::string("Start.json: ") + item.error)) << e.what();
    }
  }
}

TEST_F(ParseTest, TemplatesParseOnSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  std::vector<std::shared_ptr<engine::Template>> parsed(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&parsed, i] {
      parsed[static_cast<size_t>(i)] = engine::TemplateLoader().LoadTemplate(
          R"({"name": "Hero", "components": [{"type": "AllTypes", "fields": {"speed": 2, "mode": "Run"}}],
              "children": [{"name": "Body", "components": [{"type": "Recorder", "fields": {"partner": {"object": ""}}}]}]})",
          "T.json");
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : parsed) {
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(engine::Instantiate(*result)->GetComponent<AllTypes>()->speed, 2.0f);
  }
}

}  // namespace
}  // namespace content_test
