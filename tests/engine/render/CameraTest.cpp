// [Camera] the render step, the viewport's aspect and the target texture; [RenderTexture] its size
// and depth buffer.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::RenderTexture;

// Runs whole frames with cameras of different depths and checks who renders, in which order and
// with which passes in between, then the aspect, render textures and material slots on their own.
// Two helper behaviours hook into the frame: one logs its passes to a shared static list, the
// other destroys a camera in the middle of rendering. The list survives from test to test, so the
// fixture empties it before each.
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Writes its passes after LateUpdate, and which camera had just rendered at each OnRenderObject.
class RenderWatcher final : public engine::Behaviour {
  ENGINE_COMPONENT(RenderWatcher)

 protected:
  void LateUpdate() override { Lines().push_back(name() + ".LateUpdate"); }
  void OnRenderObject() override {
    // The current camera is read during the pass itself, as it is null again once the frame is
    // over; the null case is logged as "none" instead of being dereferenced.
    const Camera* current = Camera::current();
    Lines().push_back(name() + ".OnRenderObject after " + (current ? current->name() : std::string("none")));
  }
  void OnGUI() override { Lines().push_back(name() + ".OnGUI"); }
};

// Destroys its victim's object after the first camera that is not the victim has rendered.
class Destroyer final : public engine::Behaviour {
  ENGINE_COMPONENT(Destroyer)

 public:
  engine::Ref<Camera> victim;

 protected:
  void OnRenderObject() override {
    // A camera is destroyed in another camera's pass, not in its own. The reference reads as empty
    // once its camera is gone, so the first test also keeps later passes from touching it.
    if (victim && Camera::current() != victim.Get()) engine::Object::DestroyImmediate(victim->gameObject());
  }
};

class CameraTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Lines().clear();
  }

  // Each camera gets its own object, whose name is what the watcher logs.
  static Camera* AddCamera(const std::string& name, float depth) {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
  }
};

TEST_F(CameraTest, EveryEnabledCameraRendersInDepthOrderAndEachIsFollowedByTheRenderObjectPass) {
  // Made first but with the highest depth, so creation order alone would put it in the wrong
  // place. First and Second share a depth and are expected in the order they were made.
  Camera* far = AddCamera("Far", 2.0f);
  Camera* first = AddCamera("First", -1.0f);
  Camera* second = AddCamera("Second", -1.0f);
  Camera* off = AddCamera("Off", 0.0f);
  // Its depth of 0 lies between the others, so if it rendered, its line would show up in the
  // middle of the list.
  off->SetEnabled(false);
  GameObject::Create("Watcher")->AddComponent<RenderWatcher>();
  // Switched on so that the OnGUI pass runs; it is expected once, after the last camera, not once
  // per camera.
  player().SetGuiEnabled(true);
  player().RunFrame(0.02f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Watcher.LateUpdate", "Watcher.OnRenderObject after First",
                                               "Watcher.OnRenderObject after Second",
                                               "Watcher.OnRenderObject after Far", "Watcher.OnGUI"}));
  EXPECT_EQ(Camera::current(), nullptr);
  EXPECT_EQ(first->renderCount(), 1);
  EXPECT_EQ(second->renderCount(), 1);
  EXPECT_EQ(far->renderCount(), 1);
  EXPECT_EQ(off->renderCount(), 0);
}

TEST_F(CameraTest, ACameraDestroyedByTheRenderObjectPassRendersNoMore) {
  Camera* first = AddCamera("First", 0.0f);
  Camera* second = AddCamera("Second", 1.0f);
  auto* destroyer = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
  destroyer->victim = second;
  player().RunFrame(0.02f);
  // The second camera is due later in the same frame and is destroyed in the pass after the first.
  // Its raw pointer must not be used from here on, so the check goes through the reference and the
  // list of cameras.
  EXPECT_EQ(first->renderCount(), 1);
  EXPECT_EQ(destroyer->victim.Get(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, AspectIsThatOfWhatTheViewportCovers) {
  Camera* camera = AddCamera("View", 0.0f);
  struct Case {
    const char* what;
    engine::Rect rect;
    std::shared_ptr<RenderTexture> target;
    float expected;
  };
  // Three times as wide as high. The bottom half covers 300 x 50, hence 6; a viewport of zero
  // width would give an aspect of 0, so there the whole texture counts and the answer is 3 again.
  const auto wide = std::make_shared<RenderTexture>(300, 100, 0);
  const Case cases[] = {
      {"the whole screen (1280x720)", engine::Rect(0, 0, 1, 1), nullptr, 1280.0f / 720.0f},
      {"the left half of the screen", engine::Rect(0, 0, 0.5f, 1), nullptr, 640.0f / 720.0f},
      {"a shaken viewport keeps its size", engine::Rect(0.02f, -0.005f, 1, 1), nullptr, 1280.0f / 720.0f},
      {"a target texture", engine::Rect(0, 0, 1, 1), wide, 3.0f},
      {"the bottom half of a target texture", engine::Rect(0, 0, 1, 0.5f), wide, 6.0f},
      {"a viewport without area: the whole target", engine::Rect(0, 0, 0, 1), wide, 3.0f},
  };
  for (const Case& c : cases) {
    // One camera serves all rows, so both the viewport and the target are set each time and
    // nothing carries over.
    camera->rect = c.rect;
    camera->SetTargetTexture(c.target);
    EXPECT_NEAR(camera->aspect(), c.expected, 1e-5f) << c.what;
  }
}

TEST_F(CameraTest, RenderTexturesHaveAPositiveSizeAndADepthBufferOfKnownBits) {
  for (int depth : {0, 16, 24, 32}) EXPECT_EQ(RenderTexture(4, 2, depth).depth(), depth);
  // Each refused texture has a single bad argument, so the exception can be put down to that one:
  // unknown depth bits, a zero width, a negative height.
  EXPECT_THROW(RenderTexture(4, 2, 8), std::invalid_argument);
  EXPECT_THROW(RenderTexture(0, 2, 0), std::invalid_argument);
  EXPECT_THROW(RenderTexture(4, -2, 0), std::invalid_argument);
  const RenderTexture texture(640, 360, 24);
  EXPECT_EQ(texture.width(), 640);
  EXPECT_EQ(texture.height(), 360);
}

TEST_F(CameraTest, MaterialsHoldEitherKindOfTexture) {
  engine::Material material("Screen", "Unlit");
  const auto rendered = std::make_shared<RenderTexture>(8, 8, 0);
  const auto file = std::make_shared<engine::Texture2D>(2, 2);
  material.SetTexture("_MainTex", rendered);
  material.SetTexture("_Mask", file);
  // Compares shared pointers: the material must hand back the very same object, not an equal copy.
  EXPECT_EQ(material.GetTexture("_MainTex"), rendered);
  EXPECT_EQ(material.GetTexture("_Mask"), file);
}

}  // namespace
