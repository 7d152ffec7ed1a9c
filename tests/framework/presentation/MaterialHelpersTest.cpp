// [SetTimeToShader, DragonBall, UVmove_tile, test_uv, AnimationUV1, AnimationUV, ChangeOrderInLayer,
// EnableCameraDepthInForward, SoftNormalsToVertexColor, ShaderPropertyInterface] the material and
// mesh helpers.
#include "framework/presentation/MaterialHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/content/Texture2D.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::Vector2;
using engine::Vector3;

class MaterialHelpersTest : public cameratest::CameraFixture {
 protected:
  void TearDown() override {
    // The method table is static and outlives a test. Entries left in it would reach later tests,
    // and those expecting an empty table would no longer see their errors.
    ShaderPropertyInterface::methods().clear();
    CameraFixture::TearDown();
  }

  // The material takes the object's name, which lets a test recognise the renderer's own copy by
  // the name "<name> (Instance)". Until something asks for that copy, the renderer has the shared
  // material alone.
  static engine::MeshRenderer* MakeRendered(const std::string& name) {
    auto* renderer = MakeObject(name, Vector3::zero)->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>(name, "Unlit"));
    return renderer;
  }
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// The expected numbers follow from the percent p. The liquid height is -6 + 12p, and the surface's
// y is -0.35 + 0.7p. The surface's width grows as 5p up to 2.5 at the half and is back at 0 when
// the ball is full. For p = 0.25 that gives -3, -0.175 and 1.25.
TEST_F(MaterialHelpersTest, TheDragonBallFillsToThePercent) {
  const struct {
    float percent, height, width, y;
  } cases[] = {{0.5f, 0, 2.5f, 0}, {0, -6, 0, -0.35f}, {1, 6, 0, 0.35f}, {0.25f, -3, 1.25f, -0.175f}};
  auto* ball = MakeObject("Ball", Vector3::zero)->AddComponent<DragonBall>();
  engine::MeshRenderer* one = MakeRendered("Water1");
  engine::MeshRenderer* two = MakeRendered("Water2");
  // The surface gets a position and scale of its own, so the loop can tell that the call writes x
  // of the scale and y of the position and keeps the scale's y and the position's z.
  GameObject* level = MakeObject("Water3", Vector3(1, 0, 2));
  level->transform()->SetLocalScale(Vector3(1, 3, 4));
  ball->water1 = one->gameObject();
  ball->water2 = two->gameObject();
  ball->water3 = level;
  // The percents do not rise steadily, so a result that depended on the call before it would show.
  for (const auto& c : cases) {
    ball->SetBallWaterPercent(c.percent);
    EXPECT_NEAR(one->material()->GetFloat("_Liq_Height"), c.height, 1e-5f) << c.percent;
    EXPECT_NEAR(two->material()->GetFloat("_Liq_Height"), c.height, 1e-5f) << c.percent;
    EXPECT_NEAR(level->transform()->localScale().x, c.width, 1e-5f) << c.percent;
    EXPECT_EQ(level->transform()->localScale().y, 3.0f);
    EXPECT_NEAR(level->transform()->localPosition().y, c.y, 1e-5f) << c.percent;
    EXPECT_EQ(level->transform()->localPosition().z, 2.0f);
  }
  EXPECT_EQ(one->sharedMaterials().front()->name(), "Water1 (Instance)") << "the renderer's own instance";
}

TEST_F(MaterialHelpersTest, FlipBooksShowTheirCellsAndStopOnTheLast) {
  engine::MeshRenderer* renderer = MakeRendered("Sheet");
  auto* book = renderer->gameObject()->AddComponent<AnimationUV1>();
  book->Hidewhenstopplaying = true;
  // Eight a second on frames of an eighth: one count a frame, exactly.
  book->framesPerSecond = 8.0f;
  // The first frame shows cell 0 and counts nothing, which is why 22 more frames below lead to
  // index 22 and not 23.
  Frames(1, 0.125f);
  // The offset is read afresh at each use, since the book changes it as it plays.
  const auto offset = [&] { return renderer->material()->GetTextureOffset("_MainTex"); };
  ExpectNear(renderer->material()->GetTextureScale("_MainTex"), Vector2(1.0f / 24, 1), "cell size");
  Frames(22, 0.125f);
  EXPECT_EQ(book->index, 22);
  EXPECT_TRUE(book->play);
  // With 24 cells, index 23 is the last one. Reaching it ends the play in that same frame, without
  // waiting for the count to pass it.
  Frames(1, 0.125f);
  EXPECT_EQ(book->index, 23);
  ExpectNear(offset(), Vector2(23.0f / 24, 0), "the last cell");
  EXPECT_FALSE(book->play);
  EXPECT_FALSE(renderer->enabled()) << "hidden when it stops";
  Frames(5, 0.125f);
  ExpectNear(offset(), Vector2(23.0f / 24, 0), "stays on the last cell");
  EXPECT_EQ(book->index, 28) << "the count goes on";

  // Restarted in the next round: plays on to that round's end, then stops again.
  book->play = true;
  // The count goes from 28 to 29, which is 24 + 5, so the index is now 5 in the second round.
  // Going on from there shows that the stop is judged within the current round and not by the
  // total count.
  Frames(1, 0.125f);
  EXPECT_EQ(book->index, 5);
  EXPECT_TRUE(book->play);
  // Cell 23 lies 18 counts after 5, so the book stops at the same cell as in the first round.
  Frames(18, 0.125f);
  EXPECT_EQ(book->index, 23);
  EXPECT_FALSE(book->play);
}

TEST_F(MaterialHelpersTest, AFlipBookStepsByItsCountsAndRound) {
  struct Step {
    int frames;
    float seconds;
  };
  struct Case {
    const char* what;
    int tilesX, tilesY;
    float framesPerSecond;
    bool loop;
    std::vector<Step> steps;  // after the first frame
    int cell;
    bool playing;
    Vector2 offset;
  };
  // A cell's column is its index modulo the tiles across and its row is the quotient, with rows
  // going down from the top of the texture. Index 5 in 4 x 2 is column 1, row 1, so the offset is
  // 1/4 and 1 - 1/2 - 1/2 = 0. In the third case a quarter second at 8 a second counts 2, from 22
  // to 24, which would wrap to 0 but stops on 23. In the last, 0.140625 s at 64 a second counts 9,
  // past a round of 8, and stops on 7.
  const Case cases[] = {
      {"4 x 2, index 5: second row, column 1", 4, 2, 8, false, {{5, 0.125f}}, 5, true, Vector2(0.25f, 0)},
      {"looping starts over at 24", 24, 1, 8, true, {{24, 0.125f}}, 0, true, Vector2(0, 0)},
      {"a frame stepping over the last cell stops on it",
       24,
       1,
       8,
       false,
       {{22, 0.125f}, {1, 0.25f}},
       23,
       false,
       Vector2(23.0f / 24, 0)},
      {"a first step beyond the round stops on the last cell",
       4,
       2,
       64,
       false,
       {{1, 0.140625f}},
       7,
       false,
       Vector2(0.75f, 0)},
  };
  for (const Case& c : cases) {
    engine::MeshRenderer* renderer = MakeRendered("Sheet");
    auto* book = renderer->gameObject()->AddComponent<AnimationUV>();
    book->uvAnimationTileX = c.tilesX;
    book->uvAnimationTileY = c.tilesY;
    book->loop = c.loop;
    book->framesPerSecond = c.framesPerSecond;
    // This frame starts the book at cell 0, and the case's steps are counted from there.
    Frames(1, 0.125f);
    for (const Step& step : c.steps) Frames(step.frames, step.seconds);
    EXPECT_EQ(book->index, c.cell) << c.what;
    EXPECT_EQ(book->play, c.playing) << c.what;
    ExpectNear(renderer->material()->GetTextureOffset("_MainTex"), c.offset, c.what);
    // The object goes before the next case, so one book runs at a time.
    engine::Object::DestroyImmediate(renderer->gameObject());
  }
}

// A tile count of 0 would otherwise be divided by for the cell size. The component reports it on
// both frames, hence two errors, and leaves the material alone.
TEST_F(MaterialHelpersTest, TileCountsBelowOneAreAnErrorNamingTheObject) {
  engine::MeshRenderer* renderer = MakeRendered("Broken");
  auto* book = renderer->gameObject()->AddComponent<AnimationUV1>();
  book->uvAnimationTileY = 0;
  Frames(2);
  EXPECT_EQ(ErrorCount("AnimationUV1 on \"Broken\": tile counts 24 x 0 are below 1"), 2u);
  // Asking the renderer for its own material would have created an instance, so having none proves
  // that the step ended before that.
  EXPECT_FALSE(renderer->hasMaterialInstances()) << "the step was skipped";
}

TEST_F(MaterialHelpersTest, ScrollsFollowGameTime) {
  engine::MeshRenderer* own = MakeRendered("Own");
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  own->sharedMaterial()->SetTexture("_MainTex", texture);
  auto* tile = own->gameObject()->AddComponent<UVmove_tile>();
  tile->m_SpeedU = 0.5f;
  tile->m_SpeedV = -2.0f;
  // With Tile off, the component is expected to clamp the texture's wrap mode, which is checked on
  // the texture below.
  tile->Tile = false;
  engine::MeshRenderer* shared = MakeRendered("Shared");
  auto* scroll = shared->gameObject()->AddComponent<test_uv>();
  scroll->xspeed = 1.0f;
  scroll->yspeed = 3.0f;
  // At half speed ten frames of 0.1 s advance the game clock by about 0.5 s. A scroll that
  // followed real time would come out twice as far.
  engine::Time::SetTimeScale(0.5f);
  Frames(10, 0.1f);
  // The expected offsets are speed times this absolute clock, for example time * -2 for m_SpeedV,
  // and they are not wrapped into the range 0 to 1.
  const float time = engine::Time::time();
  engine::Time::SetTimeScale(1.0f);
  ExpectNear(tile->_Material->GetTextureOffset("_MainTex"), Vector2(time * 0.5f, time * -2.0f), "own");
  EXPECT_EQ(tile->_Material.get(), own->material().get());
  EXPECT_EQ(own->material()->GetTexture("_MainTex")->wrapMode, engine::TextureWrapMode::Clamp);
  ExpectNear(scroll->v2, Vector2(time, time * 3.0f), "shared");
  EXPECT_EQ(scroll->material, shared->sharedMaterial());
  // The shared scroll is read through sharedMaterial(), because material() would give the renderer
  // an instance and spoil the check that follows.
  ExpectNear(shared->sharedMaterial()->GetTextureOffset("_MainTex"), scroll->v2, "on the shared material");
  EXPECT_FALSE(shared->hasMaterialInstances());
}

TEST_F(MaterialHelpersTest, TheParticleTimeGoesToTheShaderWhilePlaying) {
  GameObject* object = MakeObject("Sparks", Vector3::zero);
  auto* system = object->AddComponent<engine::ParticleSystem>();
  auto* renderer = object->AddComponent<engine::ParticleSystemRenderer>();
  renderer->SetSharedMaterial(std::make_shared<Material>("sparks", "Particles"));
  auto* feeder = object->AddComponent<SetTimeToShader>();
  Frames(10, 0.05f);
  ASSERT_NE(feeder->ps_mat, nullptr);
  EXPECT_EQ(feeder->ps_mat.get(), renderer->material().get());
  EXPECT_NEAR(feeder->ps_mat->GetFloat("_particleTime"), system->time(), 1e-6f);
  system->Stop();
  // Once the system has stopped, the shader must keep this value, so the comparison after three
  // more frames is exact.
  const float kept = feeder->ps_mat->GetFloat("_particleTime");
  Frames(3, 0.05f);
  EXPECT_EQ(feeder->ps_mat->GetFloat("_particleTime"), kept);
  // This reference keeps the C++ object in memory after the feeder is gone, so that IsAlive() can
  // still be asked. The feeder is expected to destroy the instance along with itself.
  const std::shared_ptr<Material> instance = feeder->ps_mat;
  engine::Object::DestroyImmediate(feeder);
  EXPECT_FALSE(instance->IsAlive());
}

TEST_F(MaterialHelpersTest, SortingOrderAndDepthTexture) {
  engine::MeshRenderer* renderer = MakeRendered("Ordered");
  renderer->gameObject()->AddComponent<ChangeOrderInLayer>()->order = 7;
  // Depth is set where the camera has no mode yet, and a mode already chosen stays as it is. If
  // the flag were simply added, the second case would end with both flags.
  const struct {
    engine::DepthTextureMode before, after;
  } cases[] = {
      {engine::DepthTextureMode::None, engine::DepthTextureMode::Depth},
      {engine::DepthTextureMode::DepthNormals, engine::DepthTextureMode::DepthNormals},
      {engine::DepthTextureMode::Depth | engine::DepthTextureMode::DepthNormals,
       engine::DepthTextureMode::Depth | engine::DepthTextureMode::DepthNormals},
  };
  std::vector<engine::Camera*> cameras;
  for (const auto& c : cases) {
    auto* camera = MakeObject("Eye", Vector3::zero)->AddComponent<engine::Camera>();
    camera->depthTextureMode = c.before;
    camera->gameObject()->AddComponent<EnableCameraDepthInForward>();
    cameras.push_back(camera);
  }
  // One frame starts the sorting component and the three camera components together, so the
  // cameras are collected first and compared by index afterwards.
  Frames(1);
  EXPECT_EQ(renderer->sortingOrder(), 7);
  for (size_t i = 0; i < cameras.size(); ++i) EXPECT_EQ(cameras[i]->depthTextureMode, cases[i].after) << i;
}

// A cube's corners, three vertices each with the normals of its three faces.
std::shared_ptr<engine::Mesh> SplitCube() {
  auto mesh = std::make_shared<engine::Mesh>("cube");
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose the signs: corner 5, binary 101, is (1, -1, 1).
    // The vertices are scaled by half, the normals keep length 1.
    const Vector3 p((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    for (const Vector3 n : {Vector3(p.x, 0, 0), Vector3(0, p.y, 0), Vector3(0, 0, p.z)}) {
      mesh->vertices.push_back(p * 0.5f);
      mesh->normals.push_back(n);
    }
  }
  return mesh;
}

TEST_F(MaterialHelpersTest, SoftNormalsAverageEachPositionsNormals) {
  auto mesh = SplitCube();
  SoftNormalsToVertexColor generator;
  generator.Generate(*mesh);
  ASSERT_EQ(mesh->colors.size(), 24u);
  for (size_t v = 0; v < 24; ++v) {
    // The three face normals of a corner average to its diagonal, so the expected colour is the
    // corner's direction. Components are stored signed, not moved into 0 to 1: corner 0 gives
    // about -0.577 in each.
    const Vector3 expected = (mesh->vertices[v] * 2.0f).Normalized();
    EXPECT_NEAR(mesh->colors[v].r, expected.x, 1e-5f) << v;
    EXPECT_NEAR(mesh->colors[v].g, expected.y, 1e-5f) << v;
    EXPECT_NEAR(mesh->colors[v].b, expected.z, 1e-5f) << v;
    EXPECT_EQ(mesh->colors[v].a, 1.0f);
  }

  // Deviation: each normal lies arccos(1/sqrt 3) from the average, which is scaled by 0.5 / cos of it.
  generator.method = SoftNormalsToVertexColor::Method::AngularDeviation;
  generator.Generate(*mesh);
  EXPECT_NEAR(Vector3(mesh->colors[0].r, mesh->colors[0].g, mesh->colors[0].b).Magnitude(), 0.5f * std::sqrt(3.0f),
              1e-4f);

  // Nothing undefined: cancelling normals, a lone normal (deviation 0), an antiparallel mean.
  const struct {
    // The cases run with AngularDeviation, still set from above. Two opposite normals sum to zero
    // and must give black instead of a division by zero. A lone normal of length 2 is normalised
    // and scaled by 0.5 / 1. In the third case the vertices are a millionth apart and count as one
    // position: the average (0.707, 0.707) is scaled by 0.5 / 0.707 to (0.5, 0.5), whereas
    // separate vertices would leave green at 0.
    std::vector<Vector3> vertices, normals;
    engine::Color first;
  } cases[] = {
      {{Vector3(0, 0, 0), Vector3(0, 0, 0)}, {Vector3(0, 1, 0), Vector3(0, -1, 0)}, engine::Color(0, 0, 0, 1)},
      {{Vector3(1, 0, 0)}, {Vector3(0, 0, 2)}, engine::Color(0, 0, 0.5f, 1)},
      {{Vector3(1, 1, 0), Vector3(1, 1, 1e-6f)},
       {Vector3(1, 0, 0), Vector3(0, 1, 0)},
       engine::Color(0.7071068f * 0.7071068f * 0.5f / 0.5f, 0.5f, 0, 1)},
  };
  for (const auto& c : cases) {
    engine::Mesh m("case");
    m.vertices = c.vertices;
    m.normals = c.normals;
    generator.Generate(m);
    for (const engine::Color& color : m.colors) {
      EXPECT_TRUE(std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b));
    }
    EXPECT_NEAR(m.colors[0].r, c.first.r, 1e-4f);
    EXPECT_NEAR(m.colors[0].g, c.first.g, 1e-4f);
    EXPECT_NEAR(m.colors[0].b, c.first.b, 1e-4f);
  }

  // Two vertices with one normal cannot be paired up, so the call must throw instead of reading
  // past the normals.
  engine::Mesh missing("short");
  missing.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
  missing.normals = {Vector3(0, 1, 0)};
  EXPECT_THROW(generator.Generate(missing), std::invalid_argument);
}

TEST_F(MaterialHelpersTest, TryGenerateNeedsAMeshFilterWithAMesh) {
  GameObject* object = MakeObject("Rock", Vector3::zero);
  auto* generator = object->AddComponent<SoftNormalsToVertexColor>();
  // The three calls go through the requirements in order: a filter, then a mesh on it, then
  // success. Counting each message once shows that a later call no longer fails at the earlier
  // step.
  generator->TryGenerate();
  EXPECT_EQ(ErrorCount("MeshFilter missing on the vertex color generator"), 1u);
  auto* filter = object->AddComponent<engine::MeshFilter>();
  generator->TryGenerate();
  EXPECT_EQ(ErrorCount("Assign a mesh to the MeshFilter before generating vertex colors"), 1u);
  filter->sharedMesh = SplitCube();
  generator->TryGenerate();
  EXPECT_TRUE(log().Contains("Vertex colors generated"));
  // The colours are written into the filter's shared mesh itself, one for each of its 24 vertices.
  EXPECT_EQ(filter->sharedMesh->colors.size(), 24u);
}

TEST_F(MaterialHelpersTest, ShaderPropertiesNeedTheEditorsUtility) {
  Material material("m", "Custom");
  EXPECT_THROW(ShaderPropertyInterface::GetPropertyCount(material), std::runtime_error);
  EXPECT_THROW(ShaderPropertyInterface::GetProperty(material, 0), std::runtime_error);
  EXPECT_THROW(ShaderPropertyInterface::GetTextures(material), std::runtime_error);

  // A stand-in utility: two properties, a colour and a texture.
  auto& methods = ShaderPropertyInterface::methods();
  // The methods take type-erased parameters: the second is the property index as an int, and the
  // answer must hold the type the caller expects. Here kind 0 is a colour and kind 4 a texture.
  methods["GetPropertyCount"] = [](std::span<const std::any>) -> std::any { return 2; };
  methods["GetPropertyType"] = [](std::span<const std::any> p) -> std::any {
    return std::any_cast<int>(p[1]) == 0 ? 0 : 4;
  };
  methods["GetPropertyName"] = [](std::span<const std::any> p) -> std::any {
    return std::string(std::any_cast<int>(p[1]) == 0 ? "_Color" : "_MainTex");
  };
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  ShaderPropertyInterface::SetProperty(material, 0, engine::Color(1, 0, 0, 1));
  ShaderPropertyInterface::SetProperty(material, 1, std::shared_ptr<engine::Texture>(texture));
  // A float does not fit a colour property, so this call must change nothing. The colour checks
  // below would fail if it did.
  ShaderPropertyInterface::SetProperty(material, 0, 2.0f);
  EXPECT_EQ(material.GetColor("_Color"), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(std::get<engine::Color>(ShaderPropertyInterface::GetProperty(material, 0)), engine::Color(1, 0, 0, 1));
  // GetTextures goes through the indices and keeps those of the texture kind, so of the two
  // properties the second alone comes back.
  const auto textures = ShaderPropertyInterface::GetTextures(material);
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures.front(), texture);
}

}  // namespace
