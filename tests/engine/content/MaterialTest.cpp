// [Material] matrices, texture placement, copies, and properties its loaded shader declares.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Assets.h"
#include "engine/content/Cubemap.h"

namespace {

using engine::Material;

// Checks that a material answers from its own stored values and from a shader looked up by name.
// Values set on one material must reach the copy built from it, and the unset texture scale and
// offset start at (1, 1) and (0, 0).
TEST(MaterialTest, MatricesAndTexturePlacementAreKeptAndCopied) {
  Material material("skin", "Skin");
  EXPECT_EQ(material.GetTextureScale("_MainTex"), engine::Vector2(1, 1));
  EXPECT_EQ(material.GetTextureOffset("_MainTex"), engine::Vector2(0, 0));
  engine::Matrix4x4 matrix = engine::Matrix4x4::identity;
  matrix.m03 = 5.0f;
  material.SetMatrix("_ProjMatrix", matrix);
  material.SetTextureScale("_MainTex", engine::Vector2(0.5f, 0.25f));
  material.SetTextureOffset("_MainTex", engine::Vector2(0.5f, 0.75f));
  material.SetTexture("_Tex", std::make_shared<engine::Cubemap>("sky", 0));

  const Material copy("copy", material);
  EXPECT_EQ(copy.GetMatrix("_ProjMatrix").m03, 5.0f);
  EXPECT_EQ(copy.GetTextureScale("_MainTex"), engine::Vector2(0.5f, 0.25f));
  EXPECT_EQ(copy.GetTextureOffset("_MainTex"), engine::Vector2(0.5f, 0.75f));
  EXPECT_EQ(copy.GetTexture("_Tex")->width(), 1) << "a cube map is at least one pixel a face";
  EXPECT_TRUE(copy.HasProperty("_ProjMatrix"));
}

TEST(MaterialTest, APropertyIsThereWhenSetOrWhenTheLoadedShaderDeclaresIt) {
  // The material is built before any shader of this name exists here, so the later answers depend
  // on a lookup at the time of the call.
  Material material("building", "MaterialTest.Fade");
  EXPECT_FALSE(material.HasProperty("_Alpha"));
  {
    // This local pointer is the shader's owner: when the block ends the shader goes, and Find must
    // not keep it alive.
    auto shader = std::make_shared<engine::Shader>("MaterialTest.Fade", std::vector<std::string>{"_Alpha"}, 3000);
    EXPECT_EQ(engine::Shader::Find("MaterialTest.Fade"), shader);
    // Nothing was called on the material since the false answer above, so a cached result would
    // fail here.
    EXPECT_TRUE(material.HasProperty("_Alpha"));
    EXPECT_FALSE(material.HasProperty("_Other"));
  }
  EXPECT_EQ(engine::Shader::Find("MaterialTest.Fade"), nullptr) << "a released shader is found no more";
  EXPECT_FALSE(material.HasProperty("_Alpha"));
}

}  // namespace
