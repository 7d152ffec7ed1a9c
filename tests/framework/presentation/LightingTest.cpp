// [LightingControl] the first frame's screen, shadow, texture and keyword set-up; [BuildTransparency]
// the see-through fade while the main character stands in a building's volumes.
#include "framework/presentation/LightingControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/builtin/EngineContent.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/lua/Lua.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "framework/presentation/BuildTransparency.h"
#include "framework/presentation/CharacterViews.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Material;

class LightingControlTest : public test::PlayerFixture {
 protected:
  void TearDown() override {
    // Both are process-wide, so a test that changed them would pass its settings on to the next
    // one in the same run.
    LightingControl::EnableShadows = true;
    engine::QualitySettings::Reset();
    PlayerFixture::TearDown();
  }
  // Starts a LightingControl on its first frame; `setUp` fills its fields first.
  LightingControl* StartOne(const std::function<void(LightingControl&)>& setUp = nullptr) {
    // The object is created inactive so that `setUp` can fill the fields before the component
    // starts. Activating it and running one frame then carries out its start with those values.
    GameObject* object = GameObject::Create("Lighting", nullptr, false);
    auto* lighting = object->AddComponent<LightingControl>();
    if (setUp) setUp(*lighting);
    object->SetActive(true);
    player().RunFrame(0.02f);
    return lighting;
  }
};

// A start halves the resolution when the height is above a limit somewhere from 800 to just under
// 900. 1800 becomes 900 and the second start makes that 450, while 540 and 800 stay. The
// components of earlier starts stay alive through the loop, so the numbers also show that one
// already started halves nothing on its later frames.
TEST_F(LightingControlTest, EachStartOnAPhoneHalvesATallScreenAgain) {
  struct Case {
    int height;
    int afterFirst;
    int afterSecond;
  };
  for (const Case& c : {Case{1080, 540, 540}, Case{1800, 900, 450}, Case{800, 800, 800}}) {
    engine::Screen::SetResolution(c.height * 2, c.height, true);
    StartOne();
    EXPECT_EQ(engine::Screen::height(), c.afterFirst) << c.height;
    StartOne();
    EXPECT_EQ(engine::Screen::height(), c.afterSecond) << c.height;
    // The width was set to twice the height, so this checks that the aspect ratio survives: 3600 x
    // 1800 ends at 900 x 450.
    EXPECT_EQ(engine::Screen::width(), c.afterSecond * 2) << c.height;
  }
}

TEST_F(LightingControlTest, TheFirstFrameSetsUpScreenShadowsTexturesAndKeywords) {
  auto lit = std::make_shared<Material>("lit", "Probe");
  auto sky = std::make_shared<Material>("sky", "Sky");
  auto wall = std::make_shared<Material>("wall", "Scene");
  auto floor = std::make_shared<Material>("floor", "Scene");
  auto probe = std::make_shared<engine::Texture2D>(4, 4);
  auto cube = std::make_shared<engine::Cubemap>("sky", 8);
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<engine::Light>();
  // This has to be set before StartOne, whose single frame is the one that reads it.
  LightingControl::EnableShadows = false;
  StartOne([&](LightingControl& lighting) {
    lighting.mainSceneLight = engine::Ref<GameObject>(sun);
    lighting.LitMat = lit;
    lighting.LitProbe = probe;
    lighting.SkyboxMat = sky;
    lighting.SkyBoxMap = cube;
    lighting.AdvancedFog = false;
    lighting.Shadows = true;
    // The null entry lies between two real materials, so the keyword check on `floor` shows that
    // the component passes over it and goes on.
    lighting.modifiedMaterials = {wall, nullptr, floor};
  });
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_FLOAT_EQ(light->shadowBias, 0.125f);
  EXPECT_EQ(engine::QualitySettings::shadowCascades(), 1);
  EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), 100.0f);
  EXPECT_EQ(lit->GetTexture("_MainTex"), probe);
  EXPECT_EQ(sky->GetTexture("_Tex"), cube);
  EXPECT_FALSE(sun->activeSelf()) << "shadows off deactivate the light, whatever Shadows says";
  // The vectors are compared whole, so an additional keyword or another order fails. ADVFOG_OFF
  // follows from AdvancedFog being false above.
  for (const auto& material : {wall, floor})
    EXPECT_EQ(material->shaderKeywords(), (std::vector<std::string>{"ADVAMBIENT_ON", "ADVFOG_OFF"}));
}

class BuildTransparencyTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // The prefab names its components as text, so their types must be registered before Building()
    // instantiates it.
    engine::RegisterEngineComponents();
    dataFolder().Write("Resources/AlphaTexture.shader", R"({"name": "AlphaTexture", "properties": ["_Alpha"]})");
    m_env = std::make_unique<engine::lua::LuaEnv>();
  }
  void TearDown() override {
    // The views hold tables that belong to m_env, so they are disposed before the environment
    // goes. A Ref whose object a test has already destroyed tests false and is passed over.
    for (const auto& view : m_views)
      if (view) view->Dispose();
    m_env.reset();
    PlayerFixture::TearDown();
  }

  // A building at the origin with a volume 4 units wide, and a second one overlapping it when asked
  // (a trigger of its own; the component makes its listed volume one).
  BuildTransparency* Building(bool secondVolume = false) {
    // The first box reaches from x = -2 to 2 and the second, centred on 3, from 1 to 5, so the two
    // share the stretch from 1 to 2.
    dataFolder().Write("Resources/House.prefab", std::string(R"({"name": "House", "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 4]}},)") +
                                                     (secondVolume ? R"(
        {"type": "BoxCollider", "fields": {"size": [4, 4, 4], "center": [3, 0, 0], "isTrigger": true}},)"
                                                                   : "") +
                                                     R"(
        {"type": "BuildTransparency", "fields": {"m_collider": [{"object": "", "component": "BoxCollider"}]}}]})");
    GameObject* house = engine::Instantiate(*engine::Resources::Load<engine::Template>("House"));
    auto* renderer = house->AddComponent<engine::MeshRenderer>();
    auto wall = std::make_shared<Material>("wall", "Diffuse");
    wall->SetTexture("_MainTex", texture);
    // The empty second slot makes the component meet a null material beside the wall.
    renderer->SetSharedMaterials({wall, nullptr});
    return house->GetComponent<BuildTransparency>();
  }

  // A character far away, whose view's table is `table` (Lua text; none binds no table).
  GameObject* Character(const char* table) {
    // The body stays inactive until its view has its table. It starts at x = 50, outside both
    // volumes, so that entering the building is a later move the physics can notice.
    GameObject* body = GameObject::Create("Hero", nullptr, false);
    body->transform()->SetPosition(engine::Vector3(50, 0, 0));
    body->AddComponent<engine::SphereCollider>();
    auto* view = body->AddComponent<CharacterViewBase>();
    // The added "return" turns the table text into a chunk whose first result is the table.
    if (table) view->SetModule(m_env->DoString(std::string("return ") + table).front().As<engine::lua::Table>());
    m_views.emplace_back(view);
    body->SetActive(true);
    return body;
  }
  // An eighth of a second is exact in binary, so frame times add up without rounding: eight frames
  // are one second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player().RunFrame(0.125f);
  }
  // Tests keep this pointer across frames, so they rely on the renderer handing out the same
  // material that the component fades.
  static std::shared_ptr<Material> Wall(BuildTransparency& building) {
    return building.gameObject()->GetComponent<engine::Renderer>()->materials().front();
  }

  std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(2, 2);
  std::unique_ptr<engine::lua::LuaEnv> m_env;
  std::vector<engine::Ref<CharacterViewBase>> m_views;
};

TEST_F(BuildTransparencyTest, TheMainCharacterFadesTheBuildingOutAndBackIn) {
  BuildTransparency* building = Building();
  GameObject* hero = Character("{ isMainCharacter = true }");
  Frames(1);
  const std::shared_ptr<Material> wall = Wall(*building);
  hero->transform()->SetPosition(engine::Vector3(0, 0, 0));
  Frames(1);
  EXPECT_EQ(wall->shaderName(), "AlphaTexture");
  EXPECT_EQ(wall->GetTexture("_MainTex"), texture);
  Frames(4);
  // The fade runs from 1 to 0.15 in one second, so half a second gives 1 - 0.425 = 0.575. The
  // tolerance is slightly more than one frame's step, 0.85 * 0.125 = 0.106, so the fade may have
  // begun a frame earlier or later.
  EXPECT_NEAR(wall->GetFloat("_Alpha"), 1.0f - 0.85f * 0.5f, 0.13f);
  hero->transform()->SetPosition(engine::Vector3(50, 0, 0));
  Frames(1);
  // Leaving halfway does not continue from about 0.575. The way back begins at 0.15, and one step
  // takes it to about 0.256 at most, which is within the tolerance.
  EXPECT_NEAR(wall->GetFloat("_Alpha"), 0.15f, 0.12f) << "a new fade starts from its own start value";
  // Together with the frame above this makes 1.25 seconds, longer than the fade, so alpha ends at
  // exactly 1 and the former shader is back.
  Frames(9);
  EXPECT_FLOAT_EQ(wall->GetFloat("_Alpha"), 1.0f);
  EXPECT_EQ(wall->shaderName(), "Diffuse");
}

// Going from 1.5 to 4.5 leaves the first volume while the hero is still in the second, so that
// exit must not bring the wall back. It returns once he is in neither.
TEST_F(BuildTransparencyTest, CrossingBetweenOverlappingVolumesChangesNothing) {
  BuildTransparency* building = Building(true);
  GameObject* hero = Character("{ isMainCharacter = true }");
  Frames(1);
  const std::shared_ptr<Material> wall = Wall(*building);
  struct Step {
    float x;
    const char* shader;
  };
  // In the first volume, in both, in the second only, out.
  for (const Step& step :
       {Step{-1.5f, "AlphaTexture"}, Step{1.5f, "AlphaTexture"}, Step{4.5f, "AlphaTexture"}, Step{50.0f, "Diffuse"}}) {
    hero->transform()->SetPosition(engine::Vector3(step.x, 0, 0));
    // Ten frames outlast a fade, so the end values can be compared without a mid-fade tolerance.
    Frames(10);
    EXPECT_EQ(wall->shaderName(), step.shader) << step.x;
    EXPECT_FLOAT_EQ(wall->GetFloat("_Alpha"), step.x < 50.0f ? 0.15f : 1.0f) << step.x;
  }
}

// The flag must be the boolean true: the number 1 would pass a plain Lua condition, yet here it
// must not start a fade.
TEST_F(BuildTransparencyTest, OthersAndAMissingShaderChangeNothing) {
  struct Case {
    const char* what;
    const char* table;
    bool shader;
  };
  const Case cases[] = {
      {"a character without the flag", "{ }", true},
      {"a character whose flag is no boolean", "{ isMainCharacter = 1 }", true},
      {"a view without a table", nullptr, true},
      {"the main character without the shader", "{ isMainCharacter = true }", false},
  };
  for (const Case& c : cases) {
    // This case has to stay last, because nothing in the test writes the shader file again for a
    // case after it.
    if (!c.shader) std::filesystem::remove(dataPath() / "Resources/AlphaTexture.shader");
    BuildTransparency* building = Building();
    GameObject* hero = Character(c.table);
    Frames(1);
    hero->transform()->SetPosition(engine::Vector3(0, 0, 0));
    Frames(3);
    const std::shared_ptr<Material> wall = Wall(*building);
    EXPECT_EQ(wall->shaderName(), "Diffuse") << c.what;
    // A missing _Alpha shows that the material was never touched, rather than faded and then
    // restored.
    EXPECT_FALSE(wall->HasProperty("_Alpha")) << c.what;
    // Both objects go at once, so the next case does not find a second building and hero at the
    // origin.
    engine::Object::DestroyImmediate(hero);
    engine::Object::DestroyImmediate(building->gameObject());
  }
  EXPECT_TRUE(log().Contains("\"AlphaTexture\" is not in the built-in resources"));
}

}  // namespace
