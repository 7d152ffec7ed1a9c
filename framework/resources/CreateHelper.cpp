/*
 * Passes the scripts' requests on to the New function of the matching request class, moving the
 * name and callbacks along, and returns the request it gets.
 */
#include "framework/resources/CreateHelper.h"

#include <utility>

std::shared_ptr<GameCommon::GameObjectResourceCreater<>> CreateHelper::LoadGameUnitResource(
    std::string resourceName, GameCommon::UnitBase* unit,
    GameCommon::GameObjectResourceCreater<>::CreateAction createAction, GameCommon::CreaterBase::Action action) {
  return GameCommon::GameObjectResourceCreater<>::New(std::move(resourceName), unit, std::move(createAction),
                                                      std::move(action));
}

// The result is not null even for a name missing from the path table; such a request has no
// creater and never calls its action.
std::shared_ptr<GameCommon::CreaterBase> CreateHelper::LoadCreateBase(std::string resourceName,
                                                                      engine::GameObject* root,
                                                                      GameCommon::CreaterBase::Action action) {
  return GameCommon::CreaterBase::New(std::move(resourceName), root, std::move(action));
}
