/*
 * Enters HttpWorker into GameUnitCreater's type registry through one RegisterGameType call.
 */
#include "framework/net/NetComponents.h"

#include "framework/core/UnitBase.h"
#include "framework/net/HttpWorker.h"

void RegisterNetComponents() { GameCommon::GameUnitCreater::RegisterGameType<HttpWorker>(); }
