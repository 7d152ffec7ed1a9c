#include "framework/presentation/RenderingComponents.h"

#include "engine/core/Player.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/MirrorReflection.h"
#include "framework/presentation/SceneBuffer.h"
#include "framework/presentation/TransformAnimators.h"

namespace {

const char kStaticsKey = 0;

}  // namespace

void RegisterRenderingComponents() {
  engine::Player::AddShutdownHook(&kStaticsKey, &SetRes::ResetStatics);
  using GameCommon::GameUnitCreater;
  GameUnitCreater::RegisterGameType<MirrorReflection>()
      .Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
      .Field("m_TextureSize", &MirrorReflection::m_TextureSize)
      .Field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
      .Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
  GameUnitCreater::RegisterGameType<SetRes>();
  GameUnitCreater::RegisterGameType<SetChild>();
  GameUnitCreater::RegisterGameType<SetSceneBuffer>();
  GameUnitCreater::RegisterGameType<GetRes>().Field("resSet", &GetRes::resSet);
  GameUnitCreater::RegisterGameType<RandomRotation>()
      .Field("rotSpeed", &RandomRotation::rotSpeed)
      .Field("driftSpeed", &RandomRotation::driftSpeed)
      .Field("randomSpinSpeed", &RandomRotation::randomSpinSpeed)
      .Field("randomDir", &RandomRotation::randomDir);
  GameUnitCreater::RegisterGameType<rote>();
  GameUnitCreater::RegisterGameType<AutoRotary>().Field("vector", &AutoRotary::vector);
  GameUnitCreater::RegisterGameType<Rotator>()
      .Field("Rate", &Rotator::Rate)
      .Field("rotateVertically", &Rotator::rotateVertically)
      .Field("rotateinEditor", &Rotator::rotateinEditor);
  GameUnitCreater::RegisterGameType<RotationConstraint>()
      .Field("axis", &RotationConstraint::axis, RotationConstraint::ConstraintAxisNames())
      .Field("min", &RotationConstraint::min)
      .Field("max", &RotationConstraint::max);
  GameUnitCreater::RegisterGameType<DelayedDestroyController>().Field("destroyDelay",
                                                                      &DelayedDestroyController::destroyDelay);
}
