// Ray casts against boxes and spheres: the nearest hit with its point, normal and distance, every hit
// for RaycastAll, and the colliders that never answer (inactive, disabled, masked out, behind, beyond
// the distance, or around the ray's origin).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "support/PlayerFixture.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vector3;

class RaycastTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Along +z from the origin: a box at 5 (faces at 4 and 6), a sphere at 10 (surface at 9).
    Box("box", {0, 0, 5}, {2, 2, 2});
    Sphere("sphere", {0, 0, 10}, 1);
    // Off to the side, each reachable by its own ray.
    Box("trigger", {5, 0, 5}, {2, 2, 2})->isTrigger = true;
    Box("inactive", {-5, 0, 5}, {2, 2, 2})->gameObject()->SetActive(false);
    Box("disabled", {0, 5, 5}, {2, 2, 2})->SetEnabled(false);
    Box("layer3", {0, -5, 5}, {2, 2, 2})->gameObject()->SetLayer(3);
    // Turned 45 degrees about y: a ray along +x meets its vertical edge sqrt(2) before its centre.
    auto* turned = Box("turned", {-10, 0, 0}, {2, 2, 2});
    turned->transform()->SetRotation(engine::Quaternion::AngleAxis(45, Vector3::up));
    // A sphere of radius 0.5 scaled by 4 reaches 2 from its centre.
    auto* scaled = Sphere("scaled", {0, 10, 0}, 0.5f);
    scaled->transform()->SetLocalScale({4, 1, 1});
  }

  static BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  static SphereCollider* Sphere(const std::string& name, Vector3 position, float radius) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->radius = radius;
    return sphere;
  }
};

TEST_F(RaycastTest, TheNearestLiveColliderOnTheMaskAnswers) {
  struct Case {
    const char* what;
    Ray ray;
    float distance;
    int mask;
    const char* hit;  // nullptr: nothing
    Vector3 point;
    Vector3 normal;
  };
  const Case cases[] = {
      {"box before sphere", Ray({0, 0, 0}, {0, 0, 1}), 100, -1, "box", {0, 0, 4}, {0, 0, -1}},
      {"too short", Ray({0, 0, 0}, {0, 0, 1}), 3.9f, -1, nullptr, {}, {}},
      {"from inside the box", Ray({0, 0, 5}, {0, 0, 1}), 100, -1, "sphere", {0, 0, 9}, {0, 0, -1}},
      {"looking away", Ray({0, 0, 0}, {0, 0, -1}), 100, -1, nullptr, {}, {}},
      {"box from above", Ray({0, 3, 5}, {0, -1, 0}), 100, -1, "box", {0, 1, 5}, {0, 1, 0}},
      {"trigger", Ray({5, 0, 0}, {0, 0, 1}), 100, -1, "trigger", {5, 0, 4}, {0, 0, -1}},
      {"inactive object", Ray({-5, 0, 0}, {0, 0, 1}), 100, -1, nullptr, {}, {}},
      {"disabled collider", Ray({0, 5, 0}, {0, 0, 1}), 100, -1, nullptr, {}, {}},
      {"layer 3 in the mask", Ray({0, -5, 0}, {0, 0, 1}), 100, 1 << 3, "layer3", {0, -5, 4}, {0, 0, -1}},
      {"layer 3 masked out", Ray({0, -5, 0}, {0, 0, 1}), 100, ~(1 << 3), nullptr, {}, {}},
      {"layer 0 masked out", Ray({0, 0, 0}, {0, 0, 1}), 100, 1 << 3, nullptr, {}, {}},
      {"turned box's edge",
       Ray({-20, 0, 0}, {1, 0, 0}),
       100,
       -1,
       "turned",
       {-10 - 1.41421f, 0, 0},
       {-0.70711f, 0, -0.70711f}},
      {"scaled sphere", Ray({-5, 10, 0}, {1, 0, 0}), 100, -1, "scaled", {-2, 10, 0}, {-1, 0, 0}},
      {"zero direction", Ray({0, 0, 0}, {0, 0, 0}), 100, -1, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.ray, hit, c.distance, c.mask);
    ASSERT_EQ(found, c.hit != nullptr);
    if (!c.hit) {
      EXPECT_EQ(hit.collider(), nullptr);
      continue;
    }
    EXPECT_EQ(hit.collider()->name(), c.hit);
    EXPECT_EQ(hit.transform(), hit.collider()->transform());
    EXPECT_TRUE(hit.point == c.point) << hit.point;
    // The edge of the turned box has two faces: either normal faces the ray.
    if (std::string(c.what) != "turned box's edge") {
      EXPECT_TRUE(hit.normal == c.normal) << hit.normal;
    }
    EXPECT_LT(Vector3::Dot(hit.normal, c.ray.direction), 0.0f);
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.ray.origin, c.point), 1e-4f);
  }
}

TEST_F(RaycastTest, RaycastAllAnswersEveryColliderOnTheRayOnce) {
  std::vector<std::string> names;
  for (const RaycastHit& hit : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, -1))
    names.push_back(hit.collider()->name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"box", "sphere"}));
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 5, -1).size(), 1u);
}

TEST_F(RaycastTest, AHitOutlivesItsColliderAsAnEmptyRecord) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, -1));
  engine::Object::DestroyImmediate(hit.collider()->gameObject());
  EXPECT_EQ(hit.collider(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, -1));
  EXPECT_EQ(hit.collider()->name(), "sphere");
}

}  // namespace
