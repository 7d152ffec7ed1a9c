// [rendering_lua] materials, shaders and the shader utility as the scripts reach them: a material's
// shorthands, the helpers' material fields, and `ShaderPropertyInterface.methods`, empty on a device
// and filled by scripts. Every chunk leaves the Lua stack as it was.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/Texture2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/entry/Exports.h"
#include "framework/presentation/MaterialHelpers.h"
#include "framework/scripting/LuaManager.h"
#include "support/LuaSnippet.h"

namespace {

using engine::Material;
using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Vector3;

// Puts a script function for each of the utility's three methods that reads the shader's own kinds.
constexpr const char* kUtility =
    "local m = ShaderPropertyInterface.methods "
    "m.GetPropertyCount = function(shader) return shader:GetPropertyCount() end "
    "m.GetPropertyType = function(shader, i) return shader:GetPropertyType(i) end "
    "m.GetPropertyName = function(shader, i) return shader:GetPropertyName(i) end ";

// The snippets and the C++ checks share one material: the global `water` in Lua is the same object
// as m_material, so a write on one side can be read on the other.
class MaterialsLuaTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    StartScripts();
    // The shader holds one property of each kind the tests use. Indices run from 0, and for
    // _Color, _Wave and _MainTex the index equals the number of the kind, which the expected
    // strings below rely on.
    m_shader = std::make_shared<engine::Shader>("MaterialsLuaTest.Water",
                                                std::vector<ShaderProperty>{{"_Color", ShaderPropertyType::Color},
                                                                            {"_Wave", ShaderPropertyType::Vector},
                                                                            {"_Speed", ShaderPropertyType::Float},
                                                                            {"_Depth", ShaderPropertyType::Range},
                                                                            {"_MainTex", ShaderPropertyType::Texture}},
                                                3000);
    auto* renderer = MakeObject("Water", Vector3::zero)->AddComponent<engine::MeshRenderer>();
    // The material names its shader by text, and `water.shader` finds the loaded shader through
    // that name.
    renderer->SetSharedMaterial(std::make_shared<Material>("water", "MaterialsLuaTest.Water"));
    m_texture = std::make_shared<engine::Texture2D>(4, 2);
    m_texture->SetName("ripples");
    renderer->sharedMaterial()->SetTexture("_MainTex", m_texture);
    m_material = renderer->sharedMaterial();
    Frames(1);
    // The snippets need this global, so it is set last, once the object exists and the scripts
    // run. It takes sharedMaterial, since an instance would be a different object from m_material.
    Run("water = GameObject.Find('Water'):GetComponent('MeshRenderer').sharedMaterial");
  }
  void TearDown() override {
    // The table is static and may hold functions of this test's Lua environment, so it is emptied
    // before the base fixture takes things down.
    ShaderPropertyInterface::methods().clear();
    CameraFixture::TearDown();
  }

  // The snippet's result comes back as text, and an error it raises comes back as text beginning
  // with "error: ", so both can be compared as strings.
  static std::string Run(const std::string& code) { return test::RunSnippet(*LuaManager::GetUniqueEnv(), code); }

  std::shared_ptr<engine::Shader> m_shader;
  std::shared_ptr<engine::Texture2D> m_texture;
  std::shared_ptr<Material> m_material;
};

// The cases run in order in one environment, so what one of them sets is still there for the next.
// The runner is passed as a pointer because Run is a protected member of the fixture, which this
// free function could not name itself.
void RunCases(std::span<const test::SnippetCase> cases, std::string (*run)(const std::string&)) {
  for (const test::SnippetCase& c : cases) EXPECT_EQ(run(c.code), c.expected) << c.name;
}

TEST_F(MaterialsLuaTest, AMaterialShowsItsShaderAndTheUsualProperties) {
  // Indices in the shader's own functions count from 0 even in Lua, so with five properties index
  // 4 is the last and index 5 must raise an error. The case that renames the shader to 'Gone' puts
  // the old one back, because the material is used again after it.
  const test::SnippetCase cases[] = {
      {"the loaded shader of its name", "return water.shader.name .. ' ' .. water.shader.renderQueue",
       "MaterialsLuaTest.Water 3000"},
      {"the shader's properties and kinds",
       "local s = water.shader return s:GetPropertyCount() .. s:GetPropertyName(4) .. s:GetPropertyType(4) .. "
       "s:GetPropertyType(0) .. tostring(s:HasProperty('_Wave'))",
       "5_MainTex40true"},
      {"an index outside them", "return tostring(pcall(function() return water.shader:GetPropertyName(5) end))",
       "false"},
      {"found by name",
       "return tostring(Shader.Find('MaterialsLuaTest.Water') == water.shader) .. "
       "tostring(Shader.Find('Nowhere'))",
       "truenil"},
      {"the colour is _Color", "water.color = Color(1, 0.5, 0, 1) return water:GetColor('_Color').g", "0.5"},
      {"the main texture is _MainTex", "return water.mainTexture.name .. ' ' .. water:GetTexture('_MainTex').width",
       "ripples 4"},
      {"the main texture's placement",
       "water.mainTextureOffset = Vector2(0.25, 0.5) water:SetTextureScale('_MainTex', Vector2(2, 3)) "
       "return water:GetTextureOffset('_MainTex').y .. ' ' .. water.mainTextureScale.x",
       "0.5 2.0"},
      {"a texture set and cleared",
       "water:SetTexture('_Mask', water.mainTexture) local had = water:GetTexture('_Mask').name "
       "water:SetTexture('_Mask', nil) return had .. tostring(water:GetTexture('_Mask'))",
       "ripplesnil"},
      {"another shader by its object",
       "local other = water.shader water.shaderName = 'Gone' local gone = water.shader "
       "water.shader = other return tostring(gone) .. ' ' .. water.shaderName",
       "nil MaterialsLuaTest.Water"},
      {"a nil shader refused", "return tostring(pcall(function() water.shader = nil end))", "false"},
  };
  RunCases(cases, &Run);
  // These read from C++ what the snippets wrote, which shows that the shorthands change the
  // material itself and not a copy held by the script.
  EXPECT_EQ(m_material->GetColor("_Color"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(m_material->GetTextureScale("_MainTex"), engine::Vector2(2, 3));
}

TEST_F(MaterialsLuaTest, TheHelpersMaterialFieldsAreTheMaterialsTheyDrive) {
  engine::GameObject* sparks = MakeObject("Sparks", Vector3::zero);
  sparks->AddComponent<engine::ParticleSystem>();
  sparks->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(std::make_shared<Material>("sparks", "Fx"));
  // The feeder is added after the particle system and its renderer, the two companions whose
  // fields the script reads below.
  sparks->AddComponent<SetTimeToShader>();
  // The shared scroll first: the other one's start gives the renderer an instance of its own.
  Run("local go = GameObject.Find('Water') scroller = go:AddComponent('test_uv') scroller.xspeed = 1 "
      "mover = go:AddComponent('UVmove_tile')");
  // The components need a frame to start before their material fields can be compared.
  Frames(1);
  // `mover` must hold an instance, hence a different object from `water` with the same shader
  // name, while `scroller` must hold `water` itself. The comparisons with == also require that one
  // material reaches Lua as equal values however it is fetched.
  const test::SnippetCase cases[] = {
      {"the scroll's own instance", "return tostring(mover._Material ~= water) .. mover._Material.shaderName",
       "trueMaterialsLuaTest.Water"},
      {"the shared scroll's shared material", "return tostring(scroller.material == water)", "true"},
      {"a material a script hands over",
       "mover._Material = water mover.m_SpeedU = 1 return tostring(mover._Material == water)", "true"},
      {"the particle feeder's instance and companions",
       "local feeder = GameObject.Find('Sparks'):GetComponent('SetTimeToShader') "
       "return tostring(feeder.ps_mat == feeder.ps_renderer.material) .. feeder.ps_mat.shaderName .. "
       "tostring(feeder.ps.isStopped)",
       "trueFxfalse"},
  };
  RunCases(cases, &Run);
  Frames(2, 0.5f);
  EXPECT_GT(m_material->GetTextureOffset("_MainTex").x, 0.0f) << "the scroll moved the material the script set";
}

TEST_F(MaterialsLuaTest, WithoutTheUtilityEveryOperationRaisesWhatItLacks) {
  const std::string lacks = "no shader utility method \"GetPropertyCount\" (the editor's shader utility is not loaded)";
  // A missing method reads as plain nil, as in an ordinary table. The error comes when an
  // operation needs the method, which the loop below checks.
  const test::SnippetCase cases[] = {
      {"the table is empty", "local n = 0 for _ in pairs(ShaderPropertyInterface.methods) do n = n + 1 end return n",
       "0"},
      {"a method missing reads as nil", "return tostring(ShaderPropertyInterface.methods.GetPropertyType)", "nil"},
  };
  RunCases(cases, &Run);
  // The operations may look for different methods first, so the loop checks just the part of the
  // message they have in common. The complete wording is checked for GetPropertyCount alone.
  for (const char* operation : {"GetPropertyCount(water)", "GetPropertyType(water, 0)", "GetPropertyName(water, 0)",
                                "GetProperty(water, 0)", "SetProperty(water, 0, 1)", "GetTextures(water)"}) {
    const std::string result = Run(std::string("return ShaderPropertyInterface.") + operation);
    // Searching backwards from position 0 can match at the very start only, so this tests that the
    // result begins with "error: ".
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << operation << ": " << result;
    EXPECT_NE(result.find("no shader utility method"), std::string::npos) << operation << ": " << result;
  }
  EXPECT_NE(Run("return ShaderPropertyInterface.GetPropertyCount(water)").find(lacks), std::string::npos);
  // The table is empty here too, yet the message is about the argument: the material is checked
  // before the method is looked up.
  EXPECT_NE(Run("return ShaderPropertyInterface.GetPropertyCount(nil)").find("expected a material, got nil"),
            std::string::npos);
}

TEST_F(MaterialsLuaTest, ScriptFunctionsInTheTableAreWhatTheOperationsCall) {
  // The script assigns into the same static table that C++ reads, so from here on both sides call
  // the Lua functions.
  Run(kUtility);
  // The call goes from C++ into Lua and back: the number the script returns has to arrive as an
  // int.
  EXPECT_EQ(ShaderPropertyInterface::GetPropertyType(*m_material, 4), 4) << "the host reaches the script's function";
  // Finding the textures takes both the count and the kinds from the script's functions, and of
  // the five properties _MainTex alone is a texture.
  EXPECT_EQ(ShaderPropertyInterface::GetTextures(*m_material).size(), 1u);
  // The order matters. The ignored colour is proved by _Speed still being 0.5, the value the case
  // before it wrote. From the case that raises 'utility broke' onwards GetPropertyCount is
  // replaced, first by a function that fails, then by one answering a string, then by nil, so
  // cases that need a working count must come before it.
  const test::SnippetCase cases[] = {
      {"the functions read back as themselves",
       "local m = ShaderPropertyInterface.methods local f = m.GetPropertyName "
       "local n = 0 for name, g in pairs(m) do n = n + 1 end return tostring(f == m.GetPropertyName) .. n",
       "true3"},
      {"counts, kinds and names through them",
       "local S = ShaderPropertyInterface return S.GetPropertyCount(water) .. S.GetPropertyType(water, 1) .. "
       "S.GetPropertyName(water, 2)",
       "51_Speed"},
      {"a colour by its index",
       "water.color = Color(0, 1, 0, 1) return ShaderPropertyInterface.GetProperty(water, 0).g", "1.0"},
      {"a vector, a float and a range written by kind",
       "local S = ShaderPropertyInterface S.SetProperty(water, 1, Vector4(1, 2, 3, 4)) S.SetProperty(water, 2, 0.5) "
       "S.SetProperty(water, 3, 2) return S.GetProperty(water, 1).w .. ' ' .. S.GetProperty(water, 2) .. ' ' .. "
       "water:GetFloat('_Depth')",
       "4.0 0.5 2.0"},
      {"a value of another kind is ignored",
       "ShaderPropertyInterface.SetProperty(water, 2, Color(1, 1, 1, 1)) return water:GetFloat('_Speed')", "0.5"},
      {"the textures in index order", "local t = ShaderPropertyInterface.GetTextures(water) return #t .. t[1].name",
       "1ripples"},
      {"a script error comes back to the caller",
       "ShaderPropertyInterface.methods.GetPropertyCount = function() error('utility broke') end "
       "return tostring(select(2, pcall(ShaderPropertyInterface.GetPropertyCount, water)):find('utility broke') ~= "
       "nil)",
       "true"},
      {"a result of another kind is named",
       "ShaderPropertyInterface.methods.GetPropertyCount = function() return 'five' end "
       "local _, e = pcall(ShaderPropertyInterface.GetPropertyCount, water) "
       "return e:match('the method \"GetPropertyCount\" answered a string where an integer was expected')",
       "the method \"GetPropertyCount\" answered a string where an integer was expected"},
      {"nil takes one out",
       "ShaderPropertyInterface.methods.GetPropertyCount = nil "
       "return tostring(ShaderPropertyInterface.methods.GetPropertyCount)",
       "nil"},
      {"a value that is not a function is refused",
       "local ok, e = pcall(function() ShaderPropertyInterface.methods.GetPropertyCount = 3 end) "
       "return tostring(ok) .. ' ' .. tostring(e:find('\"GetPropertyCount\" must be a function', 1, true) ~= nil)",
       "false true"},
  };
  RunCases(cases, &Run);
}

TEST_F(MaterialsLuaTest, AssigningTheTableReplacesEveryMethod) {
  // The host method reports how many parameters it got and casts the second to std::string, so the
  // answer shows both that nils keep their places and that a Lua string arrives as a C++ string.
  // Host(nil, 'b', nil) gives "host 3 b".
  ShaderPropertyInterface::methods()["Host"] = [](std::span<const std::any> p) -> std::any {
    return std::string("host ") + std::to_string(p.size()) + " " + std::any_cast<std::string>(p[1]);
  };
  // Assigning the table to itself would lose the methods if the old ones were cleared before the
  // new ones were read. Likewise a bad entry must be found before anything is replaced: B = 'x' is
  // refused, A is not added, and GetPropertyCount from the case before is still there. Nil counts
  // as an empty table, and the operations then fail again.
  const test::SnippetCase cases[] = {
      {"a host method is callable from a script, nil parameters in their places",
       "return ShaderPropertyInterface.methods.Host(nil, 'b', nil)", "host 3 b"},
      {"the table assigned to itself keeps every method",
       "local S = ShaderPropertyInterface S.methods = S.methods return S.methods.Host(1, 'x')", "host 2 x"},
      {"a host method put under another name, and under its own",
       "local m = ShaderPropertyInterface.methods m.Copy = m.Host m.Host = m.Host "
       "return tostring(m.Host == m.Host) .. ' ' .. m.Copy(1, 'y') .. ' ' .. m.Host(1, 'z')",
       "true host 2 y host 2 z"},
      {"a new table replaces the old",
       "ShaderPropertyInterface.methods = {GetPropertyCount = function(shader) return shader.name end} "
       "local S = ShaderPropertyInterface return tostring(S.methods.Host) .. ' ' .. "
       "tostring(S.methods.GetPropertyCount(water.shader))",
       "nil MaterialsLuaTest.Water"},
      {"a table with one bad entry changes nothing",
       "local S = ShaderPropertyInterface local ok = pcall(function() S.methods = {A = print, B = 'x'} end) "
       "return tostring(ok) .. ' ' .. tostring(S.methods.A) .. ' ' .. tostring(S.methods.GetPropertyCount ~= nil)",
       "false nil true"},
      {"nil empties it",
       "ShaderPropertyInterface.methods = nil "
       "local n = 0 for _ in pairs(ShaderPropertyInterface.methods) do n = n + 1 end "
       "return n .. ' ' .. tostring(pcall(ShaderPropertyInterface.GetPropertyCount, water))",
       "0 false"},
  };
  RunCases(cases, &Run);
  // The script's view of the table and the C++ one are the same, so emptying it from Lua must show
  // here.
  EXPECT_TRUE(ShaderPropertyInterface::methods().empty());
}

TEST_F(MaterialsLuaTest, AFunctionOfAnEndedEnvironmentIsAnErrorNamingTheMethod) {
  {
    // The inner scope ends this environment while the static table still holds the functions it
    // registered. They must not be called after that, since their Lua state is gone.
    engine::lua::LuaEnv other;
    // The second environment needs the exports of its own before the snippet can name
    // ShaderPropertyInterface.
    RegisterAllExports(other);
    test::RunSnippet(other, kUtility);
  }
  try {
    // The error must name the method, so the exception is caught and its full text compared.
    // Without one, the ADD_FAILURE after this call fails the test.
    ShaderPropertyInterface::GetPropertyCount(*m_material);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "ShaderPropertyInterface: the method \"GetPropertyCount\" is a function of a Lua environment that "
                 "has ended");
  }
}

}  // namespace
