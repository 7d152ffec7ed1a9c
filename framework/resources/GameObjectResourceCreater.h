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
 protected:
  // Only the request classes can name it: their constructors are public for make_shared alone.
  struct Key {
    explicit Key() = default;
  };

 public:
  using CreateAction = std::function<void()>;

  UnitResourceCreater(Key, std::string resourceName, engine::GameObject* root, CreateAction createAction)
      : CreaterBase(std::move(resourceName), root), m_createAction(std::move(createAction)) {}

  // Makes the instance from the data the success answer brought (or keeps the instance there is), puts
  // it under the unit's object at a zero local pose and tells the action; without an instance logs
  // " create mesh error " and tells the action false.
  void Create();

 protected:
  // The request of class Self for `unit`, started. As CreaterBase::New.
  template <class Self>
  static std::shared_ptr<Self> NewOf(std::string resourceName, UnitBase* unit, CreateAction createAction,
                                     Action action) {
    auto request = std::make_shared<Self>(Key{}, std::move(resourceName), unit ? unit->gameObject() : nullptr,
                                          std::move(createAction));
    request->Start(std::move(action));
    return request;
  }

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

 private:
  // A success answer is taken while the request is in use and its unit's object is there.
  bool TakesAnswer();
};

}  // namespace detail

template <class... T>
class GameObjectResourceCreater;

namespace detail {

// What every request class of the family has: its maker.
template <class Self>
class UnitRequest : public UnitResourceCreater {
 public:
  using UnitResourceCreater::UnitResourceCreater;
  // The root is the unit's object. As CreaterBase::New.
  static std::shared_ptr<Self> New(std::string resourceName, UnitBase* unit, CreateAction createAction, Action action) {
    return NewOf<Self>(std::move(resourceName), unit, std::move(createAction), std::move(action));
  }
};

}  // namespace detail

template <>
class GameObjectResourceCreater<> : public detail::UnitRequest<GameObjectResourceCreater<>> {
 public:
  using UnitRequest::UnitRequest;
};

template <class T>
class GameObjectResourceCreater<T> : public detail::UnitRequest<GameObjectResourceCreater<T>> {
 public:
  using detail::UnitRequest<GameObjectResourceCreater<T>>::UnitRequest;

 protected:
  void MeshPlaced(engine::GameObject& mesh) override { this->template GiveController<IMeshControllerUnit<T>, T>(mesh); }
};

template <class T1, class T2>
class GameObjectResourceCreater<T1, T2> : public detail::UnitRequest<GameObjectResourceCreater<T1, T2>> {
 public:
  using detail::UnitRequest<GameObjectResourceCreater<T1, T2>>::UnitRequest;

 protected:
  void MeshPlaced(engine::GameObject& mesh) override {
    this->template GiveController<IMeshControllerUnit<T1, T2>, T1>(mesh);
  }
  // Its units do not count down either.
  bool CountsInstances() const override { return false; }
};

}  // namespace GameCommon
