// The named-resource requests of game units: the unit decides when the loaded data becomes an instance
// (its create step calls Create), the generic forms give the unit the instance's mesh controller, and
// the plain and one-type forms count the instance on the loader that served it, so that loaders in use
// are not dropped. The unit side lives in the presentation; it is reached through IMeshControllerUnit,
// which the units implement. Main thread only.
//
//   GameObjectResourceCreater<>         any unit; counts its instances
//   GameObjectResourceCreater<T>        a unit with a mesh controller of type T; counts its instances
//   GameObjectResourceCreater<T1, T2>   a unit with a controller T1 and an info record T2; counts none
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "framework/core/UnitBase.h"
#include "framework/resources/CreaterBase.h"

namespace GameCommon {

// What a generic request needs of its unit: a place for the mesh controller. T is the controller
// class; a unit with an info record also names the record's class, so that a request finds only a
// unit of its own kind.
template <class... T>
class IMeshControllerUnit {
 public:
  virtual ~IMeshControllerUnit() = default;
  virtual void SetMeshController(typename std::tuple_element<0, std::tuple<T...>>::type* controller) = 0;
};

namespace detail {

class UnitResourceCreater : public CreaterBase {
 public:
  using CreateAction = std::function<void()>;

  // Makes the instance from the data the success answer brought (or keeps the instance there is), puts
  // it under the unit's object at a zero local pose and tells the action; without an instance logs
  // " create mesh error " and tells the action false.
  void Create();

 protected:
  UnitResourceCreater(std::string resourceName, engine::GameObject* root, CreateAction createAction)
      : CreaterBase(std::move(resourceName), root), m_createAction(std::move(createAction)) {}

  void ResourceLoadSuccess(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                           const std::any& userObject) override;
  void WWWLoadSuccess(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject) override;

  // The generic forms' step between placing the instance and telling the action.
  virtual void MeshPlaced(engine::GameObject& mesh) {}
  virtual bool CountsInstances() const { return true; }

  // Finds the unit's controller place on the root, and the controller on the instance (added when it
  // has none), and joins them.
  template <class Unit, class Controller>
  void GiveController(engine::GameObject& mesh) {
    Unit* unit = m_root ? m_root->GetComponent<Unit>() : nullptr;
    Controller* controller = mesh.GetComponent<Controller>();
    if (!controller) controller = mesh.AddComponent<Controller>();
    if (unit) unit->SetMeshController(controller);
  }

  CreateAction m_createAction;
  std::shared_ptr<ResLoader::ResourceCreater> m_creater;
  std::shared_ptr<ResLoader::WWWCreater> m_wwwCreater;
};

}  // namespace detail

template <class... T>
class GameObjectResourceCreater;

template <>
class GameObjectResourceCreater<> : public detail::UnitResourceCreater {
 public:
  // The root is the unit's object. As CreaterBase::New.
  static std::shared_ptr<GameObjectResourceCreater> New(std::string resourceName, UnitBase* unit,
                                                        CreateAction createAction, Action action);

 protected:
  using UnitResourceCreater::UnitResourceCreater;
};

template <class T>
class GameObjectResourceCreater<T> : public detail::UnitResourceCreater {
 public:
  static std::shared_ptr<GameObjectResourceCreater> New(std::string resourceName, UnitBase* unit,
                                                        CreateAction createAction, Action action) {
    std::shared_ptr<GameObjectResourceCreater> request(new GameObjectResourceCreater(
        std::move(resourceName), unit ? unit->gameObject() : nullptr, std::move(createAction)));
    request->Start(std::move(action));
    return request;
  }

 protected:
  using UnitResourceCreater::UnitResourceCreater;
  void MeshPlaced(engine::GameObject& mesh) override { GiveController<IMeshControllerUnit<T>, T>(mesh); }
};

template <class T1, class T2>
class GameObjectResourceCreater<T1, T2> : public detail::UnitResourceCreater {
 public:
  static std::shared_ptr<GameObjectResourceCreater> New(std::string resourceName, UnitBase* unit,
                                                        CreateAction createAction, Action action) {
    std::shared_ptr<GameObjectResourceCreater> request(new GameObjectResourceCreater(
        std::move(resourceName), unit ? unit->gameObject() : nullptr, std::move(createAction)));
    request->Start(std::move(action));
    return request;
  }

 protected:
  using UnitResourceCreater::UnitResourceCreater;
  void MeshPlaced(engine::GameObject& mesh) override { GiveController<IMeshControllerUnit<T1, T2>, T1>(mesh); }
  // Its units do not count down either.
  bool CountsInstances() const override { return false; }
};

}  // namespace GameCommon
