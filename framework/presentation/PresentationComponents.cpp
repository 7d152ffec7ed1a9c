/*
 * Registers three component types with the game's unit creater by type alone; no fields are bound
 * here, so each returned builder is dropped.
 */
#include "framework/presentation/PresentationComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/presentation/Buff.h"
#include "framework/presentation/GameUnitBase.h"
#include "framework/presentation/MonsterModelPos.h"

void RegisterPresentationComponents() {
  GameCommon::GameUnitCreater::RegisterGameType<MeshControllerBase>();
  GameCommon::GameUnitCreater::RegisterGameType<MonsterModelPos>();
  GameCommon::GameUnitCreater::RegisterGameType<buff>();
}
