// [Mesh] [Cubemap] decoding ".mesh" and ".cubemap" files: the streams, the bounds, and the errors that name the file
// and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/AssetDecoder.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/content/Cubemap.h"
#include "engine/content/Mesh.h"

namespace {

// Runs JSON texts through the asset decoder as if they were files and checks the decoded object or
// the error. The helper turns a text into bytes, decodes it as a mesh and casts the result, which
// gives null when the asset is of another type. Good input is then compared field by field, while
// bad input must throw a ContentError.
std::shared_ptr<engine::Mesh> Decode(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return std::dynamic_pointer_cast<engine::Mesh>(
      engine::DecodeAsset(engine::bundle::kMesh, "world/wolf.mesh", bytes, "wolf.mesh", nullptr));
}

TEST(MeshAssetTest, AMeshFileGivesItsStreamsAndBounds) {
  EXPECT_EQ(engine::bundle::AssetTypeForPath("world/Wolf.MESH"), engine::bundle::kMesh);
  // A bone weight row is four pairs of bone index and weight, so the second vertex is half on bone
  // 0 and half on bone 1. A bind pose is 16 numbers column by column: the 3 in the 13th place of
  // the second one becomes m03.
  const auto mesh = Decode(R"({"vertices": [[0, 0, 0], [2, 0, 0], [0, 1, -1]], "uv": [[0, 0], [1, 0], [0, 1]],
      "triangles": [0, 1, 2], "boneWeights": [[1, 1, 0, 0, 0, 0, 0, 0], [0, 0.5, 1, 0.5, 0, 0, 0, 0],
      [0, 1, 0, 0, 0, 0, 0, 0]], "bindposes": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1],
      [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1]]})");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "wolf");
  EXPECT_EQ(mesh->vertexCount(), 3);
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(mesh->boneWeights[1].boneIndex[1], 1);
  EXPECT_FLOAT_EQ(mesh->bindposes[1].m03, 3.0f);
  // The file gives no bounds. They come from the vertices, taking the smallest and largest value
  // on each axis: z runs from -1 to 0.
  EXPECT_EQ(mesh->bounds.Min(), engine::Vector3(0, 0, -1));
  EXPECT_EQ(mesh->bounds.Max(), engine::Vector3(2, 1, 0));
}

TEST(MeshAssetTest, ABrokenMeshNamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"uv": []})", "/vertices: missing"},
      {R"({"vertices": [[0, 0]]})", "/vertices/0: expected an array of 3 to 3 numbers"},
      {R"({"vertices": [[0, 0, 0]], "uv": []})", "/uv: expected one entry a vertex (1), got 0"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "/triangles: expected three indices a triangle"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "/triangles/2: index 1 is no vertex of the 1"},
      {R"({"vertices": [[0, 0, 0]], "boneWeights": [[2, 1, 0, 0, 0, 0, 0, 0]]})", "is no bone of the 1"},
      {R"({"vertices": [], "normal": []})", "unknown key"},
  };
  // The messages are searched for a fragment, so wording around it may change, but the place in
  // the JSON and the file name must stay. Index 1 in the triangle case fails because a single
  // vertex leaves 0 as the one valid index.
  for (const Case& c : cases) {
    try {
      Decode(c.text);
      ADD_FAILURE() << c.text << " decoded";
    } catch (const engine::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("wolf.mesh"), std::string::npos) << error.what();
    }
  }
}

TEST(MeshAssetTest, ACubeMapFileGivesItsFaceSize) {
  const std::string good = R"({"faceSize": 128})";
  const auto cube = std::dynamic_pointer_cast<engine::Cubemap>(
      engine::DecodeAsset(engine::bundle::kCubemap, "world/sky.cubemap",
                          std::vector<std::uint8_t>(good.begin(), good.end()), "sky", nullptr));
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->width(), 128);
  EXPECT_EQ(cube->name(), "sky");
  const std::string bad = R"({"faceSize": 0})";
  // A file with face size 0 is refused, whereas the Cubemap constructor itself takes 0 and gives a
  // width of 1.
  EXPECT_THROW(engine::DecodeAsset(engine::bundle::kCubemap, "world/sky.cubemap",
                                   std::vector<std::uint8_t>(bad.begin(), bad.end()), "sky", nullptr),
               engine::ContentError);
}

}  // namespace
