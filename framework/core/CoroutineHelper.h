// The persistent host of the frame-stepped routines (downloads, bundle loads, scene loads, HTTP
// requests) that must outlive the scene that started them. Exported to the scripts. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "framework/core/BehaviourSingleInstance.h"

class CoroutineHelper : public BehaviourSingleInstanceDontDestroy<CoroutineHelper> {
  ENGINE_COMPONENT(CoroutineHelper)
};
