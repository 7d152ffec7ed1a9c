/*
 * Registers the rendering helper components with the game's unit creater and, where a type has
 * authored fields, ties each field name to a member pointer through the builder that the
 * registration returns. It also hooks the scene buffer's static reset to the player's shutdown,
 * because that state belongs to no object and would otherwise carry over into the next run. The
 * two flip-book types share one templated helper, since their field lists are the same.
 */
#include "framework/presentation/RenderingComponents.h"

#include "engine/core/Player.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/MaterialHelpers.h"
#include "framework/presentation/MirrorReflection.h"
#include "framework/presentation/SceneBuffer.h"
#include "framework/presentation/TransformAnimators.h"

namespace {

// Its address is what counts: it serves as the key of the shutdown hook, so the value is never
// read.
const char kStaticsKey = 0;

// T must have all eight members under exactly these names, or the instantiation doesn't compile. A
// field added here must therefore exist in both flip-book classes.
template <class T>
void RegisterFlipBook(engine::ComponentRegistry::Builder<T> builder) {
  // The strings are the names content uses, so they must keep their spelling even when a member is
  // renamed.
  builder.Field("uvAnimationTileX", &T::uvAnimationTileX)
      .Field("uvAnimationTileY", &T::uvAnimationTileY)
      .Field("framesPerSecond", &T::framesPerSecond)
      .Field("loop", &T::loop)
      .Field("play", &T::play)
      .Field("index", &T::index)
      .Field("offsettime", &T::offsettime)
      .Field("Hidewhenstopplaying", &T::Hidewhenstopplaying);
}

}  // namespace

void RegisterRenderingComponents() {
  // ResetStatics is a static function, so the hook needs no live SetRes when it runs. Without it
  // the texture would stay referenced past the shutdown.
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
  // `axis` passes a set of value names along with its member, as `method` of
  // SoftNormalsToVertexColor does below; the plain fields need just a name and a member.
  GameUnitCreater::RegisterGameType<RotationConstraint>()
      .Field("axis", &RotationConstraint::axis, RotationConstraint::ConstraintAxisNames())
      .Field("min", &RotationConstraint::min)
      .Field("max", &RotationConstraint::max);
  GameUnitCreater::RegisterGameType<SetTimeToShader>()
      .Field("ps_renderer", &SetTimeToShader::ps_renderer)
      .Field("ps", &SetTimeToShader::ps)
      .Field("ps_mat", &SetTimeToShader::ps_mat);
  GameUnitCreater::RegisterGameType<DragonBall>()
      .Field("water1", &DragonBall::water1)
      .Field("water2", &DragonBall::water2)
      .Field("water3", &DragonBall::water3);
  GameUnitCreater::RegisterGameType<UVmove_tile>()
      .Field("_Material", &UVmove_tile::_Material)
      .Field("m_SpeedU", &UVmove_tile::m_SpeedU)
      .Field("m_SpeedV", &UVmove_tile::m_SpeedV)
      .Field("Tile", &UVmove_tile::Tile);
  GameUnitCreater::RegisterGameType<test_uv>()
      .Field("xspeed", &test_uv::xspeed)
      .Field("yspeed", &test_uv::yspeed)
      .Field("v2", &test_uv::v2)
      .Field("material", &test_uv::material);
  // The builder goes straight from the registration into the helper, which chains the eight fields
  // onto it.
  RegisterFlipBook(GameUnitCreater::RegisterGameType<AnimationUV1>());
  RegisterFlipBook(GameUnitCreater::RegisterGameType<AnimationUV>());
  GameUnitCreater::RegisterGameType<AnimationCurveTutor>().Field("anim", &AnimationCurveTutor::anim);
  GameUnitCreater::RegisterGameType<ChangeOrderInLayer>().Field("order", &ChangeOrderInLayer::order);
  GameUnitCreater::RegisterGameType<EnableCameraDepthInForward>();
  GameUnitCreater::RegisterGameType<SoftNormalsToVertexColor>()
      .Field("method", &SoftNormalsToVertexColor::method, SoftNormalsToVertexColor::MethodNames())
      .Field("generateOnAwake", &SoftNormalsToVertexColor::generateOnAwake)
      .Field("generateNow", &SoftNormalsToVertexColor::generateNow);
  GameUnitCreater::RegisterGameType<DelayedDestroyController>().Field("destroyDelay",
                                                                      &DelayedDestroyController::destroyDelay);
}
