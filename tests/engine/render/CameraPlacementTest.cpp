// [Camera] placement: world, viewport and screen points both ways, and rays through screen points, for
// perspective and orthographic cameras, turned cameras and a viewport covering half the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Rect;
using engine::Vector3;

// The screen is the default 1280 x 720: the aspect is 16 / 9 with the whole screen as the viewport.
const float kHalfHeight = 10 * std::tan(30.0f * engine::Mathf::Deg2Rad);  // at depth 10, fov 60
const float kHalfWidth = kHalfHeight * 16 / 9;

// Pixels are a thousand times larger than viewport units: so is their rounding.
bool NearPixels(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-3f; }

class CameraPlacementTest : public test::PlayerFixture {
 protected:
  Camera* Make(Vector3 position, Quaternion rotation, bool orthographic, Rect rect = Rect(0, 0, 1, 1)) {
    engine::GameObject* object = engine::GameObject::Create("camera");
    object->transform()->SetPositionAndRotation(position, rotation);
    // Scale plays no part in where a camera looks.
    object->transform()->SetLocalScale({3, 0.5f, 2});
    auto* camera = object->AddComponent<Camera>();
    camera->orthographic = orthographic;
    camera->rect = rect;
    return camera;
  }
};

TEST_F(CameraPlacementTest, WorldAndViewportPointsConvertBothWays) {
  const Quaternion none = Quaternion::identity;
  const Quaternion toRight = Quaternion::AngleAxis(90, Vector3::up);  // looks along +x, its right is -z
  struct Case {
    const char* what;
    Vector3 position;
    Quaternion rotation;
    bool orthographic;
    Rect rect;
    Vector3 world;
    Vector3 viewport;
    Vector3 screen;
  };
  const Case cases[] = {
      {"centre", {0, 0, -10}, none, false, {0, 0, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 10}, {640, 360, 10}},
      {"top right", {0, 0, -10}, none, false, {0, 0, 1, 1}, {kHalfWidth, kHalfHeight, 0}, {1, 1, 10}, {1280, 720, 10}},
      {"bottom left, nearer",
       {0, 0, -10},
       none,
       false,
       {0, 0, 1, 1},
       {-kHalfWidth / 2, -kHalfHeight / 2, -5},
       {0, 0, 5},
       {0, 0, 5}},
      {"turned", {0, 0, 0}, toRight, false, {0, 0, 1, 1}, {10, kHalfHeight, -kHalfWidth}, {1, 1, 10}, {1280, 720, 10}},
      {"orthographic", {0, 0, -10}, none, true, {0, 0, 1, 1}, {5.0f * 16 / 9, -5, 0}, {1, 0, 10}, {1280, 0, 10}},
      {"orthographic, any depth",
       {0, 0, -10},
       none,
       true,
       {0, 0, 1, 1},
       {0, 2.5f, 90},
       {0.5f, 0.75f, 100},
       {640, 540, 100}},
      // The right half: 640 x 720, so the aspect is 8 / 9.
      {"right half",
       {0, 0, -10},
       none,
       false,
       {0.5f, 0, 0.5f, 1},
       {kHalfHeight * 8 / 9, 0, 0},
       {1, 0.5f, 10},
       {1280, 360, 10}},
      {"behind", {0, 0, -10}, none, false, {0, 0, 1, 1}, {0, 0, -20}, {0.5f, 0.5f, -10}, {640, 360, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* camera = Make(c.position, c.rotation, c.orthographic, c.rect);
    EXPECT_TRUE(camera->WorldToViewportPoint(c.world) == c.viewport) << camera->WorldToViewportPoint(c.world);
    EXPECT_TRUE(camera->ViewportToWorldPoint(c.viewport) == c.world) << camera->ViewportToWorldPoint(c.viewport);
    EXPECT_TRUE(NearPixels(camera->WorldToScreenPoint(c.world), c.screen)) << camera->WorldToScreenPoint(c.world);
    EXPECT_TRUE(camera->ScreenToWorldPoint(c.screen) == c.world) << camera->ScreenToWorldPoint(c.screen);
    EXPECT_TRUE(camera->ScreenToViewportPoint(c.screen) == c.viewport);
    engine::Object::DestroyImmediate(camera->gameObject());
  }
}

TEST_F(CameraPlacementTest, ScreenRaysStartOnTheNearPlaneAndLeadAwayThroughThePoint) {
  struct Case {
    const char* what;
    bool orthographic;
    Vector3 screen;
    Vector3 origin;
    Vector3 direction;
  };
  const float nearHalfHeight = kHalfHeight * 0.03f;
  const Case cases[] = {
      {"centre", false, {640, 360, 0}, {0, 0, -9.7f}, {0, 0, 1}},
      {"top right",
       false,
       {1280, 720, 123},
       {nearHalfHeight * 16 / 9, nearHalfHeight, -9.7f},
       Vector3(kHalfWidth, kHalfHeight, 10).Normalized()},
      {"orthographic corner", true, {1280, 720, 0}, {5.0f * 16 / 9, 5, -9.7f}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* camera = Make({0, 0, -10}, Quaternion::identity, c.orthographic);
    const engine::Ray ray = camera->ScreenPointToRay(c.screen);
    EXPECT_TRUE(ray.origin == c.origin) << ray.origin;
    EXPECT_TRUE(ray.direction == c.direction) << ray.direction;
    engine::Object::DestroyImmediate(camera->gameObject());
  }
}

}  // namespace
