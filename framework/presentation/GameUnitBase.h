// Game units: behaviours on scene objects of their own that stand for one visible thing in the world
// (an effect, a monster model, a buff), whose mesh is loaded by its head in the resource path table
// and put under the unit's object. The plain unit counts its mesh on the loader that served it; the
// generic units also hold the mesh's controller, and the one with an info record counts nothing.
// Main thread only.
//
//   GameUnitBase<>          a plain unit
//   GameUnitBase<T>         with a mesh controller of type T (a MeshControllerBase)
//   GameUnitBase<T1, T2>    with a mesh controller T1 and an info record T2 (a GameUnitBaseInfo)
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/UnitBase.h"
#include "framework/resources/GameObjectResourceCreater.h"

// The base of the mesh controllers that content and scripts supply.
class MeshControllerBase : public engine::Behaviour {
  ENGINE_COMPONENT(MeshControllerBase)
};

// The base of the units' info records.
class GameUnitBaseInfo {
 public:
  virtual ~GameUnitBaseInfo() = default;
};

template <class... T>
class GameUnitBase;

namespace GameUnitSupport {

// Swaps a unit's mesh controller for `value`, or for a new T on the unit's own object when `value` is
// null; answers whether a controller is now in place. The controller replaced goes with its whole
// object, unless that object is the unit's own (or above it) or carries `value`: then only the
// component goes. The controller already in place is kept as it is.
template <class T>
bool SwapMeshController(engine::Ref<T>& current, T* value, engine::GameObject& unitObject);

// `object` is `other` or one of its ancestors.
bool Encloses(const engine::GameObject& object, const engine::GameObject& other);

// Starts the load of `unit`'s mesh by `name` with a new request of class Creater, whose create step
// runs `create` on the unit while it lives; the unit's request before it is not used any more.
template <class Creater, class Unit>
void LoadMesh(std::shared_ptr<Creater>& request, Unit& unit, void (Unit::*create)(), std::string name,
              GameCommon::UnitBase::InitAction action) {
  if (request) request->NoUsed();
  const engine::Ref<Unit> self(&unit);
  request = Creater::New(
      std::move(name), &unit,
      [self, create] {
        if (Unit* alive = self.Get()) (alive->*create)();
      },
      std::move(action));
}

}  // namespace GameUnitSupport

template <>
class GameUnitBase<> : public GameCommon::UnitBase {
 public:
  // Starts loading the mesh named `name`; `action` is told the outcome. A request made before it is
  // not used any more.
  void InitResource(std::string name, InitAction action) override;

  engine::Ref<engine::Transform> m_transform;

 protected:
  GameUnitBase() = default;

  void Awake() override;
  // Marks the mesh as in place; derived units add to it.
  virtual void MeshSetOver();
  void OnDestroy() override;

  bool m_setOver = false;

 private:
  void Create();

  std::shared_ptr<GameCommon::GameObjectResourceCreater<>> m_creater;
};

template <class T>
class GameUnitBase<T> : public GameCommon::UnitBase, public GameCommon::IMeshControllerUnit<T> {
  static_assert(std::is_base_of_v<MeshControllerBase, T>, "a unit's mesh controller is a MeshControllerBase");

 public:
  void InitResource(std::string name, InitAction action) override {
    GameUnitSupport::LoadMesh(m_creater, *this, &GameUnitBase::Create, std::move(name), std::move(action));
  }

  // The MeshController property.
  void SetMeshController(T* controller) override {
    if (GameUnitSupport::SwapMeshController(m_meshController, controller, *gameObject())) MeshSetOver();
  }

  engine::Ref<engine::Transform> m_transform;
  engine::Ref<T> m_meshController;

 protected:
  GameUnitBase() = default;

  void Awake() override { m_transform = transform(); }
  virtual void MeshSetOver() { m_setOver = true; }
  void OnDestroy() override {
    if (m_creater) m_creater->RemoveLoaderCount();
    m_transform = nullptr;
  }

  bool m_setOver = false;

 private:
  void Create() {
    if (m_creater) m_creater->Create();
  }

  std::shared_ptr<GameCommon::GameObjectResourceCreater<T>> m_creater;
};

template <class T1, class T2>
class GameUnitBase<T1, T2> : public GameCommon::UnitBase, public GameCommon::IMeshControllerUnit<T1, T2> {
  static_assert(std::is_base_of_v<MeshControllerBase, T1>, "a unit's mesh controller is a MeshControllerBase");
  static_assert(std::is_base_of_v<GameUnitBaseInfo, T2>, "a unit's info record is a GameUnitBaseInfo");

 public:
  void InitResource(std::string name, InitAction action) override {
    GameUnitSupport::LoadMesh(m_creater, *this, &GameUnitBase::Create, std::move(name), std::move(action));
  }

  void SetMeshController(T1* controller) override {
    if (GameUnitSupport::SwapMeshController(m_meshController, controller, *gameObject())) MeshSetOver();
  }
  T2* Info() const { return m_info.get(); }

  std::unique_ptr<T2> m_info;
  engine::Ref<engine::Transform> m_transform;
  engine::Ref<T1> m_meshController;

 protected:
  GameUnitBase() = default;

  void Awake() override {
    m_info = std::make_unique<T2>();
    m_transform = transform();
  }
  virtual void MeshSetOver() { m_setOver = true; }
  // Its requests never count an instance, so nothing is taken back.
  void OnDestroy() override {}

  bool m_setOver = false;

 private:
  void Create() {
    if (m_creater) m_creater->Create();
  }

  std::shared_ptr<GameCommon::GameObjectResourceCreater<T1, T2>> m_creater;
};

template <class T>
bool GameUnitSupport::SwapMeshController(engine::Ref<T>& current, T* value, engine::GameObject& unitObject) {
  if (value && current.Get() == value) return true;
  if (T* old = current.Get()) {
    engine::GameObject* oldObject = old->gameObject();
    const bool sparesObject = GameUnitSupport::Encloses(*oldObject, unitObject) ||
                              (value && GameUnitSupport::Encloses(*oldObject, *value->gameObject()));
    if (sparesObject)
      engine::Object::Destroy(old);
    else
      engine::Object::Destroy(oldObject);
    current = nullptr;
  }
  if (value) {
    current = value;
    return true;
  }
  T* added = unitObject.AddComponent<T>();
  if (!added) {
    using GameCommon::DebugTools::DebugHelper;
    if (DebugHelper::m_debug)
      DebugHelper::Log(GameCommon::DebugTools::DebugTypeEnum::ResourseLog,
                       "error mesh controller is null  in set ,T is " + std::string(T::TypeName));
    return false;
  }
  current = added;
  return true;
}
