// Reading a bundle's index: the packer's own text takes the quick way, and whatever the quick reader
// is not sure of reads exactly as the full JSON reading makes of it, errors included.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/core/JsonText.h"

namespace content_test {
namespace {

using engine::bundle::BundleIndex;

const std::string kSource = "@index.json";

BundleIndex Index(std::string name, std::string mainAsset, std::vector<engine::bundle::IndexAsset> assets,
                  std::vector<std::string> scenes = {}) {
  BundleIndex index;
  index.name = std::move(name);
  index.mainAsset = std::move(mainAsset);
  index.assets = std::move(assets);
  index.scenePaths = std::move(scenes);
  return index;
}

// What a reading made of the text: the index as JSON, or which kind of error it raised and its text.
std::string Outcome(const std::function<BundleIndex()>& read) {
  try {
    return read().ToJson().dump();
  } catch (const engine::JsonTextError& e) {
    return std::string("not JSON: ") + e.what();
  } catch (const engine::ContentError& e) {
    return std::string("damaged: ") + e.what();
  }
}

std::string FullOutcome(const std::string& text) {
  return Outcome([&] { return BundleIndex::FromJson(engine::ParseJsonText(text), kSource); });
}

TEST(BundleIndexTest, ThePackersTextReadsTheQuickWayIntoTheSameIndex) {
  const std::vector<BundleIndex> indexes = {
      Index("ui/login", "ui/login/login.prefab",
            {{"ui/login/bg.png", "Texture2D"}, {"ui/login/login.prefab", "Template"}}),
      Index("dep/empty", "", {}),
      Index("parent/scenes/city", "", {}, {"Scenes/City.scene", "Scenes/City Night.scene"}),
      Index("AssetBundles", "assetbundlemanifest.manifest", {{"assetbundlemanifest.manifest", "AssetBundleManifest"}}),
  };
  for (const BundleIndex& index : indexes) {
    SCOPED_TRACE(index.name);
    // Compact as the packer writes it, and indented as a person might.
    for (const std::string& text : {index.ToJson().dump(), index.ToJson().dump(2)}) {
      const auto quick = engine::bundle::ReadPackedIndex(text);
      ASSERT_TRUE(quick.has_value()) << text;
      EXPECT_EQ(quick->ToJson(), index.ToJson());
      EXPECT_EQ(Outcome([&] { return engine::bundle::ParseIndex(text, kSource); }), FullOutcome(text));
    }
  }
}

TEST(BundleIndexTest, TextTheQuickReaderIsNotSureOfReadsAsTheFullReadingHasIt) {
  const std::string assets = R"("assets":[{"path":"a/b.png","type":"Texture2D"}])";
  const std::string rest = R"("mainAsset":"","name":"a","scenes":[])";
  const std::vector<std::string> texts = {
      // Valid, but beyond the quick reader.
      R"({"assets":[{"path":"a\/b.png","type":"Texture2D"}],"format":1,)" + rest + "}",
      R"({"assets":[],"format":1,"mainAsset":"","name":"场景","scenes":["Scenes/城.scene"]})",
      "{" + assets + R"(,"format":1,"extra":true,)" + rest + "}",
      "{" + assets + R"(,"format":1,"name":"first",)" + rest + "}",
      R"({"assets":[{"path":"a/b.png","type":"Texture2D","size":3}],"format":1,)" + rest + "}",
      "\xEF\xBB\xBF{" + assets + R"(,"format":1,)" + rest + "}",
      // No index.
      "{" + assets + R"(,"format":2,)" + rest + "}",
      "{" + assets + R"(,"format":1.0,)" + rest + "}",
      "{" + assets + R"(,"format":"1",)" + rest + "}",
      "{" + assets + R"(,"format":1,"mainAsset":"","name":"a"})",
      R"({"assets":[{"path":"a/b.png"}],"format":1,)" + rest + "}",
      R"({"assets":[{"path":"a/b.png","type":7}],"format":1,)" + rest + "}",
      R"({"assets":{},"format":1,)" + rest + "}",
      R"([{"format":1}])",
      // No JSON.
      "{" + assets + R"(,"format":1,)" + rest + ",}",
      "{" + assets + R"(,"format":1,)" + rest + "} x",
      "{" + assets + R"(,"format":1,"mainAsset":"",)",
      std::string("{\"assets\":[],\"format\":1,\"mainAsset\":\"\",\"name\":\"a\tb\",\"scenes\":[]}"),
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(engine::bundle::ReadPackedIndex(text).has_value());
    EXPECT_EQ(Outcome([&] { return engine::bundle::ParseIndex(text, kSource); }), FullOutcome(text));
  }
}

}  // namespace
}  // namespace content_test
