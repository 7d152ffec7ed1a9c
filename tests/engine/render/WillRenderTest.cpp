// [Camera] which renderers' behaviours hear that a camera is about to draw them, and the matrices a
// camera may be given instead of its transform's and lens's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

// Notes each camera that was about to draw its object.
class WillRenderWatcher final : public engine::Behaviour {
  ENGINE_COMPONENT(WillRenderWatcher)

 public:
  // One entry for each call, in call order, so the size tells how often the object was announced.
  std::vector<std::string> cameras;

 protected:
  // The camera is asked for inside the callback because current() is set only while a camera
  // renders.
  void OnWillRenderObject() override { cameras.push_back(Camera::current() ? Camera::current()->name() : "none"); }
};

// Destroys the camera about to draw its object.
class CameraBreaker final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraBreaker)

 protected:
  // DestroyImmediate takes the camera away while its render is still going through the renderers;
  // Destroy would wait for the frame's end. current() is used without a null check, so this may
  // run only during a camera's render.
  void OnWillRenderObject() override { engine::Object::DestroyImmediate(Camera::current()->gameObject()); }
};

class WillRenderTest : public test::PlayerFixture {
 protected:
  // A 2 x 2 x 2 box mesh at `position` on layer 0 with a material, and its watcher.
  static WillRenderWatcher* MakeBox(Vector3 position) {
    GameObject* object = GameObject::Create("Box");
    object->transform()->SetPosition(position);
    auto mesh = std::make_shared<engine::Mesh>("box");
    // The mesh gets no vertices: whether the box is in view is decided from these bounds, which
    // reach 1 unit from the object's position each way.
    mesh->bounds = engine::Bounds(Vector3::zero, Vector3(2, 2, 2));
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("m", "s"));
    return object->AddComponent<WillRenderWatcher>();
  }
};

TEST_F(WillRenderTest, OnlyDrawnRenderersAreAnnouncedOncePerCamera) {
  struct Case {
    const char* what;
    std::function<void(WillRenderWatcher&)> change;
    // Callbacks expected after one frame with one camera: 0 or 1.
    size_t heard;
  };
  // Each change moves one condition away from the box in view at z 10. At y 6.5 the box spans 5.5
  // to 7.5, so part of it is enough to be drawn; at z -10 it ends at -9, wholly behind a camera at
  // the origin.
  const Case cases[] = {
      {"in view", [](WillRenderWatcher&) {}, 1},
      {"behind the camera", [](WillRenderWatcher& w) { w.transform()->SetPosition(Vector3(0, 0, -10)); }, 0},
      {"beyond the far plane", [](WillRenderWatcher& w) { w.transform()->SetPosition(Vector3(0, 0, 1200)); }, 0},
      {"off to the side", [](WillRenderWatcher& w) { w.transform()->SetPosition(Vector3(100, 0, 10)); }, 0},
      {"reaching into view at the edge", [](WillRenderWatcher& w) { w.transform()->SetPosition(Vector3(0, 6.5f, 10)); },
       1},
      {"on a layer the camera does not see", [](WillRenderWatcher& w) { w.gameObject()->SetLayer(3); }, 0},
      {"without a material",
       [](WillRenderWatcher& w) { w.gameObject()->GetComponent<engine::Renderer>()->SetSharedMaterial(nullptr); }, 0},
      {"with its renderer disabled",
       [](WillRenderWatcher& w) { w.gameObject()->GetComponent<engine::Renderer>()->SetEnabled(false); }, 0},
      {"with the watcher disabled", [](WillRenderWatcher& w) { w.SetEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    GameObject* cameraObject = GameObject::Create("Eye");
    Camera* camera = cameraObject->AddComponent<Camera>();
    // Clears bit 3 alone: layer 0, where the boxes are made, stays visible and layer 3 does not.
    camera->cullingMask = ~(1 << 3);
    WillRenderWatcher* watcher = MakeBox(Vector3(0, 0, 10));
    c.change(*watcher);
    player().RunFrames(1, 0.02f);
    EXPECT_EQ(watcher->cameras.size(), c.heard) << c.what;
    // The size check above does not stop the test, but with no entry at all front() would be
    // undefined; cases that expect silence skip it.
    if (c.heard == 1) {
      EXPECT_EQ(watcher->cameras.front(), "Eye") << c.what;
    }
    // The player is not restarted between cases, so both objects must go at once. A camera left
    // over would announce the next box a second time.
    engine::Object::DestroyImmediate(watcher->gameObject());
    engine::Object::DestroyImmediate(cameraObject);
  }
}

TEST_F(WillRenderTest, RenderOnDemandAnnouncesForADisabledCameraWithItsOwnMatrices) {
  WillRenderWatcher* watcher = MakeBox(Vector3(0, 0, -10));
  Camera* camera = GameObject::Create("Eye")->AddComponent<Camera>();
  camera->SetEnabled(false);
  camera->Render();
  EXPECT_TRUE(watcher->cameras.empty()) << "behind the camera";
  // Looking back down -z through a matrix of its own: the box is in view without moving the camera.
  camera->SetWorldToCameraMatrix(engine::Matrix4x4::FlipZ() *
                                 engine::Matrix4x4::Rotate(engine::Quaternion::Euler(0, 180, 0)).Inverse());
  // The rotation takes the box from z -10 to 10, and FlipZ takes it to -10, which is in front in a
  // view space that looks down -z.
  camera->Render();
  ASSERT_EQ(watcher->cameras.size(), 1u);
  EXPECT_EQ(watcher->cameras.front(), "Eye");
  EXPECT_EQ(Camera::current(), nullptr) << "the render on demand puts the previous current camera back";
  camera->ResetWorldToCameraMatrix();
  camera->Render();
  // Still 1: after the reset the transform's view counts again, and the box is behind it.
  EXPECT_EQ(watcher->cameras.size(), 1u);
}

TEST_F(WillRenderTest, ACameraDestroyedByAToldBehaviourEndsItsRender) {
  // This box is both made first and nearer, so it is told before the second one. Its watcher is
  // added before the breaker and notes the camera's name before the camera goes.
  WillRenderWatcher* first = MakeBox(Vector3(0, 0, 10));
  first->gameObject()->AddComponent<CameraBreaker>();
  WillRenderWatcher* second = MakeBox(Vector3(0, 0, 12));
  // A Ref reads null once its object is destroyed, where a plain pointer would dangle after the
  // frame.
  engine::Ref<Camera> camera(GameObject::Create("Eye")->AddComponent<Camera>());
  player().RunFrames(1, 0.02f);
  EXPECT_FALSE(camera.Get());
  EXPECT_EQ(first->cameras.size(), 1u);
  EXPECT_TRUE(second->cameras.empty()) << "told no more once its camera was gone";
  EXPECT_EQ(Camera::current(), nullptr);
}

}  // namespace
