/*
 * Binds C++ types to Lua names on the environment it is given and keeps no state of its own. Each
 * binding is a member pointer, a function pointer or a lambda that captures nothing, so a script's
 * read or call reaches the live object or static at the moment it is made. Lambdas stand in where
 * a plain pointer would not do: to unwrap an engine::Ref, to fix the parameter types a script
 * passes, or to reach a static. Everything is registered in one pass, and later calls from Lua
 * enter through the stored pointers and lambdas.
 */
#include "framework/presentation/meshes_lua.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Cubemap.h"
#include "engine/content/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "framework/presentation/BuildTransparency.h"
#include "framework/presentation/LightingControl.h"
#include "framework/presentation/SceneColorInstance.h"
#include "framework/presentation/SkinnedMeshController.h"

// The quoted strings are what scripts see, and nothing ties them to the C++ names beside them. A
// C++ member can be renamed by changing its pointer alone, while changing a string breaks each
// script that uses it.
void RegisterMeshesLua(engine::lua::LuaEnv& env) {
  // The engine pieces these reach: the combiner's components, meshes, cube maps and lights.
  env.Class<engine::Mesh, engine::Object>("Mesh").Property("vertexCount", &engine::Mesh::vertexCount);
  // No members of its own are listed; the registration gives the type a Lua name and ties it to
  // Texture as its base.
  env.Class<engine::Cubemap, engine::Texture>("Cubemap");
  env.Class<engine::Light, engine::Behaviour>("Light").Property("shadowBias", &engine::Light::shadowBias);
  env.Class<engine::SkinnedMeshRenderer, engine::Renderer>("SkinnedMeshRenderer")
      .Property("sharedMesh", &engine::SkinnedMeshRenderer::sharedMesh)
      .Property("receiveShadows", &engine::SkinnedMeshRenderer::receiveShadows)
      .Property("useLightProbes", &engine::SkinnedMeshRenderer::useLightProbes)
      .Property("updateWhenOffscreen", &engine::SkinnedMeshRenderer::updateWhenOffscreen);
  env.Class<engine::CombinedMesh, engine::Behaviour>("CombinedMesh")
      .Property("vertexCount", &engine::CombinedMesh::vertexCount)
      .Property("resultSceneObject", &engine::CombinedMesh::resultSceneObject)
      .Method("CombinedMeshContains", [](const engine::CombinedMesh& self, engine::GameObject* object) {
        return self.CombinedMeshContains(object);
      });
  env.Class<engine::AtlasBuilder, engine::Behaviour>("AtlasBuilder");

  using Controller = SkinnedMeshController::SkinnedMeshController;
  using Group = Controller::CombinedMeshGroup;
  using engine::GameObject;
  // The doubled name follows the C++ nesting, where a namespace and the class in it are both
  // called SkinnedMeshController. The two combiners are held in references, so the lambdas hand
  // out what Get() returns instead of the wrapper.
  env.Class<Group>("SkinnedMeshController.SkinnedMeshController.CombinedMeshGroup")
      .Property("meshCombiner", [](const Group& self) { return self.meshCombiner.Get(); })
      .Property("textureCombiner", [](const Group& self) { return self.textureCombiner.Get(); })
      .Property("objName", &Group::objName);
  // Properties with two arguments read through the first and write through the second, so a
  // script's assignment to packingAlgorithm runs SetPackingAlgorithm. The lambdas for AddSkinMesh,
  // RemoveSkinMesh, Clear and Show return nothing to the script, while AddSkinRender, ShowMeshSkin
  // and RemoveMeshSkin pass their result on. The addList vector lives for the length of the call
  // and holds plain pointers, so it owns none of the objects.
  env.Class<Controller>("SkinnedMeshController.SkinnedMeshController")
      .Singleton(&Controller::Instance)
      .Property("packingAlgorithm", &Controller::packingAlgorithm, &Controller::SetPackingAlgorithm)
      .Property("texturePackerForcePowerOfTwo", &Controller::texturePackerForcePowerOfTwo,
                &Controller::SetTexturePackerForcePowerOfTwo)
      .Property("considerNonTextureProperties", &Controller::considerNonTextureProperties,
                &Controller::SetConsiderNonTextureProperties)
      .Property("mUseTimer", &Controller::mUseTimer, &Controller::SetUseTimer)
      .Property("packertype", &Controller::packertype)
      .Property("ForcePowerOfTwo", &Controller::ForcePowerOfTwo)
      .Property("NonTextureProperties", &Controller::NonTextureProperties)
      .Property("mTypeList", &Controller::mTypeList)
      .Property("m_CombinedMeshGroups", [](const Controller& self) { return self.m_CombinedMeshGroups; })
      .Method("AddSkinMesh", [](Controller& self, int type, GameObject* obj) { self.AddSkinMesh(type, obj); })
      .Method("RemoveSkinMesh", [](Controller& self, int type, GameObject* obj) { self.RemoveSkinMesh(type, obj); })
      .Method("AddSkinRender", [](Controller& self, int type, std::vector<GameObject*> addList,
                                  std::string name) { return self.AddSkinRender(type, addList, name); })
      .Method("ShowMeshSkin", [](Controller& self, int type, GameObject* obj) { return self.ShowMeshSkin(type, obj); })
      .Method("RemoveMeshSkin",
              [](Controller& self, int type, GameObject* obj) { return self.RemoveMeshSkin(type, obj); })
      .Method("Clear", [](Controller& self) { self.Clear(); })
      .Method("Show", [](Controller& self, std::string name, bool show) { self.Show(name, show); });
  // Unlike the controller's AddSkinRender, this one takes no object list: objects come in one at a
  // time through AddMonsterObj.
  env.Class<MonsterManager>("MonsterManager")
      .Singleton(&MonsterManager::Instance)
      .Method("AddMonsterObj", [](MonsterManager& self, GameObject* obj) { self.AddMonsterObj(obj); })
      .Method("AddSkinRender",
              [](MonsterManager& self, int type, std::string name) { return self.AddSkinRender(type, name); });

  // The instance property and the GetInstance function forward to two different C++ functions, and
  // both ask again on each use, so no pointer is cached on this side.
  env.Class<SceneColorInstance, engine::Behaviour>("SceneColorInstance")
      .StaticProperty("instance", [] { return SceneColorInstance::instance(); })
      .Static("GetInstance", [] { return SceneColorInstance::GetInstance(); })
      .Method("ClearColorDic", [](SceneColorInstance& self) { self.ClearColorDic(); })
      .Property("m_baseColor", &SceneColorInstance::m_baseColor)
      .Property("m_MainCharacterColor", &SceneColorInstance::m_MainCharacterColor)
      .Property(
          "m_Tempcolor", [](const SceneColorInstance& self) { return self.m_Tempcolor; },
          [](SceneColorInstance& self, std::map<std::int64_t, engine::Color> colors) {
            // The assigned map replaces the old one whole, with no merging. If the member holds
            // keys 1 and 2 and a script assigns a table with key 3 alone, 1 and 2 are gone. The
            // getter returns by value, so a changed copy must be assigned back to take effect.
            self.m_Tempcolor = std::move(colors);
          });

  using Lighting = LightingControl;
  // Two levels of switch are bound here. Shadows, AdvancedAmbient and AdvancedFog are reached
  // through an instance, while EnableShadows, EnableAdvancedAmbient and EnableAdvancedFog are
  // statics, one value shared by all instances, so a script that writes one of them changes it for
  // the whole class.
  env.Class<Lighting, engine::Behaviour>("LightingControl")
      .Property("dynamicPerfAdjust", &Lighting::dynamicPerfAdjust)
      .Property("Shadows", &Lighting::Shadows)
      .Property("AdvancedAmbient", &Lighting::AdvancedAmbient)
      .Property("AdvancedFog", &Lighting::AdvancedFog)
      .Property("LitProbe", &Lighting::LitProbe)
      .Property("AmbientProbe", &Lighting::AmbientProbe)
      .Property("EdgeLitProbe", &Lighting::EdgeLitProbe)
      .Property("SkyBoxMap", &Lighting::SkyBoxMap)
      .Property(
          "mainSceneLight", [](const Lighting& self) { return self.mainSceneLight.Get(); },
          [](Lighting& self, GameObject* light) { self.mainSceneLight = engine::Ref<GameObject>(light); })
      .Property("modifiedMaterials", &Lighting::modifiedMaterials)
      .Property("LitMat", &Lighting::LitMat)
      .Property("AmbientMat", &Lighting::AmbientMat)
      .Property("EdgeLitMat", &Lighting::EdgeLitMat)
      .Property("SkyboxMat", &Lighting::SkyboxMat)
      .StaticProperty(
          "EnableShadows", [] { return Lighting::EnableShadows; }, [](bool value) { Lighting::EnableShadows = value; })
      .StaticProperty(
          "EnableAdvancedAmbient", [] { return Lighting::EnableAdvancedAmbient; },
          [](bool value) { Lighting::EnableAdvancedAmbient = value; })
      .StaticProperty(
          "EnableAdvancedFog", [] { return Lighting::EnableAdvancedFog; },
          [](bool value) { Lighting::EnableAdvancedFog = value; });
  env.Class<BuildTransparency, engine::Behaviour>("BuildTransparency");
}
