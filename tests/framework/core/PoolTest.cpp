/*
 * Checks the unit pools, the pool base classes and the creation of units by type name. PoolManager
 * keeps a pool per component type and name: Free deactivates a unit and parks it below a set
 * object under the manager's root, and a later Spawn takes it from there. The base classes are
 * driven through scripted pools that count their Create, Show and Hide calls. The creater tests
 * register a type first and then ask for it by name.
 */
#include "framework/core/Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "engine/builtin/EngineContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/core/Delay.h"
#include "framework/core/EnginePool.h"
#include "framework/core/LayerDefault.h"
#include "framework/core/UnitBase.h"
#include "framework/entry/WinMain.h"
#include "support/PlayerFixture.h"

namespace {

using Common::Pool::Engine::PoolManager;

// Counts its constructions, so a test can tell a reused unit from a new one even when a pointer
// comparison would not settle it.
class CountedUnit : public GameCommon::UnitBase {
  ENGINE_COMPONENT(CountedUnit)

 public:
  CountedUnit() { ++made; }
  void InitResource(std::string name, InitAction action) override {}

  // Static, so the count carries over from one test to the next unless the fixture resets it.
  static inline int made = 0;
};

// Differs from CountedUnit in type alone, which is what the test of the pool key needs.
class OtherUnit : public GameCommon::UnitBase {
  ENGINE_COMPONENT(OtherUnit)

 public:
  void InitResource(std::string name, InitAction action) override {}
};

class EnginePoolTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    CountedUnit::made = 0;
  }

  static PoolManager& Pools() { return PoolManager::Instance(); }
};

TEST_F(EnginePoolTest, SpawnFreeSpawnHandsBackTheSameUnitAndMakesNoOther) {
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetResourceName(), "Fx");
  EXPECT_EQ(unit->gameObject()->name(), "Fx");

  Pools().Free("Fx", unit);
  EXPECT_FALSE(unit->gameObject()->activeSelf());
  // Parking moves the unit in the hierarchy: unit, then its set, then the manager's root. The next
  // Spawn must find it there, switch it on again and construct nothing, which keeps the count at
  // 1.
  engine::Transform* set = unit->transform()->parent();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->gameObject()->name(), "Set [Fx]");
  EXPECT_EQ(set->parent(), Pools().root());

  EXPECT_EQ(Pools().Spawn<CountedUnit>("Fx"), unit);
  EXPECT_TRUE(unit->gameObject()->activeSelf());
  EXPECT_EQ(CountedUnit::made, 1);
}

// The root and the sets die with the Player; the next one's manager parks units under a root of its own.
TEST_F(EnginePoolTest, TheNextPlayerHasAManagerWithARootOfItsOwn) {
  // A unit is parked before the restart, so a manager that kept its old pool or root would be
  // caught handing out objects that died with the first Player.
  Pools().Free("Fx", Pools().Spawn<CountedUnit>("Fx"));
  RestartPlayer();
  ASSERT_NE(Pools().root(), nullptr);
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  ASSERT_NE(unit, nullptr);
  Pools().Free("Fx", unit);
  ASSERT_NE(unit->transform()->parent(), nullptr);
  EXPECT_EQ(unit->transform()->parent()->parent(), Pools().root());
}

// The name is matched with its case, and the type is part of the key. OtherUnit therefore has no
// pool under "Fx" although CountedUnit has one, and spawning it must not return the parked
// CountedUnit.
TEST_F(EnginePoolTest, PoolsAreKeyedByExactNameAndComponentType) {
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  Pools().Free("Fx", unit);

  EXPECT_NE(Pools().GetPool(std::type_index(typeid(CountedUnit)), "Fx"), nullptr);
  EXPECT_EQ(Pools().GetPool(std::type_index(typeid(CountedUnit)), "fx"), nullptr);
  EXPECT_EQ(Pools().GetPool(std::type_index(typeid(OtherUnit)), "Fx"), nullptr);

  OtherUnit* other = Pools().Spawn<OtherUnit>("Fx");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(static_cast<GameCommon::UnitBase*>(other), static_cast<GameCommon::UnitBase*>(unit));
  EXPECT_NE(Pools().Spawn<CountedUnit>("Fx2"), unit);
  EXPECT_EQ(Pools().Spawn<CountedUnit>("Fx"), unit);
}

TEST_F(EnginePoolTest, FreeingTwiceParksTheUnitOnce) {
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  Pools().Free("Fx", unit);
  // If the second Free parked the unit again, two later Spawns would hand the same object to two
  // owners. It is ignored, so the first Spawn returns the unit and the second has to construct
  // another, making two.
  Pools().Free("Fx", unit);

  EXPECT_EQ(Pools().Spawn<CountedUnit>("Fx"), unit);
  CountedUnit* second = Pools().Spawn<CountedUnit>("Fx");
  EXPECT_NE(second, unit);
  EXPECT_EQ(CountedUnit::made, 2);
}

TEST_F(EnginePoolTest, FreeingNothingOrADestroyedUnitDoesNothing) {
  Pools().Free<CountedUnit>("Fx", nullptr);
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  engine::Ref<CountedUnit> ref(unit);
  engine::Object::DestroyImmediate(unit->gameObject());
  // The Ref no longer yields the destroyed unit, so Free has nothing to park and the next Spawn
  // constructs the second unit.
  Pools().Free("Fx", ref.Get());

  EXPECT_NE(Pools().Spawn<CountedUnit>("Fx"), nullptr);
  EXPECT_EQ(CountedUnit::made, 2);
}

TEST_F(EnginePoolTest, AUnitDestroyedWhileParkedIsDroppedNotHandedOut) {
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  Pools().Free("Fx", unit);
  // The pool still has an entry for the unit, so Spawn must check that an entry is alive before
  // returning it. It drops this one and constructs a replacement.
  engine::Object::DestroyImmediate(unit->gameObject());

  CountedUnit* next = Pools().Spawn<CountedUnit>("Fx");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->gameObject()->activeSelf());
  EXPECT_EQ(CountedUnit::made, 2);
}

TEST_F(EnginePoolTest, ClearDestroysFreeUnitsAndSetsButSparesUnitsInUse) {
  // Refs are used because Clear destroys some of these objects, and a plain pointer could not be
  // asked afterwards whether its object still exists.
  engine::Ref<CountedUnit> inUse(Pools().Spawn<CountedUnit>("Fx"));
  engine::Ref<CountedUnit> parked(Pools().Spawn<CountedUnit>("Fx"));
  Pools().Free("Fx", parked.Get());
  engine::Ref<engine::GameObject> set(parked->transform()->parent()->gameObject());

  Pools().Clear();

  EXPECT_FALSE(parked);
  EXPECT_FALSE(set);
  ASSERT_TRUE(inUse);
  EXPECT_TRUE(inUse->gameObject()->activeSelf());
  // Clear drops the pool itself, not just its units, so the lookup finds nothing until the name is
  // spawned again.
  EXPECT_EQ(Pools().GetPool(std::type_index(typeid(CountedUnit)), "Fx"), nullptr);
}

TEST_F(EnginePoolTest, ClearReportsAParkedUnitThatIsGone) {
  CountedUnit* unit = Pools().Spawn<CountedUnit>("Fx");
  Pools().Free("Fx", unit);
  // Destroying the object directly bypasses the pool, whose entry is now stale. Clear meets that
  // entry and reports it under the set's name.
  engine::Object::DestroyImmediate(unit->gameObject());

  Pools().Clear();

  EXPECT_EQ(ErrorCount("Clear Set [Fx] pool find null."), 1u);
}

TEST_F(EnginePoolTest, TheRootIsAPersistentUIPanelAtDepthMinusFour) {
  engine::Transform* root = Pools().root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->name(), "PoolManager");
  EXPECT_EQ(root->gameObject()->layer(), LayerDefault::UILayer);
  auto* panel = root->gameObject()->GetComponent<engine::WidgetPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->depth(), -4);
}

// ---- the pool base ----

// A pool of either order whose Create yields whatever the test says; it counts its steps.
template <class Base>
class ScriptedPoolOf : public Base {
 public:
  // Makes Create return null, as a real pool might when it cannot build its object.
  bool yieldNothing = false;
  int creates = 0;
  int shows = 0;
  int hides = 0;

 protected:
  std::shared_ptr<int> Create() override {
    ++creates;
    // Every object is a new allocation, so the tests compare pointers to learn which one came
    // back. The number inside is only the order of creation.
    return yieldNothing ? nullptr : std::make_shared<int>(creates);
  }
  void Hide(std::shared_ptr<int>&) override { ++hides; }
  void Show(std::shared_ptr<int>&) override { ++shows; }
};
using ScriptedPool = ScriptedPoolOf<Common::Pool::Pool<std::shared_ptr<int>>>;
using ScriptedStackPool = ScriptedPoolOf<GameCommon::Pool<std::shared_ptr<int>>>;

class PoolBaseTest : public test::PlayerFixture {};

// Show must not run on an empty result. The caller gets null and the log gets one entry.
TEST_F(PoolBaseTest, ACreateThatYieldsNothingIsReportedAndSpawnsNothing) {
  ScriptedPool pool;
  pool.yieldNothing = true;

  EXPECT_EQ(pool.Spawn(), nullptr);
  EXPECT_EQ(pool.creates, 1);
  EXPECT_EQ(pool.shows, 0);
  EXPECT_EQ(ErrorCount("Pool create gave nothing."), 1u);
}

// This pool is a queue: the object freed first is spawned first. Show runs on each successful
// Spawn, new or reused, so two creations and two reuses make 4, and freeing null does not count as
// a Hide.
TEST_F(PoolBaseTest, FreeObjectsComeBackOldestFirst) {
  ScriptedPool pool;
  auto first = pool.Spawn();
  auto second = pool.Spawn();
  pool.Free(first);
  pool.Free(second);
  pool.Free(nullptr);

  EXPECT_EQ(pool.hides, 2);
  EXPECT_EQ(pool.Spawn(), first);
  EXPECT_EQ(pool.Spawn(), second);
  EXPECT_EQ(pool.creates, 2);
  EXPECT_EQ(pool.shows, 4);
}

// This pool is a stack, so the second object comes back before the first. The repeated Free is
// ignored, which leaves two entries for three Spawns: the third creates another object, giving 3
// creations and 2 + 3 = 5 shows.
TEST_F(PoolBaseTest, TheStackPoolHandsBackTheLatestFreedFirstAndEachOnlyOnce) {
  ScriptedStackPool pool;
  auto first = pool.Spawn();
  auto second = pool.Spawn();
  pool.Free(first);
  pool.Free(second);
  pool.Free(second);
  pool.Free(nullptr);

  EXPECT_EQ(pool.hides, 2);
  EXPECT_EQ(pool.Spawn(), second);
  EXPECT_EQ(pool.Spawn(), first);
  EXPECT_NE(pool.Spawn(), first);
  EXPECT_EQ(pool.creates, 3);
  EXPECT_EQ(pool.shows, 5);

  ScriptedStackPool empty;
  empty.yieldNothing = true;
  EXPECT_EQ(empty.Spawn(), nullptr);
  EXPECT_EQ(empty.creates, 1);
  EXPECT_EQ(empty.shows, 0);
}

// ---- GameUnitCreater ----

class GameUnitCreaterTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // A type can be made by name only after it is registered. This runs before each test, so
    // registering the same type again has to be accepted.
    GameCommon::GameUnitCreater::RegisterGameType<CountedUnit>();
  }
};

TEST_F(GameUnitCreaterTest, MakesARegisteredTypeByNameOnANewObject) {
  engine::Component* unit = GameCommon::GameUnitCreater::CreateGameUnit("CountedUnit");
  ASSERT_NE(unit, nullptr);
  EXPECT_NE(dynamic_cast<CountedUnit*>(unit), nullptr);
  EXPECT_EQ(unit->gameObject()->name(), "New Game Object");
}

TEST_F(GameUnitCreaterTest, AnUnknownTypeNameIsAClearErrorAndLeavesNoObject) {
  EXPECT_EQ(GameCommon::GameUnitCreater::CreateGameUnit("NoSuchUnit"), nullptr);
  EXPECT_EQ(ErrorCount("no component type named \"NoSuchUnit\""), 1u);
  // A failed request must not leave behind the empty object that the component would have been
  // added to.
  EXPECT_EQ(engine::GameObject::Find("New Game Object"), nullptr);
}

// Scripts reach CreateGameUnit, so a name the content registry knows is not enough: the engine's types
// and the entry behaviours (a second WinMain would start the client again) are refused.
TEST_F(GameUnitCreaterTest, OnlyTheGamesOwnTypesAreMadeByName) {
  // With the engine's types registered, their names are known, so Camera has to be refused by the
  // rule on game types and not merely for being unknown. The two refusals have different messages.
  engine::RegisterEngineComponents();
  struct Case {
    const char* typeName;
    const char* refusal;  // null: made
  };
  const Case cases[] = {
      {"CountedUnit", nullptr},
      {"Delay", nullptr},
      {"Camera", "\"Camera\" is not one of the game's own component types"},
      {"WidgetPanel", "\"WidgetPanel\" is not one of the game's own component types"},
      {"WinMain", "\"WinMain\" is not one of the game's own component types"},
      {"SplashScene", "\"SplashScene\" is not one of the game's own component types"},
      {"NoSuchUnit", "no component type named \"NoSuchUnit\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    // The root objects are counted before each call, so a refused request that still left an
    // object in the scene shows up as a difference.
    const size_t roots = engine::SceneManager::GetActiveScene().GetRootGameObjects().size();
    engine::Component* made = GameCommon::GameUnitCreater::CreateGameUnit(c.typeName);
    if (!c.refusal) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetTypeName(), c.typeName);
      engine::Object::DestroyImmediate(made->gameObject());
      continue;
    }
    EXPECT_EQ(made, nullptr);
    // Each refusal text contains the type's name, so errors logged by earlier rows do not add to
    // this row's count.
    EXPECT_EQ(ErrorCount(c.refusal), 1u);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(), roots);
  }
}

TEST_F(GameUnitCreaterTest, UnitDestroyRemovesItsObjectAtOnce) {
  auto* unit = GameCommon::GameUnitCreater::CreateGameUnit<CountedUnit>();
  // The test watches the owning object, since Destroy must remove that and not just the component.
  // No frame runs before the check, so the removal cannot be deferred.
  engine::Ref<engine::GameObject> go(unit->gameObject());
  unit->Destroy();
  EXPECT_FALSE(go);
}

}  // namespace
