// [Camera] drawing: the clear, quads projected through the camera's matrices (set ones too) and blended
// far first, Render on demand, the active target and read-back, destroyed targets; [ScreenCapture] the
// screen to a PNG; [Texture2D] read-back, destroy and the live count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::QuadRenderer;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;

class SoftwareRenderTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"screen", {{"width", 40}, {"height", 20}}}}; }

  // An orthographic camera 10 units back, 20 × 10 units in view: two pixels a unit.
  Camera* MakeCamera(Color background, float depth = 0.0f) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->depth = depth;
    return camera;
  }

  QuadRenderer* MakeQuad(Color color, Vector3 position, float width, float height) {
    auto* quad = GameObject::Create("Quad")->AddComponent<QuadRenderer>();
    quad->transform()->SetPosition(position);
    quad->color = color;
    quad->size = engine::Vector2(width, height);
    return quad;
  }

  static Color32 Pixel(const std::shared_ptr<Texture2D>& texture, int x, int y) { return texture->GetPixel32(x, y); }
};

TEST_F(SoftwareRenderTest, QuadsBlendOverTheClearFarthestFirst) {
  Camera* camera = MakeCamera(Color::black);
  auto target = std::make_shared<RenderTexture>(40, 20, 24);
  camera->SetTargetTexture(target);
  // The near green one is made first: the order of drawing is by distance, not by creation.
  MakeQuad(Color(0, 1, 0, 0.5f), Vector3(0, 0, 1), 10, 6);
  MakeQuad(Color(1, 0, 0, 1), Vector3(-5, 0, 2), 10, 6);
  camera->Render();
  RenderTexture::SetActive(target);
  auto texture = std::make_shared<Texture2D>(40, 20);
  texture->ReadPixels(Rect(0, 0, 40, 20), 0, 0);
  RenderTexture::SetActive(nullptr);

  struct Case {
    int x, y;
    Color32 expected;
  } cases[] = {
      {1, 1, Color32(0, 0, 0, 255)},        // the clear
      {12, 10, Color32(128, 128, 0, 255)},  // green half over red
      {25, 10, Color32(0, 128, 0, 255)},    // green half over the clear
      {5, 10, Color32(255, 0, 0, 255)},     // red alone
      {9, 10, Color32(255, 0, 0, 255)},     // the last column of red: x 9.5 is left of the edge at 10
      {10, 10, Color32(128, 128, 0, 255)}, {20, 19, Color32(0, 0, 0, 255)},  // above the quads
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(texture, c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(camera->renderCount(), 1);
}

TEST_F(SoftwareRenderTest, PerspectiveAndViewportPlaceTheQuad) {
  struct Case {
    bool orthographic;
    Rect viewport;
    // The quad's pixel columns and rows, end exclusive.
    int x0, x1, y0, y1;
  } cases[] = {
      // 90 degrees at 10 units, aspect 2: the 10-unit quad spans a quarter of the width, half the height.
      {false, Rect(0, 0, 1, 1), 15, 25, 5, 15},
      // The right half of the target: ten units over a 20 × 20 pixel view of 10 × 10 units.
      {true, Rect(0.5f, 0, 0.5f, 1), 20, 40, 0, 20},
  };
  for (const Case& c : cases) {
    RestartPlayer();
    Camera* camera = MakeCamera(Color::black);
    camera->orthographic = c.orthographic;
    camera->fieldOfView = 90.0f;
    camera->rect = c.viewport;
    // Rendered on demand while disabled.
    camera->SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(40, 20, 0);
    camera->SetTargetTexture(target);
    MakeQuad(Color::white, Vector3(0, 0, 0), 10, 10);
    camera->Render();
    const auto pixels = target->Pixels();
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        const Color32 expected = inside                         ? Color32(255, 255, 255, 255)
                                 : (c.viewport.x > 0 && x < 20) ? Color32(0, 0, 0, 0)
                                                                : Color32(0, 0, 0, 255);
        ASSERT_EQ(pixels[static_cast<size_t>(y * 40 + x)], expected) << c.orthographic << " at " << x << "," << y;
      }
  }
}

// What the camera's own matrices say is what lands in the target, set ones included.
TEST_F(SoftwareRenderTest, SetViewAndProjectionMatricesDecideWhereTheQuadLands) {
  struct Case {
    const char* name;
    bool mirrored;
    bool wideProjection;
    // The red quad's pixel columns and rows, end exclusive.
    int x0, x1, y0, y1;
  } cases[] = {
      // The 4 × 4 quad at x -5 of the 20 × 10 units in view: left of the centre.
      {"from the transform and lens", false, false, 6, 14, 6, 14},
      // Mirrored in the plane x = 0: the same quad right of the centre.
      {"mirrored view", true, false, 26, 34, 6, 14},
      // Twice the units in view on both axes: the quad at half the size, nearer the centre.
      {"wider projection", false, true, 13, 17, 8, 12},
      {"both", true, true, 23, 27, 8, 12},
  };
  for (const Case& c : cases) {
    RestartPlayer();
    Camera* camera = MakeCamera(Color::black);
    auto target = std::make_shared<RenderTexture>(40, 20, 0);
    camera->SetTargetTexture(target);
    MakeQuad(Color::red, Vector3(-5, 0, 0), 4, 4);
    // A second quad keeps the scene lopsided in y as well: only x may flip.
    MakeQuad(Color::green, Vector3(-5, 4, 0), 2, 2);
    if (c.mirrored)
      camera->SetWorldToCameraMatrix(camera->worldToCameraMatrix() * engine::Matrix4x4::Scale(Vector3(-1, 1, 1)));
    if (c.wideProjection) camera->SetProjectionMatrix(engine::Matrix4x4::Ortho(-20, 20, -10, 10, 0.3f, 1000));
    // The flag mirrored renders set changes nothing of where quads land: they have no back.
    engine::GL::invertCulling = c.mirrored;
    camera->Render();
    engine::GL::invertCulling = false;
    const auto pixels = target->Pixels();
    int greenRowFrom = 20;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const Color32 pixel = pixels[static_cast<size_t>(y * 40 + x)];
        if (pixel == Color32(0, 255, 0, 255)) greenRowFrom = std::min(greenRowFrom, y);
        const bool red = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        ASSERT_EQ(pixel == Color32(255, 0, 0, 255), red) << c.name << " at " << x << "," << y;
      }
    EXPECT_GE(greenRowFrom, c.y1) << c.name << ": the green quad stays above the red one";
  }
}

// A perspective camera whose projection is set to another lens draws through that lens.
TEST_F(SoftwareRenderTest, ASetPerspectiveProjectionReplacesTheLens) {
  Camera* camera = MakeCamera(Color::black);
  camera->orthographic = false;
  camera->fieldOfView = 90.0f;
  auto target = std::make_shared<RenderTexture>(40, 20, 0);
  camera->SetTargetTexture(target);
  MakeQuad(Color::white, Vector3(0, 0, 0), 10, 10);
  // Half the angle's tangent: the 10-unit quad at 10 units covers the whole height.
  camera->SetProjectionMatrix(
      engine::Matrix4x4::Perspective(2.0f * std::atan(0.5f) * 180.0f / 3.14159265f, 2.0f, 0.3f, 1000));
  camera->Render();
  const auto pixels = target->Pixels();
  EXPECT_EQ(pixels[static_cast<size_t>(0 * 40 + 20)], Color32(255, 255, 255, 255));
  EXPECT_EQ(pixels[static_cast<size_t>(19 * 40 + 10)], Color32(255, 255, 255, 255));
  EXPECT_EQ(pixels[static_cast<size_t>(10 * 40 + 9)], Color32(0, 0, 0, 255));
  EXPECT_EQ(pixels[static_cast<size_t>(10 * 40 + 30)], Color32(0, 0, 0, 255));
  // Reset: the camera's own 90 degrees again, half the height.
  camera->ResetProjectionMatrix();
  camera->Render();
  EXPECT_EQ(pixels[static_cast<size_t>(0 * 40 + 20)], Color32(0, 0, 0, 255));
  EXPECT_EQ(pixels[static_cast<size_t>(10 * 40 + 20)], Color32(255, 255, 255, 255));
}

TEST_F(SoftwareRenderTest, ClearFlagsDecideWhatStaysOfTheLastDraw) {
  Camera* camera = MakeCamera(Color::white);
  auto target = std::make_shared<RenderTexture>(4, 4, 0);
  camera->SetTargetTexture(target);
  camera->Render();
  camera->backgroundColor = Color::black;
  camera->clearFlags = CameraClearFlags::Depth;
  camera->Render();
  EXPECT_EQ(target->Pixels()[0], Color32(255, 255, 255, 255));
  camera->clearFlags = CameraClearFlags::Skybox;
  camera->Render();
  EXPECT_EQ(target->Pixels()[0], Color32(0, 0, 0, 255));
}

TEST_F(SoftwareRenderTest, ATargetedCameraDrawsInTheFrameAndAScreenCameraDoesNot) {
  Camera* camera = MakeCamera(Color::white);
  auto target = std::make_shared<RenderTexture>(4, 4, 0);
  camera->SetTargetTexture(target);
  player().RunFrame(0.02f);
  EXPECT_EQ(target->Pixels()[5], Color32(255, 255, 255, 255));
  camera->SetTargetTexture(nullptr);
  auto screen = std::make_shared<Texture2D>(40, 20);
  player().RunFrame(0.02f);
  screen->ReadPixels(Rect(0, 0, 40, 20), 0, 0);
  EXPECT_EQ(screen->GetPixel32(3, 3), Color32(0, 0, 0, 255));
}

TEST_F(SoftwareRenderTest, ReadPixelsClipsToTheTargetAndTheTexture) {
  Camera* camera = MakeCamera(Color::red);
  auto target = std::make_shared<RenderTexture>(4, 4, 0);
  camera->SetTargetTexture(target);
  camera->Render();
  RenderTexture::SetActive(target);
  auto texture = std::make_shared<Texture2D>(3, 3);
  texture->ReadPixels(Rect(2, 2, 8, 8), 1, 1);
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 0, 0, 0));
  EXPECT_EQ(texture->GetPixel32(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(texture->GetPixel32(2, 2), Color32(255, 0, 0, 255));
  texture->ReadPixels(Rect(10, 10, 2, 2), 0, 0);
  EXPECT_EQ(ErrorCount("reads nothing"), 1u);
  // A target freed while active leaves the screen active.
  camera->SetTargetTexture(nullptr);
  target.reset();
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(SoftwareRenderTest, DestroyingATextureFreesItsPixelsAndItsCount) {
  const int textures = Texture2D::liveCount();
  const int targets = RenderTexture::liveCount();
  auto texture = std::make_shared<Texture2D>(8, 8);
  auto target = std::make_shared<RenderTexture>(8, 8, 0);
  EXPECT_EQ(Texture2D::liveCount(), textures + 1);
  EXPECT_EQ(RenderTexture::liveCount(), targets + 1);
  engine::Object::DestroyImmediate(texture.get());
  engine::Object::DestroyImmediate(target.get());
  EXPECT_TRUE(texture->Pixels().empty());
  EXPECT_TRUE(target->Pixels().empty());
  EXPECT_EQ(Texture2D::liveCount(), textures);
  EXPECT_EQ(RenderTexture::liveCount(), targets);
  texture.reset();
  target.reset();
  EXPECT_EQ(Texture2D::liveCount(), textures);
  EXPECT_EQ(RenderTexture::liveCount(), targets);
  { Texture2D dropped(2, 2); }
  EXPECT_EQ(Texture2D::liveCount(), textures);
}

// A destroyed render texture reads null in everything that holds it, and the camera that drew into it
// draws to the screen again; Destroy waits for the frame's end.
TEST_F(SoftwareRenderTest, ADestroyedTargetReadsNullInItsCameraAndMaterialAndAsActive) {
  for (const bool immediate : {true, false}) {
    RestartPlayer();
    Camera* camera = MakeCamera(Color::white);
    auto target = std::make_shared<RenderTexture>(8, 2, 0);
    camera->SetTargetTexture(target);
    engine::Material material("shows", "Unlit");
    material.SetTexture("_MainTex", target);
    RenderTexture::SetActive(target);
    EXPECT_EQ(camera->aspect(), 4.0f);
    if (immediate) {
      engine::Object::DestroyImmediate(target.get());
    } else {
      engine::Object::Destroy(target.get());
      EXPECT_EQ(camera->targetTexture(), target);
      EXPECT_EQ(material.GetTexture("_MainTex"), target);
      EXPECT_EQ(RenderTexture::active(), target);
      player().RunFrame(0.02f);
    }
    EXPECT_FALSE(target->IsAlive()) << immediate;
    EXPECT_EQ(camera->targetTexture(), nullptr) << immediate;
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr) << immediate;
    EXPECT_EQ(RenderTexture::active(), nullptr) << immediate;
    // The screen's size, and a render that lands there.
    EXPECT_EQ(camera->pixelRect().width, static_cast<float>(engine::Screen::width())) << immediate;
    EXPECT_EQ(camera->aspect(), static_cast<float>(engine::Screen::width()) / engine::Screen::height()) << immediate;
    camera->Render();
    EXPECT_EQ(engine::detail::ScreenPixels()[0], Color32(255, 255, 255, 255)) << immediate;
    // Handed on again, it stays null.
    Camera* other = MakeCamera(Color::black);
    other->SetTargetTexture(target);
    EXPECT_EQ(other->targetTexture(), nullptr) << immediate;
  }
}

TEST_F(SoftwareRenderTest, AScreenshotHoldsTheScreenCamerasInDepthOrder) {
  MakeCamera(Color::white, 1.0f);
  Camera* under = MakeCamera(Color::black, 0.0f);
  under->clearFlags = CameraClearFlags::SolidColor;
  Camera* over = MakeCamera(Color::black, 2.0f);
  over->clearFlags = CameraClearFlags::Nothing;
  MakeQuad(Color(1, 0, 0, 0.5f), Vector3(-5, 0, 0), 10, 10);
  const auto path = dataPath() / "shot.png";
  engine::ScreenCapture::CaptureScreenshot(path);
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  Texture2D decoded(1, 1);
  ASSERT_TRUE(decoded.LoadImage(bytes));
  ASSERT_EQ(decoded.width(), 40);
  // White cleared at depth 1 over black, then the last camera adds the quad once more without a clear.
  EXPECT_EQ(decoded.GetPixel32(30, 10), Color32(255, 255, 255, 255));
  EXPECT_EQ(decoded.GetPixel32(5, 10), Color32(255, 64, 64, 255));
  EXPECT_FALSE(engine::ScreenCapture::WriteScreenshot(dataPath() / "missing" / "shot.png"));
  EXPECT_EQ(ErrorCount("missing"), 1u);
}

}  // namespace
