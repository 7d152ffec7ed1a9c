#include "framework/presentation/PresentationComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/presentation/Buff.h"
#include "framework/presentation/CharacterViews.h"
#include "framework/presentation/GameUnitBase.h"
#include "framework/presentation/LightingControl.h"
#include "framework/presentation/MonsterModelPos.h"
#include "framework/presentation/SceneColorInstance.h"

void RegisterPresentationComponents() {
  GameCommon::GameUnitCreater::RegisterGameType<MeshControllerBase>();
  GameCommon::GameUnitCreater::RegisterGameType<MonsterModelPos>();
  GameCommon::GameUnitCreater::RegisterGameType<buff>();
  RegisterCharacterComponents();
  GameCommon::GameUnitCreater::RegisterGameType<SceneColorInstance>()
      .Field("m_baseColor", &SceneColorInstance::m_baseColor)
      .Field("m_MainCharacterColor", &SceneColorInstance::m_MainCharacterColor);
  RegisterLightingComponents();
}
