// The structure of template and scene files: what is required, what is refused, and where the
// errors point.
#include <thread>

#include "ContentTestSupport.h"
#include "engine/core/JsonText.h"
#include "support/NestedJson.h"

namespace content_test {
namespace {

// Feeds template and scene texts to the loader and checks either the built tree or the start of
// the error. Texts pass two stages: the JSON parser, whose errors give a byte position, and the
// structure check, whose errors give a JSON path. The depth bound holds in both, since a document
// can also arrive already parsed. The fixture's helpers load under the name T.json, which is why
// the expected errors begin with it.
class ParseTest : public ContentFixture {};

TEST_F(ParseTest, MalformedJsonNamesTheBytePosition) {
  // Positions count from 1: the closing brace that stands where a value is due is the 24th byte.
  // An empty text therefore fails at byte 1.
  const std::string error = LoadError(R"({"name": "A", "layer": })");
  EXPECT_TRUE(error.starts_with("T.json: malformed JSON at byte 24: parse error at line 1, column 24")) << error;
  EXPECT_TRUE(LoadError("").starts_with("T.json: malformed JSON at byte 1:"));
}

// The byte positions show that parsing stops at the first bracket past 512 levels instead of
// reading the whole text. A link of the chain takes 24 bytes and opens two levels, an object and
// its children array, so 256 links fill 6144 bytes and byte 6145 opens level 513. In the field
// value case 70 bytes open four levels, 508 arrays follow, and the next bracket is byte 579.
// Number overflow is reported at the number's last byte: 1e999 fills bytes 71 to 75.
TEST_F(ParseTest, NestingPastTheDepthBoundIsMalformedJsonNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"one level past the bound", test::ObjectChain(256, R"("transform": {"position": [0, 0, 0]})"),
       "T.json: malformed JSON at byte 6159: nesting error at line 1, column 6159: arrays and objects nest deeper than "
       "512 levels"},
      {"100,000 levels of objects", test::ObjectChain(100000), "T.json: malformed JSON at byte 6145: nesting error"},
      {"a deep field value",
       R"({"name": "A", "components": [{"type": "Recorder", "fields": {"value": )" + test::NestedArrays(100000) +
           "}}]}",
       "T.json: malformed JSON at byte 579: nesting error"},
      {"a number no double holds", R"({"name": "A", "components": [{"type": "Recorder", "fields": {"value": 1e999}}]})",
       "T.json: malformed JSON at byte 75: number overflow parsing '1e999'"},
      {"a negative one", R"({"name": "A", "transform": {"position": [0, -1e400, 0]}})",
       "T.json: malformed JSON at byte 50: number overflow parsing '-1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = LoadError(c.text);
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

TEST_F(ParseTest, ATreeAtTheDepthBoundLoadsAndInstantiates) {
  // 256 levels of objects: the last one's transform block is the 512th level.
  const std::string text = test::ObjectChain(256, R"("transform": {})");
  // Guards the test's own input: 256 objects, the 255 arrays between them and the transform block
  // make 512. If the helper or the bound changed, this would fail before the load is blamed.
  ASSERT_EQ(engine::JsonDepth(nlohmann::json::parse(text)), engine::kMaxJsonDepth);
  EXPECT_EQ(Load(text)->objectCount(), 256u);
  engine::GameObject* root = Make(text);
  ASSERT_NE(root, nullptr);
  int levels = 0;
  // Goes down through the first child of each object and stops at the one without children,
  // counting one level an object.
  for (engine::Transform* at = root->transform(); at; at = at->childCount() > 0 ? at->GetChild(0) : nullptr) ++levels;
  EXPECT_EQ(levels, 256);
  engine::Object::DestroyImmediate(root);
}

TEST_F(ParseTest, ADocumentBuiltDeeperThanTheBoundIsRefusedToo) {
  // Not from a text, so the parser's bound never saw it.
  nlohmann::json document = {{"name", "n"}};
  nlohmann::json* at = &document;
  // The assignment returns the new array, and its element 0 is the object just added, so the
  // pointer steps down one object a turn. Earlier levels are not touched again, which keeps the
  // pointer valid.
  for (int i = 0; i < 100000; ++i) at = &((*at)["children"] = nlohmann::json::array({{{"name", "n"}}}))[0];
  const engine::TemplateLoader loader;
  try {
    loader.LoadTemplateDocument(document, "Built");
    ADD_FAILURE() << "accepted";
  } catch (const engine::ContentError& e) {
    // Each step down adds two JSON levels, so the root is level 1 and the object after 256 steps
    // is level 513, the first one refused. Its path is 256 times the 11 characters of
    // "/children/0". The failure message prints just the first 40 of them.
    EXPECT_EQ(e.jsonPath().size(), 256u * std::string("/children/0").size()) << e.jsonPath().substr(0, 40);
    EXPECT_NE(e.detail().find("nests deeper than 512 JSON levels"), std::string::npos) << e.detail();
  }
}

// A text and the start of the error it must give, without the source name, which the tests put in
// front because templates and scenes use different ones.
struct BadStructure {
  const char* json;
  const char* error;
};

// Paths name array items by index, from 0, and a missing key is reported at the place where it
// should stand. The last case gives a child a name with a slash and a tilde to show that object
// names do not enter the path.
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
    // Comparing the start pins the file, the path and the first words, and leaves the rest of the
    // message free to list more.
    EXPECT_TRUE(error.starts_with(std::string("T.json: ") + item.error)) << error;
  }
}

TEST_F(ParseTest, KeysWithSlashesAndTildesAreEscapedInPaths) {
  // JSON Pointer escaping: "~" becomes "~0" and "/" becomes "~1". The tilde has to be replaced
  // first, or the one in a fresh "~1" would be escaped again, giving "~01".
  const std::string error = LoadError(R"({"name": "A", "components": [{"type": "Recorder", "fields": {"a/b~c": 1}}]})");
  EXPECT_TRUE(error.starts_with("T.json: /components/0/fields/a~1b~0c: Recorder has no field")) << error;
}

TEST_F(ParseTest, ATemplateIsAnAssetNamedAfterItsRoot) {
  const auto hero =
      Load(R"({"name": "Hero", "children": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})");
  EXPECT_EQ(hero->name(), "Hero");
  EXPECT_EQ(hero->sourceName(), "T.json");
  // The count takes in the root and every depth below it: Hero, A, B and C.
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
  // In the reference case an object X does exist in the scene, but under the first root, so the
  // second root's component must not find it.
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
  // Sized before the threads start, so each writes a slot of its own without a lock and no growth
  // moves the slots.
  std::vector<std::shared_ptr<engine::Template>> parsed(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    // An exception that leaves this function would end the whole process, not just fail the test.
    threads.emplace_back([&parsed, i] {
      parsed[static_cast<size_t>(i)] = engine::TemplateLoader().LoadTemplate(
          R"({"name": "Hero", "components": [{"type": "AllTypes", "fields": {"speed": 2, "mode": "Run"}}],
              "children": [{"name": "Body", "components": [{"type": "Recorder", "fields": {"partner": {"object": ""}}}]}]})",
          "T.json");
    });
  }
  // All threads must be joined before the results are read, and a thread still joinable when the
  // vector is destroyed would terminate the program.
  for (auto& thread : threads) thread.join();
  for (const auto& result : parsed) {
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(engine::Instantiate(*result)->GetComponent<AllTypes>()->speed, 2.0f);
  }
}

}  // namespace
}  // namespace content_test
