// The scripts' starter of named-resource requests. It keeps no request: the creaters hold each one
// until they answer it, and the caller may keep the one it gets back. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/core/SingleInstance.h"
#include "framework/resources/CreaterBase.h"
#include "framework/resources/GameObjectResourceCreater.h"

class CreateHelper : public SingleInstance<CreateHelper> {
 public:
  static std::shared_ptr<GameCommon::GameObjectResourceCreater<>> LoadGameUnitResource(
      std::string resourceName, GameCommon::UnitBase* unit,
      GameCommon::GameObjectResourceCreater<>::CreateAction createAction, GameCommon::CreaterBase::Action action);
  static std::shared_ptr<GameCommon::CreaterBase> LoadCreateBase(std::string resourceName, engine::GameObject* root,
                                                                 GameCommon::CreaterBase::Action action);
};
