#include "framework/presentation/rendering_lua.h"

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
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

}  // namespace

void RegisterRenderingLua(LuaEnv& env) {
  ExportSceneBuffer(env);
  ExportAnimators(env);
}
