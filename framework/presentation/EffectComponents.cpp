/*
 * Registers the effect component types with GameUnitCreater in one call, along with the authored
 * fields that two of them have. A new effect type that is to be created this way needs its own
 * line here.
 */
#include "framework/presentation/EffectComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/presentation/AutoScaleForParticle.h"
#include "framework/presentation/DirEffect.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/EffectQualiay.h"
#include "framework/presentation/ParticleSystemBase.h"
#include "framework/presentation/TargetEffect.h"

void RegisterEffectComponents() {
  using GameCommon::GameUnitCreater;
  // EffectBase is left out because its constructor is protected; the four groups derived from it
  // are registered instead.
  GameUnitCreater::RegisterGameType<ParticleSystemBase>();
  GameUnitCreater::RegisterGameType<EffectGroup0>();
  GameUnitCreater::RegisterGameType<EffectGroup1>();
  GameUnitCreater::RegisterGameType<EffectGroup2>();
  GameUnitCreater::RegisterGameType<EffectGroup3>();
  GameUnitCreater::RegisterGameType<DirEffect>();
  GameUnitCreater::RegisterGameType<PosEffect>();
  GameUnitCreater::RegisterGameType<TargetEffect>();
  GameUnitCreater::RegisterGameType<EffectQualiay>().Field("m_HighQualityList", &EffectQualiay::m_HighQualityList);
  GameUnitCreater::RegisterGameType<AutoScaleForParticle>().Field("width", &AutoScaleForParticle::width);
}
