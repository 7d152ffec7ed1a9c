// The plain game unit the scripts use for monster models. Main thread only.
#pragma once

#include "framework/presentation/GameUnitBase.h"

class MonsterModelPos final : public GameUnitBase<> {
  ENGINE_COMPONENT(MonsterModelPos)
};
