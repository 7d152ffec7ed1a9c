#include "framework/presentation/rendering_lua.h"

#include <any>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/presentation/MaterialHelpers.h"
#include "framework/presentation/MirrorReflection.h"
#include "framework/presentation/SceneBuffer.h"
#include "framework/presentation/TransformAnimators.h"

namespace {

using engine::Behaviour;
using engine::lua::LuaEnv;

void ExportSceneBuffer(LuaEnv& env) {
  env.Class<MirrorReflection, Behaviour>("MirrorReflection")
      .Property("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
      .Property("m_TextureSize", &MirrorReflection::m_TextureSize)
      .Property("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
      .Property("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
  env.Class<SetRes, Behaviour>("SetRes")
      .StaticProperty("pixelScale", &SetRes::pixelScale)
      .StaticProperty("SceneBuffer", &SetRes::SceneBuffer);
  env.Class<SetChild, Behaviour>("SetChild");
  env.Class<SetSceneBuffer, Behaviour>("SetSceneBuffer");
  env.Class<GetRes, Behaviour>("GetRes").Property("resSet", &GetRes::resSet);
  // What tools and the demo read of a mirror, its cameras being hidden from GameObject.Find: the camera
  // it renders through for a camera (nil before that camera first looked at it) and its texture.
  env.Class<MirrorReflection, Behaviour>("MirrorReflection")
      .Method("ReflectionCameraFor", &MirrorReflection::ReflectionCameraFor)
      .Property("reflectionTexture", &MirrorReflection::reflectionTexture);
}

void ExportAnimators(LuaEnv& env) {
  env.Class<RandomRotation, Behaviour>("RandomRotation")
      .Property("rotSpeed", &RandomRotation::rotSpeed)
      .Property("driftSpeed", &RandomRotation::driftSpeed)
      .Property("randomSpinSpeed", &RandomRotation::randomSpinSpeed)
      .Property("randomDir", &RandomRotation::randomDir);
  env.Class<rote, Behaviour>("rote");
  env.Class<AutoRotary, Behaviour>("AutoRotary").Property("vector", &AutoRotary::vector);
  env.Class<Rotator, Behaviour>("Rotator")
      .Property("Rate", &Rotator::Rate)
      .Property("rotateVertically", &Rotator::rotateVertically)
      .Property("rotateinEditor", &Rotator::rotateinEditor);
  env.Enum<RotationConstraint::ConstraintAxis>("RotationConstraint.ConstraintAxis")
      .Values(RotationConstraint::ConstraintAxisNames());
  env.Class<RotationConstraint, Behaviour>("RotationConstraint")
      .Property("axis", &RotationConstraint::axis)
      .Property("min", &RotationConstraint::min)
      .Property("max", &RotationConstraint::max)
      .Property("thisTransform", &RotationConstraint::thisTransform)
      .Property("rotateAround", &RotationConstraint::rotateAround)
      .Property("minQuaternion", &RotationConstraint::minQuaternion)
      .Property("maxQuaternion", &RotationConstraint::maxQuaternion)
      .Property("range", &RotationConstraint::range);
  env.Class<DelayedDestroyController, Behaviour>("DelayedDestroyController")
      .Property("destroyDelay", &DelayedDestroyController::destroyDelay);
}

template <class T>
void ExportFlipBook(LuaEnv& env, const char* name) {
  env.Class<T, Behaviour>(name)
      .Property("uvAnimationTileX", &T::uvAnimationTileX)
      .Property("uvAnimationTileY", &T::uvAnimationTileY)
      .Property("framesPerSecond", &T::framesPerSecond)
      .Property("loop", &T::loop)
      .Property("play", &T::play)
      .Property("index", &T::index)
      .Property("offsettime", &T::offsettime)
      .Property("Hidewhenstopplaying", &T::Hidewhenstopplaying);
}

// A device has no shader utility: each operation raises the error of the method it lacks.
void ExportMaterialHelpers(LuaEnv& env) {
  env.Class<DragonBall, Behaviour>("DragonBall")
      .Method("SetBallWaterPercent", &DragonBall::SetBallWaterPercent)
      .Property("water1", &DragonBall::water1)
      .Property("water2", &DragonBall::water2)
      .Property("water3", &DragonBall::water3);
  env.Class<UVmove_tile, Behaviour>("UVmove_tile")
      .Property("m_SpeedU", &UVmove_tile::m_SpeedU)
      .Property("m_SpeedV", &UVmove_tile::m_SpeedV)
      .Property("Tile", &UVmove_tile::Tile);
  env.Class<test_uv, Behaviour>("test_uv")
      .Property("xspeed", &test_uv::xspeed)
      .Property("yspeed", &test_uv::yspeed)
      .Property("v2", &test_uv::v2);
  ExportFlipBook<AnimationUV1>(env, "AnimationUV1");
  ExportFlipBook<AnimationUV>(env, "AnimationUV");
  env.Class<AnimationCurveTutor, Behaviour>("AnimationCurveTutor").Property("anim", &AnimationCurveTutor::anim);
  env.Class<ChangeOrderInLayer, Behaviour>("ChangeOrderInLayer").Property("order", &ChangeOrderInLayer::order);
  env.Class<EnableCameraDepthInForward, Behaviour>("EnableCameraDepthInForward")
      .Method("Set", &EnableCameraDepthInForward::Set);
  env.Enum<SoftNormalsToVertexColor::Method>("SoftNormalsToVertexColor.Method")
      .Values(SoftNormalsToVertexColor::MethodNames());
  env.Class<SoftNormalsToVertexColor, Behaviour>("SoftNormalsToVertexColor")
      .Property("method", &SoftNormalsToVertexColor::method)
      .Property("generateOnAwake", &SoftNormalsToVertexColor::generateOnAwake)
      .Property("generateNow", &SoftNormalsToVertexColor::generateNow)
      .Method("TryGenerate", &SoftNormalsToVertexColor::TryGenerate);
  // Scripts name the material by its shader, which is what the utility's methods take.
  env.Class<ShaderPropertyInterface>("ShaderPropertyInterface")
      .Static("GetPropertyCount",
              [](const std::string& shader) {
                const std::any parameters[] = {shader};
                return ShaderPropertyInterface::Call<int>("GetPropertyCount", parameters);
              })
      .Static("GetPropertyType",
              [](const std::string& shader, int index) {
                const std::any parameters[] = {shader, index};
                return ShaderPropertyInterface::Call<int>("GetPropertyType", parameters);
              })
      .Static("GetPropertyName", [](const std::string& shader, int index) {
        const std::any parameters[] = {shader, index};
        return ShaderPropertyInterface::Call<std::string>("GetPropertyName", parameters);
      });
}

}  // namespace

void RegisterRenderingLua(LuaEnv& env) {
  ExportSceneBuffer(env);
  ExportAnimators(env);
  ExportMaterialHelpers(env);
}
