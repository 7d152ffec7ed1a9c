/*
 * Registers QSDKListener, the one component type this function adds.
 */
#include "framework/platform/PlatformComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/platform/QSDKListener.h"

void RegisterPlatformComponents() { GameCommon::GameUnitCreater::RegisterGameType<QSDKListener>(); }
