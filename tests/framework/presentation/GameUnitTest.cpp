// [GameUnitBase] [GameUnitBasePool] [buff] game units: meshes loaded by head and put under the unit,
// counted on the loader that served them, the mesh controllers of the generic units and how they are
// swapped, the pool of units, and the buff's look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/Buff.h"
#include "framework/presentation/GameUnitBase.h"
#include "framework/presentation/GameUnitBasePool.h"
#include "framework/presentation/MonsterModelPos.h"
#include "framework/resources/CreateHelper.h"
#include "framework/resources/DataCreaterManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceSystem.h"
#include "support/PlayerFixture.h"

namespace {

using GameCommon::GameUnitCreater;
using GameCommon::ResLoader::DataCreaterManager;
using GameCommon::ResLoader::ResourceSystem;

// What content would supply: a controller, an info record, and units of both generic kinds.
class TestController : public MeshControllerBase {
  ENGINE_COMPONENT(TestController)
};

class TestInfo : public GameUnitBaseInfo {
 public:
  // Left at its default by the tests, so reading 1 shows that the unit made a fresh record.
  int level = 1;
};

// Wraps either kind of generic unit to count its set-overs and to let the tests read m_setOver.
template <class Base>
class Recording : public Base {
 public:
  int setOvers = 0;
  bool setOver() const { return this->m_setOver; }
  // Swaps the controller for a new one while the unit's object is being destroyed, and tells how
  // often the mesh was set over by then.
  int* setOversAtDestroy = nullptr;

 protected:
  void MeshSetOver() override {
    Base::MeshSetOver();
    ++setOvers;
  }
  // The swap runs before the base clean-up, while the unit still has its own state but its object
  // can no longer take a new component. The count goes to an int outside the unit, which is gone
  // when the test reads it.
  void OnDestroy() override {
    if (setOversAtDestroy) {
      this->SetMeshController(nullptr);
      *setOversAtDestroy = setOvers;
    }
    Base::OnDestroy();
  }
};

class ControlledUnit : public Recording<GameUnitBase<TestController>> {
  ENGINE_COMPONENT(ControlledUnit)
};

// The second type argument gives the unit an info record and also changes loader counting: the
// table in DestroyingAUnitTakesBackTheCountItsKindTook expects 0 where a one-type unit counts 1.
class InfoUnit : public Recording<GameUnitBase<TestController, TestInfo>> {
  ENGINE_COMPONENT(InfoUnit)
};

class GameUnitTest : public test::PlayerFixture {
 protected:
  // The prefabs and the path list are written before ResourceSystem::Init, and the types are
  // registered before a prefab names one or a unit is created.
  void SetUp() override {
    PlayerFixture::SetUp();
    GameUnitCreater::RegisterGameType<TestController>();
    GameUnitCreater::RegisterGameType<ControlledUnit>();
    GameUnitCreater::RegisterGameType<InfoUnit>();
    dataFolder().Write("Resources/Units/Crystal.prefab", R"({"name": "Crystal", "children": [{"name": "Tip"}]})");
    dataFolder().Write("Resources/Units/Armed.prefab",
                       R"({"name": "Armed", "components": [{"type": "TestController"}]})");
    // Units are asked for by head, and this list turns the head into a path. The head gone leads
    // to a prefab that is not written, which gives the tests a load that fails.
    dataFolder().Write("Resources/ResourcePathList.xml",
                       "<root><e head=\"crystal\" value=\"Units/Crystal\" type=\"1\"/>"
                       "<e head=\"armed\" value=\"Units/Armed\" type=\"1\"/>"
                       "<e head=\"gone\" value=\"Units/Gone\" type=\"1\"/></root>");
    ASSERT_TRUE(ResourceSystem::Init(nullptr));
  }

  // Each finished load appends its result to m_told, in order of completion and without saying
  // which unit it was for, so tests with several units expect equal results.
  template <class T>
  T* Unit(const std::string& head) {
    T* unit = GameUnitCreater::CreateGameUnit<T>();
    unit->InitResource(head, [this](bool success, engine::GameObject* go) { m_told.push_back(success); });
    return unit;
  }

  // Takes the path, not the head: crystal is counted under Units/Crystal. A path without a creater
  // reads as 0, the same as a creater with no loaders.
  static int LoaderCount(const std::string& path = "Units/Crystal") {
    const auto creater = DataCreaterManager::Instance()->GetCreater(path);
    return creater ? creater->GetLoaderCount() : 0;
  }

  // A failed ASSERT here leaves just this helper, not the calling test. The pose is local, so a
  // mesh passes wherever its unit stands, such as the second unit at (3, 0, 0).
  static void ExpectMeshUnder(const GameCommon::UnitBase& unit, const char* name) {
    ASSERT_EQ(unit.transform()->childCount(), 1u);
    const engine::Transform* mesh = unit.transform()->GetChild(0);
    EXPECT_EQ(mesh->gameObject()->name(), std::string(name) + "(Clone)");
    EXPECT_EQ(mesh->localPosition(), engine::Vector3::zero);
    EXPECT_EQ(mesh->localRotation(), engine::Quaternion::identity);
  }

  void Frames(int count) { player().RunFrames(count, 0.02f); }

  std::vector<bool> m_told;
};

TEST_F(GameUnitTest, TwoUnitsOfOneHeadShareOneLoadAndEachCountsItsOwnMesh) {
  MonsterModelPos* first = Unit<MonsterModelPos>("crystal");
  MonsterModelPos* second = Unit<MonsterModelPos>("crystal");
  second->transform()->SetPosition(engine::Vector3(3, 0, 0));
  Frames(3);
  EXPECT_EQ(m_told, (std::vector<bool>{true, true}));
  ExpectMeshUnder(*first, "Crystal");
  ExpectMeshUnder(*second, "Crystal");
  EXPECT_EQ(DataCreaterManager::Instance()->CreaterCount(), 1u);
  EXPECT_EQ(LoaderCount(), 2);
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(LoaderCount(), 1);
  // Destroy takes effect with the frame, DestroyImmediate above within the call, so the count is
  // read here after one frame and there at once.
  engine::Object::Destroy(second->gameObject());
  Frames(1);
  EXPECT_EQ(LoaderCount(), 0);
}

TEST_F(GameUnitTest, DestroyingAUnitTakesBackTheCountItsKindTook) {
  struct Case {
    const char* name;
    GameCommon::UnitBase* (*make)();
    bool initResource;
    bool meshFirst;
    int countWithMesh;
    int countAfter;
  };
  const auto plain = []() -> GameCommon::UnitBase* { return GameUnitCreater::CreateGameUnit<MonsterModelPos>(); };
  const auto controlled = []() -> GameCommon::UnitBase* { return GameUnitCreater::CreateGameUnit<ControlledUnit>(); };
  const auto informed = []() -> GameCommon::UnitBase* { return GameUnitCreater::CreateGameUnit<InfoUnit>(); };
  // Both numbers are changes from the count before the case. A plain or one-type unit adds 1 when
  // its mesh arrives and takes 1 off when destroyed, so one destroyed before its mesh came ends at
  // -1; a unit that did not ask for a mesh takes nothing off, and a two-type unit leaves the count
  // alone.
  const Case cases[] = {
      {"plain, with its mesh", plain, true, true, 1, 0},
      {"plain, before its mesh came", plain, true, false, 0, -1},
      {"plain, never loading", plain, false, false, 0, 0},
      {"one type, with its mesh", controlled, true, true, 1, 0},
      {"one type, before its mesh came", controlled, true, false, 0, -1},
      {"two types, with its mesh", informed, true, true, 0, 0},
      {"two types, before its mesh came", informed, true, false, 0, 0},
  };
  // A plain request keeps the creater there to read the count from.
  CreateHelper::LoadCreateBase("crystal", engine::GameObject::Create("Keeper"), nullptr);
  Frames(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, since some leave the count one lower than they found it.
    const int before = LoaderCount();
    GameCommon::UnitBase* unit = c.make();
    if (c.initResource) unit->InitResource("crystal", nullptr);
    // One frame is enough because the keeper's request has already loaded the prefab.
    if (c.meshFirst) Frames(1);
    EXPECT_EQ(LoaderCount() - before, c.countWithMesh);
    engine::Object::DestroyImmediate(unit->gameObject());
    // Gives a load that was pending at the destruction time to finish, so that a late arrival
    // would show in the count.
    Frames(2);
    EXPECT_EQ(LoaderCount() - before, c.countAfter);
  }
}

TEST_F(GameUnitTest, AGenericUnitTakesTheMeshsControllerOrOneAddedToTheMesh) {
  ControlledUnit* bare = Unit<ControlledUnit>("crystal");
  ControlledUnit* armed = Unit<ControlledUnit>("armed");
  InfoUnit* informed = Unit<InfoUnit>("crystal");
  // Checked before a frame has run: the record exists without waiting for the mesh.
  ASSERT_NE(informed->Info(), nullptr);
  EXPECT_EQ(informed->Info()->level, 1);
  Frames(3);
  EXPECT_EQ(m_told, (std::vector<bool>{true, true, true}));
  for (const auto* unit :
       {static_cast<const GameCommon::UnitBase*>(bare), static_cast<const GameCommon::UnitBase*>(armed),
        static_cast<const GameCommon::UnitBase*>(informed)}) {
    ASSERT_EQ(unit->transform()->childCount(), 1u);
    // Exactly one for each: crystal has none of its own and gets one added, armed brings one from
    // its prefab and must not get a second.
    EXPECT_EQ(unit->transform()->GetChild(0)->gameObject()->GetComponents<TestController>().size(), 1u);
  }
  EXPECT_EQ(bare->m_meshController.Get(), bare->transform()->GetChild(0)->gameObject()->GetComponent<TestController>());
  EXPECT_EQ(armed->m_meshController.Get(),
            armed->transform()->GetChild(0)->gameObject()->GetComponent<TestController>());
  EXPECT_EQ(informed->m_meshController.Get(),
            informed->transform()->GetChild(0)->gameObject()->GetComponent<TestController>());
  EXPECT_TRUE(bare->setOver());
  EXPECT_TRUE(informed->setOver());
}

TEST_F(GameUnitTest, AMeshThatFailsLeavesTheUnitWithoutMeshOrController) {
  ControlledUnit* unit = Unit<ControlledUnit>("gone");
  Frames(4);
  EXPECT_EQ(m_told, std::vector<bool>{false});
  EXPECT_EQ(unit->transform()->childCount(), 0u);
  EXPECT_FALSE(unit->m_meshController);
  EXPECT_FALSE(unit->setOver());
}

TEST_F(GameUnitTest, SwappingTheMeshControllerDestroysWhatTheOldOneLivesOnButNeverTheUnit) {
  ControlledUnit* unit = GameUnitCreater::CreateGameUnit<ControlledUnit>();
  // Each controller gets its own child object under the unit, in the place of a mesh, so that
  // destroying that object can be told from destroying the component.
  const auto controllerOn = [unit](const char* name) {
    return engine::GameObject::Create(name, unit->transform())->AddComponent<TestController>();
  };
  TestController* first = controllerOn("First");
  const engine::Ref<engine::GameObject> firstObject(first->gameObject());
  unit->SetMeshController(first);
  EXPECT_EQ(unit->setOvers, 1);

  // The controller already set: nothing is destroyed, and the mesh is set over again.
  unit->SetMeshController(first);
  // Lets a deferred destruction take effect, so the check after it would notice one.
  Frames(1);
  EXPECT_TRUE(firstObject);
  EXPECT_EQ(unit->setOvers, 2);

  // Another one: the first one's whole object goes before the second is stored.
  TestController* second = controllerOn("Second");
  unit->SetMeshController(second);
  EXPECT_EQ(unit->m_meshController.Get(), second);
  Frames(1);
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(unit->setOvers, 3);

  // Nothing: a new controller on the unit's own object, not on a mesh.
  const engine::Ref<engine::GameObject> secondObject(second->gameObject());
  unit->SetMeshController(nullptr);
  Frames(1);
  EXPECT_FALSE(secondObject);
  TestController* own = unit->gameObject()->GetComponent<TestController>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(unit->m_meshController.Get(), own);

  // The controller on the unit's own object goes alone: the unit stays.
  TestController* third = controllerOn("Third");
  // The old controller now lives on the unit's own object, so destroying its whole object, as in
  // the earlier swaps, would take the unit along.
  unit->SetMeshController(third);
  Frames(1);
  ASSERT_TRUE(engine::Ref<ControlledUnit>(unit));
  EXPECT_EQ(unit->gameObject()->GetComponent<TestController>(), nullptr);
  EXPECT_EQ(unit->m_meshController.Get(), third);

  // A controller beside the old one on one object: only the old component goes.
  TestController* fourth = third->gameObject()->AddComponent<TestController>();
  const engine::Ref<engine::GameObject> thirdObject(third->gameObject());
  unit->SetMeshController(fourth);
  Frames(1);
  EXPECT_TRUE(thirdObject);
  EXPECT_EQ(thirdObject->GetComponents<TestController>(), std::vector<TestController*>{fourth});
  // Six calls, six set-overs: first twice, second, null, third and fourth.
  EXPECT_EQ(unit->setOvers, 6);
}

TEST_F(GameUnitTest, AControllerThatCannotBeAddedIsLoggedAndTheMeshIsNotSetOver) {
  ControlledUnit* unit = GameUnitCreater::CreateGameUnit<ControlledUnit>();
  // Starts at -1 so that the 0 expected below proves OnDestroy ran and stored its count.
  int setOvers = -1;
  unit->setOversAtDestroy = &setOvers;
  engine::Object::DestroyImmediate(unit->gameObject());
  EXPECT_EQ(setOvers, 0);
  EXPECT_EQ(log().Count(engine::LogType::Info,
                        "ResourseLog log :   error mesh controller is null  in set ,T is TestController"),
            1u);
}

TEST_F(GameUnitTest, APoolNamesItsObjectAndItsUnitsAndParksFreedUnitsUnderIt) {
  GameUnitBasePool<MonsterModelPos> named("boss");
  ASSERT_TRUE(named.m_poolObject);
  // The class name comes first, then the name given to the pool; the units get the given name
  // alone as their resource name.
  EXPECT_EQ(named.m_poolObject->name(), "MonsterModelPosboss");
  const engine::Ref<MonsterModelPos> unit = named.Spawn();
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetResourceName(), "boss");
  EXPECT_EQ(unit->transform()->parent(), nullptr);
  EXPECT_TRUE(unit->gameObject()->activeSelf());

  named.Free(unit);
  EXPECT_FALSE(unit->gameObject()->activeSelf());
  EXPECT_EQ(unit->transform()->parent(), named.m_poolObject->transform());
  // Shown again, it stays under the pool object until its user moves it.
  EXPECT_EQ(named.Spawn(), unit);
  EXPECT_TRUE(unit->gameObject()->activeSelf());
  EXPECT_EQ(unit->transform()->parent(), named.m_poolObject->transform());

  GameUnitBasePool<MonsterModelPos> unnamed;
  EXPECT_EQ(unnamed.m_poolObject->name(), "New Game Object");
  EXPECT_EQ(unnamed.Spawn()->GetResourceName(), "");
}

TEST_F(GameUnitTest, ABuffShowsItsTemplateThroughTheObjectCacheAndThenRests) {
  // The template is a loose file under Resources, so the global loader has to be the Resources one
  // before the buffs' first frame.
  LoadManager::Instance().SetGlobalLoaderType(LoaderType::Resources);
  dataFolder().Write("Resources/fx/ring.prefab", R"({"name": "Ring"})");
  buff* shown = GameUnitCreater::CreateGameUnit<buff>();
  shown->SetResourceName("fx/ring");
  buff* missing = GameUnitCreater::CreateGameUnit<buff>();
  missing->SetResourceName("fx/none");
  Frames(1);
  ASSERT_EQ(shown->transform()->childCount(), 1u);
  EXPECT_EQ(shown->transform()->GetChild(0)->gameObject()->name(), "Ring");
  EXPECT_FALSE(shown->enabled());
  EXPECT_EQ(missing->transform()->childCount(), 0u);
  // The enabled flag tells the two outcomes apart: a buff switches itself off once its template is
  // shown and stays on when none came.
  EXPECT_TRUE(missing->enabled());
}

}  // namespace
