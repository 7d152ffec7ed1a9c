// [Shader] decoding ".shader" files: each property's name and kind, bare names from files without kinds,
// and the errors that name the file and place.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/AssetDecoder.h"
#include "engine/content/Assets.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"

namespace {

using engine::ShaderPropertyType;

// Decodes shader texts as if they came from one file and checks the declared properties, their
// order and their kinds. The helper gives the decoder bytes and casts the result to a shader, null
// if it is something else. Broken declarations must throw a ContentError with the file and the
// JSON path. The last test builds a shader directly to check the limits of the index.
std::shared_ptr<engine::Shader> Decode(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return std::dynamic_pointer_cast<engine::Shader>(
      engine::DecodeAsset(engine::bundle::kShader, "fx/water.shader", bytes, "water.shader", nullptr));
}

// Bare names and objects may stand in one list, as "_Old" after five typed entries shows, and a
// bare name is a float wherever it stands. A missing list and an empty one both give no
// properties.
TEST(ShaderAssetTest, PropertiesKeepTheirOrderAndKind) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, ShaderPropertyType>> properties;
  };
  const Case cases[] = {
      {R"({"name": "Water"})", {}},
      {R"({"name": "Water", "properties": []})", {}},
      // Files from before the kinds: every bare name is a float.
      {R"({"name": "Water", "properties": ["_MainTex", "_Alpha"]})",
       {{"_MainTex", ShaderPropertyType::Float}, {"_Alpha", ShaderPropertyType::Float}}},
      {R"({"name": "Water", "properties": [{"name": "_Tint", "type": "color"}, {"name": "_Wave", "type": "vector"},
          {"name": "_Speed", "type": "float"}, {"name": "_Depth", "type": "range"},
          {"name": "_MainTex", "type": "texture"}, "_Old"]})",
       {{"_Tint", ShaderPropertyType::Color},
        {"_Wave", ShaderPropertyType::Vector},
        {"_Speed", ShaderPropertyType::Float},
        {"_Depth", ShaderPropertyType::Range},
        {"_MainTex", ShaderPropertyType::Texture},
        {"_Old", ShaderPropertyType::Float}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto shader = Decode(c.text);
    ASSERT_NE(shader, nullptr);
    // This has to stop the test on a mismatch, because the loop runs to the shader's count and
    // uses the same index on the expected list.
    ASSERT_EQ(shader->GetPropertyCount(), static_cast<int>(c.properties.size()));
    for (int i = 0; i < shader->GetPropertyCount(); ++i) {
      EXPECT_EQ(shader->GetPropertyName(i), c.properties[static_cast<size_t>(i)].first);
      EXPECT_EQ(shader->GetPropertyType(i), c.properties[static_cast<size_t>(i)].second);
      EXPECT_TRUE(shader->HasProperty(shader->GetPropertyName(i)));
    }
  }
  // The numbers the editor's utility reports the kinds by.
  EXPECT_EQ(static_cast<int>(ShaderPropertyType::Color), 0);
  // These values are fixed by position in the enumeration, so a kind inserted before Range would
  // move it and fail here.
  EXPECT_EQ(static_cast<int>(ShaderPropertyType::Range), 3);
  EXPECT_EQ(static_cast<int>(ShaderPropertyType::Texture), 4);
}

// A property counts as declared twice by its name alone, even if one entry is a bare name and the
// other has a kind. The error stands at the later entry, index 2, and points back to the first,
// index 0. Kinds are matched by exact spelling, and the enumeration's number, such as 0, is not
// accepted in place of the word.
TEST(ShaderAssetTest, ABrokenPropertyNamesTheFileAndPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"name": "Water", "properties": {"_Tint": "color"}})",
       "water.shader: /properties: expected an array of properties"},
      {R"({"name": "Water", "properties": [3]})",
       "water.shader: /properties/0: expected a name or an object with a name and a type, got 3"},
      {R"({"name": "Water", "properties": [""]})", "water.shader: /properties/0: a property needs a name"},
      {R"({"name": "Water", "properties": [{"type": "color"}]})", "water.shader: /properties/0/name: missing"},
      {R"({"name": "Water", "properties": [{"name": "_Tint"}]})",
       "water.shader: /properties/0/type: missing (color, vector, float, range or texture)"},
      {R"({"name": "Water", "properties": ["_A", {"name": "_Tint", "type": "colour"}]})",
       "water.shader: /properties/1/type: unknown type \"colour\" (expected color, vector, float, range or texture)"},
      {R"({"name": "Water", "properties": [{"name": "_Tint", "type": 0}]})",
       "water.shader: /properties/0/type: expected a string, got 0"},
      {R"({"name": "Water", "properties": [{"name": "_Tint", "type": "color", "min": 0}]})",
       "water.shader: /properties/0/min: unknown key (expected name, type)"},
      {R"({"name": "Water", "properties": ["_Tint", "_Wave", {"name": "_Tint", "type": "color"}]})",
       "water.shader: /properties/2: the property \"_Tint\" is declared twice (first at /properties/0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Decode(c.text);
      ADD_FAILURE() << "no ContentError";
    } catch (const engine::ContentError& e) {
      // Cuts the message to the expected length and compares, so a mismatch prints both texts. A
      // shorter message is no problem, since substr from 0 returns what there is.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.error).size()), c.error) << e.what();
    }
  }
}

TEST(ShaderAssetTest, AnIndexOutsideThePropertiesIsAnErrorNamingTheShader) {
  // Built from bare names without a file, and here too the kind is float.
  const engine::Shader shader("ShaderAssetTest.Water", std::vector<std::string>{"_Alpha"}, 2000);
  EXPECT_EQ(shader.GetPropertyType(0), ShaderPropertyType::Float);
  // With one property the valid range is just index 0, so -1 and 1 are the nearest wrong values on
  // each side. A negative index must be caught before it is turned into an unsigned one, or the
  // message would not show -1.
  for (const int index : {-1, 1}) {
    try {
      shader.GetPropertyName(index);
      ADD_FAILURE() << "no error for " << index;
    } catch (const std::out_of_range& e) {
      // The whole message is compared, because a container's own range check could throw the same
      // exception type without naming the shader.
      EXPECT_EQ(std::string(e.what()),
                "the shader \"ShaderAssetTest.Water\" has no property " + std::to_string(index) + " (it has 1)");
    }
  }
}

}  // namespace
