// Colliders and triggers: the overlap test of every pair of shapes, and the trigger events of the
// fixed step — once per start and end of an overlap, to both objects, and never about a pair that
// holds no trigger.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"
#include "support/PlayerFixture.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::SphereCollider;
using engine::Vector3;

// Checks the overlap test directly on hand-built world shapes, and the trigger events through a
// player that runs real fixed steps. The fixture creates objects that carry a probe and a
// collider; the probe's callbacks append lines to one shared list, and a test moves or switches
// its objects, steps, and compares the whole list, so the order of events is checked as well as
// their number. The list is static and outlives a test: the fixture empties it before each one,
// and the tests empty it again between phases so that a comparison covers just the latest steps.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes "<object>.Enter(<other object>)" and "<object>.Exit(<other object>)".
class TriggerProbe : public engine::Behaviour {
  ENGINE_COMPONENT(TriggerProbe)

 public:
  // The switches start off, so a probe merely listens until its test turns one on, which has to
  // happen before the step that should show the effect.
  bool throwOnEnter = false;
  bool destroyOtherOnEnter = false;
  bool logFixed = false;

 protected:
  void FixedUpdate() override {
    if (logFixed) Events().push_back(name() + ".FixedUpdate");
  }
  void OnTriggerEnter(Collider& other) override {
    // The line is written before anything else: the next statement may destroy the object whose
    // name it needs, and the throw would leave the method without a record.
    Events().push_back(name() + ".Enter(" + other.name() + ")");
    if (destroyOtherOnEnter) engine::Object::DestroyImmediate(other.gameObject());
    if (throwOnEnter) throw std::runtime_error("probe failed");
  }
  void OnTriggerExit(Collider& other) override { Events().push_back(name() + ".Exit(" + other.name() + ")"); }
};

class TriggerTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Events().clear();
  }

  // Shape is the collider type to add. The collider is returned rather than the object, so a test
  // can still adjust its size before the first step and reach the probe or the transform through
  // it.
  template <class Shape>
  Shape* Make(const std::string& name, Vector3 position, bool trigger) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<TriggerProbe>();
    auto* collider = object->AddComponent<Shape>();
    collider->isTrigger = trigger;
    return collider;
  }

  // One frame of exactly one fixed step.
  void Step() { player().RunFrame(0.02f); }
};

// Only the sphere's own fields are filled; axes and half extents keep their defaults.
engine::detail::WorldShape Sphere(Vector3 center, float radius) {
  engine::detail::WorldShape shape;
  shape.kind = engine::detail::WorldShape::Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

// The size is given as full edge lengths and the turn is about the up axis. The three axes are the
// rotated unit vectors, so they stay perpendicular and of length one.
engine::detail::WorldShape Box(Vector3 center, Vector3 size, float yawDegrees = 0.0f) {
  engine::detail::WorldShape shape;
  shape.kind = engine::detail::WorldShape::Kind::Box;
  shape.center = center;
  const engine::Quaternion turn = engine::Quaternion::AngleAxis(yawDegrees, Vector3::up);
  shape.axes[0] = turn * Vector3::right;
  shape.axes[1] = turn * Vector3::up;
  shape.axes[2] = turn * Vector3::forward;
  // Half of each edge, measured from the centre: a size of 2 puts the faces 1 away from it.
  shape.halfExtents = size * 0.5f;
  return shape;
}

TEST(OverlapTest, ShapesOverlapWhenTheyShareAPointTouchingIncluded) {
  struct Case {
    const char* what;
    engine::detail::WorldShape a;
    engine::detail::WorldShape b;
    bool overlaps;
  };
  // Distances behind some rows: a box of size 2 has its corner at (1, 1), so a sphere at (1.8,
  // 1.8) is 0.8 * 1.414 = 1.13 away and misses with radius 1, while at (1.6, 1.6) it is 0.85 away
  // and hits. Turned by 45 degrees, the box faces the diagonal: (1.6, 0, 1.6) lies 2.26 along it,
  // 1.26 off the face and beyond radius 0.5; (1.2, 0, 1.2) lies 0.70 off, within 0.8. The thin
  // boxes that miss are 0.2 apart in y but reach only 0.05 each.
  const Case cases[] = {
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.1f, 0, 0}, 1), false},
      {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
      {"sphere inside sphere", Sphere({0, 0, 0}, 3), Sphere({0.5f, 0, 0}, 0.1f), true},
      {"sphere on a box face", Box({0, 0, 0}, {2, 2, 2}), Sphere({2, 0, 0}, 1), true},
      {"sphere off a box face", Box({0, 0, 0}, {2, 2, 2}), Sphere({2.1f, 0, 0}, 1), false},
      // Inside the corner's bounding cube but farther than the radius from the corner itself.
      {"sphere near a box corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.8f, 1.8f, 0}, 1), false},
      {"sphere at a box corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.6f, 1.6f, 0}, 1), true},
      {"sphere inside a box", Box({0, 0, 0}, {4, 4, 4}), Sphere({0, 0, 0}, 0.5f), true},
      {"sphere and a turned box", Box({0, 0, 0}, {2, 2, 2}, 45), Sphere({1.6f, 0, 1.6f}, 0.5f), false},
      {"sphere at a turned box's face", Box({0, 0, 0}, {2, 2, 2}, 45), Sphere({1.2f, 0, 1.2f}, 0.8f), true},
      {"boxes apart", Box({0, 0, 0}, {2, 2, 2}), Box({2.5f, 0, 0}, {2, 2, 2}), false},
      {"boxes sharing a face", Box({0, 0, 0}, {2, 2, 2}), Box({2, 0, 0}, {2, 2, 2}), true},
      {"box inside a box", Box({0, 0, 0}, {10, 10, 10}), Box({1, 1, 1}, {1, 1, 1}), true},
      // The turned box's corner reaches 1.414 along x: its bounding box overlaps, the box does not.
      {"turned box beside a corner", Box({0, 0, 0}, {2, 2, 2}), Box({2.3f, 0, 2.3f}, {2, 2, 2}, 45), false},
      {"turned box's corner into a face", Box({0, 0, 0}, {2, 2, 2}), Box({2.3f, 0, 0}, {2, 2, 2}, 45), true},
      {"thin boxes crossing", Box({0, 0, 0}, {4, 0.1f, 0.1f}), Box({0, 0, 0}, {0.1f, 0.1f, 4}, 0), true},
      {"thin turned boxes missing", Box({0, 0, 0}, {4, 0.1f, 0.1f}), Box({0, 0.2f, 0}, {4, 0.1f, 0.1f}, 90), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::detail::Overlaps(c.a, c.b), c.overlaps) << c.what;
    // The answer must not depend on the order of the arguments, which matters most for the mixed
    // rows, where one shape is a box and the other a sphere.
    EXPECT_EQ(engine::detail::Overlaps(c.b, c.a), c.overlaps) << c.what << " (the other way round)";
  }
}

TEST_F(TriggerTest, ATriggerReportsEnterOnceAndExitOnceToBothObjects) {
  auto* gate = Make<BoxCollider>("Gate", {0, 0, 0}, true);
  // Faces now lie 1 from the centre, so the hero at x 5 starts well clear and has to be moved in
  // to x 1.2.
  gate->size = Vector3(2, 2, 2);
  auto* hero = Make<SphereCollider>("Hero", {5, 0, 0}, false);
  Step();
  EXPECT_TRUE(Events().empty());

  hero->transform()->SetPosition({1.2f, 0, 0});
  Step();
  // The second step finds the same overlap still there and must add nothing; with one step alone,
  // an event repeated on each step would go unnoticed.
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Gate.Enter(Hero)", "Hero.Enter(Gate)"}));

  Events().clear();
  hero->transform()->SetPosition({5, 0, 0});
  Step();
  // Likewise, a pair that has already ended must not report its exit again.
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Gate.Exit(Hero)", "Hero.Exit(Gate)"}));
}

TEST_F(TriggerTest, EventsComeInTheFixedStepAfterFixedUpdate) {
  Make<SphereCollider>("Gate", {0, 0, 0}, true)->GetComponent<TriggerProbe>()->logFixed = true;
  Make<SphereCollider>("Hero", {0.5f, 0, 0}, false);
  // The first frame runs Start only after its time advanced; no fixed step is due at 0 s.
  player().RunFrame(0.0f);
  EXPECT_TRUE(Events().empty());
  Step();
  // FixedUpdate comes first, so a position changed there could already count in the same step's
  // events.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Gate.FixedUpdate", "Gate.Enter(Hero)", "Hero.Enter(Gate)"}));

  Events().clear();
  // With time standing still no fixed step falls due, so even the logged FixedUpdate stays away
  // although frames run and the two spheres still overlap.
  engine::Time::SetTimeScale(0.0f);
  player().RunFrames(3, 0.02f);
  EXPECT_TRUE(Events().empty());
  // The scale is set through a static call, so it is put back here. A failed EXPECT does not leave
  // the test, so this line is reached in that case too.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TriggerTest, PairsWithoutATriggerAndCollidersOfOneObjectStaySilent) {
  Make<SphereCollider>("Rock", {0, 0, 0}, false);
  Make<SphereCollider>("Hero", {0.5f, 0, 0}, false);
  // Far from the other two, so the only possible partner of this trigger is the box on its own
  // object. That pair overlaps and does hold a trigger, and is silent because both colliders share
  // one object.
  auto* self = Make<SphereCollider>("Self", {20, 0, 0}, true);
  self->gameObject()->AddComponent<BoxCollider>();
  Step();
  EXPECT_TRUE(Events().empty());
}

TEST_F(TriggerTest, DisablingOrDeactivatingEndsTheOverlapWithAnExit) {
  struct Case {
    const char* what;
    void (*end)(Collider& hero);
    void (*again)(Collider& hero);
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"collider disabled",
       [](Collider& hero) { hero.SetEnabled(false); },
       [](Collider& hero) { hero.SetEnabled(true); },
       // The disabled collider's object still hears it.
       {"Gate.Exit(Hero)", "Hero.Exit(Gate)"}},
      {"object deactivated",
       [](Collider& hero) { hero.gameObject()->SetActive(false); },
       [](Collider& hero) { hero.gameObject()->SetActive(true); },
       // An inactive object's behaviours hear nothing.
       {"Gate.Exit(Hero)"}},
  };
  for (const Case& c : cases) {
    auto* gate = Make<SphereCollider>("Gate", {0, 0, 0}, true);
    auto* hero = Make<SphereCollider>("Hero", {0.5f, 0, 0}, false);
    Step();
    // Drops the two Enter lines of the step above, leaving only what ending the overlap causes.
    Events().clear();
    c.end(*hero);
    Step();
    EXPECT_EQ(Events(), c.events) << c.what;
    Events().clear();
    // Once ended, the pair counts as new: switching the hero back on without moving it brings a
    // fresh Enter to both, including the object that missed its Exit while inactive.
    c.again(*hero);
    Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Gate.Enter(Hero)", "Hero.Enter(Gate)"})) << c.what;
    // Both objects go before the next round, which puts a pair of the same names in the same
    // places; leftovers would overlap it and add lines.
    engine::Object::DestroyImmediate(gate->gameObject());
    engine::Object::DestroyImmediate(hero->gameObject());
    Events().clear();
  }
}

TEST_F(TriggerTest, ADestroyedColliderEndsItsPairsWithoutEvents) {
  Make<SphereCollider>("Gate", {0, 0, 0}, true);
  auto* hero = Make<SphereCollider>("Hero", {0.5f, 0, 0}, false);
  Step();
  Events().clear();
  // Unlike disabling, destruction gives the surviving gate no Exit either. The second step makes
  // sure none arrives late.
  engine::Object::Destroy(hero->gameObject());
  Step();
  Step();
  EXPECT_TRUE(Events().empty());
}

TEST_F(TriggerTest, ACallbackThatThrowsOrDestroysLeavesTheOthersTheirEvents) {
  auto* gate = Make<SphereCollider>("Gate", {0, 0, 0}, true);
  gate->GetComponent<TriggerProbe>()->throwOnEnter = true;
  Make<SphereCollider>("Hero", {0.5f, 0, 0}, false);
  Make<SphereCollider>("Pet", {-0.5f, 0, 0}, false);
  Step();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Gate.Enter(Hero)", "Hero.Enter(Gate)", "Gate.Enter(Pet)", "Pet.Enter(Gate)"}));
  // Two errors, one for each partner of the gate: the first exception is logged and the gate is
  // still called for the second. Hero and Pet hold no trigger, so they add no pair of their own.
  EXPECT_EQ(ErrorCount("Exception in TriggerProbe.OnTriggerEnter: probe failed"), 2u);

  // A callback that destroys its partner: the partner hears nothing more, the others still do.
  Events().clear();
  // Placed 20 away, so the trio above takes no part in what follows.
  auto* trap = Make<SphereCollider>("Trap", {20, 0, 0}, true);
  trap->GetComponent<TriggerProbe>()->destroyOtherOnEnter = true;
  Make<SphereCollider>("Mouse", {20.5f, 0, 0}, false);
  Make<SphereCollider>("Cheese", {19.5f, 0, 0}, false);
  Step();
  Step();
  // Mouse and Cheese are destroyed inside the trap's callback, before their own turn, so neither
  // writes an Enter, and the second step brings no Exit for them.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Trap.Enter(Mouse)", "Trap.Enter(Cheese)"}));
}

TEST_F(TriggerTest, CollidersFollowTheirObjectsScaleAndCanBeAuthored) {
  // The component types are registered before the templates are loaded, since the JSON refers to
  // them by type name.
  engine::RegisterPhysicsComponents();
  engine::ComponentRegistry::Register<TriggerProbe>();
  const auto gate = engine::TemplateLoader().LoadTemplate(R"({"name": "Gate",
      "transform": {"position": [10, 0, 0], "scale": [3, 1, 1]},
      "components": [{"type": "TriggerProbe"},
                     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1, "center": [0, 0, 1]}}]})",
                                                          "gate.json");
  const auto wall = engine::TemplateLoader().LoadTemplate(R"({"name": "Wall",
      "components": [{"type": "TriggerProbe"}, {"type": "BoxCollider", "fields": {"size": [1, 4, 1]}}]})",
                                                          "wall.json");
  engine::Instantiate(*gate)->SetName("Gate");
  GameObject* hero = engine::Instantiate(*wall);
  hero->SetName("Wall");
  // The sphere sits at (10, 0, 1) with radius 3 (the largest scale axis) and reaches down to x 7; the
  // wall reaches 0.5 along x.
  hero->transform()->SetPosition({6.4f, 0, 1});
  Step();
  EXPECT_TRUE(Events().empty());
  // At 6.4 the wall ended at 6.9, short of the sphere's edge at 7; now it ends at 7.1. An unscaled
  // radius of 1 would end at x 9 and miss both times.
  hero->transform()->SetPosition({6.6f, 0, 1});
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Gate.Enter(Wall)", "Wall.Enter(Gate)"}));
}

}  // namespace
