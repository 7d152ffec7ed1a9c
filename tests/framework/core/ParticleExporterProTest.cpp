// [ParticleExporterPro] the per-pixel pass, the folder search, the run of captures with what it
// allocates and restores, the half-width read-back and an exported red quad.
#include "framework/core/ParticleExporterPro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTexture.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using CompareColor = ParticleExporterPro::CompareColor;
using GetType = ParticleExporterPro::GetType;

class ParticleExporterProTest : public test::PlayerFixture {
 protected:
  // The tiny screen keeps the captures cheap, and later checks depend on its size: a full read is
  // 16 wide, a half read 8, and the centre pixel is (8, 4).
  nlohmann::json PlayerSettings() const override { return {{"screen", {{"width", 16}, {"height", 8}}}}; }

  // The fields are set before any frame runs, so the exporter starts its run with them. A test
  // that changes another field has to do so before its first RunFrame.
  ParticleExporterPro* MakeExporter(int frames) {
    auto* exporter = engine::GameObject::Create("Exporter")->AddComponent<ParticleExporterPro>();
    exporter->framesToCapture = frames;
    exporter->cameraPso = engine::Vector3(0, 0, -10);
    exporter->cameraSize = 1.0f;
    return exporter;
  }

  // The order of a directory listing is unspecified, so callers may rely on the number of files,
  // or on the entry when there is just one.
  static std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
  }

  size_t InfoCount(std::string_view fragment) { return log().Count(engine::LogType::Info, fragment); }
};

// Alpha is 1 minus the white capture's channel less the black one's, and the colour is the chosen
// capture divided by alpha. Red 0.5 on black and 1 on white gives alpha 0.5 and red 0.5 / 0.5 = 1.
// Taking the white capture gives (2, 1, 1), clamped to white. A difference of 1 means alpha 0 and
// a zero colour instead of a division by zero, and 0.6 over 0.5 would give alpha 1.1, clamped to
// 1.
TEST_F(ParticleExporterProTest, ColourOverAlphaIsClamped) {
  struct Case {
    Color black, white;
    CompareColor cc;
    GetType gt;
    Color expected;
  } cases[] = {
      {Color(0.2f, 0.4f, 0.6f), Color(0.2f, 0.4f, 0.6f), CompareColor::Red, GetType::Black, Color(0.2f, 0.4f, 0.6f, 1)},
      {Color(0, 0, 0), Color(1, 1, 1), CompareColor::Red, GetType::Black, Color(0, 0, 0, 0)},
      {Color(0.5f, 0, 0), Color(1, 0.5f, 0.5f), CompareColor::Red, GetType::Black, Color(1, 0, 0, 0.5f)},
      {Color(0.5f, 0, 0), Color(1, 0.5f, 0.5f), CompareColor::Red, GetType::White, Color(1, 1, 1, 0.5f)},
      {Color(0.5f, 0, 0), Color(1, 0.5f, 0.5f), CompareColor::All, GetType::Black, Color(1, 0, 0, 0.5f)},
      {Color(0.6f, 0, 0), Color(0.5f, 0, 0), CompareColor::Red, GetType::Black, Color(0.6f, 0, 0, 1)},
      {Color(0, 0.5f, 0), Color(0.5f, 1, 0.5f), CompareColor::Green, GetType::Black, Color(0, 1, 0, 0.5f)},
      {Color(0, 0, 0.25f), Color(0.5f, 0.5f, 1), CompareColor::Blue, GetType::Black, Color(0, 0, 1, 0.25f)},
  };
  for (const Case& c : cases) {
    const Color out = ParticleExporterPro::ComposePixel(c.black, c.white, c.cc, c.gt);
    // One 8-bit step of rounding passes, two do not.
    const float tolerance = 1.5f / 255.0f;
    EXPECT_NEAR(out.r, c.expected.r, tolerance) << c.expected.ToString();
    EXPECT_NEAR(out.g, c.expected.g, tolerance) << c.expected.ToString();
    EXPECT_NEAR(out.b, c.expected.b, tolerance) << c.expected.ToString();
    EXPECT_NEAR(out.a, c.expected.a, tolerance) << c.expected.ToString();
  }
}

TEST_F(ParticleExporterProTest, TwentyFiveImagesGoToTheFirstFreeFolderThenOneCompletionLine) {
  const auto persistent = engine::Application::persistentDataPath();
  // With the plain name and the one ending in 1 taken, the search has to move on to 2 and leave
  // both existing folders alone.
  std::filesystem::create_directories(persistent / "ParticlePng");
  std::filesystem::create_directories(persistent / "ParticlePng1");
  // The live counts are shared by everything in the process, so they are read before the exporter
  // exists and compared as a difference, not with zero.
  const int textures = engine::Texture2D::liveCount();
  const int targets = engine::RenderTexture::liveCount();
  ParticleExporterPro* exporter = MakeExporter(25);
  exporter->animationName = "fx";
  // Forty frames are more than 25 images need, so this also shows that the run stops by itself and
  // adds no further files.
  player().RunFrames(40, 0.02f);
  EXPECT_EQ(exporter->realFolder, (persistent / "ParticlePng2").string());
  EXPECT_EQ(Files(persistent / "ParticlePng2").size(), 25u);
  EXPECT_TRUE(std::filesystem::exists(persistent / "ParticlePng2" / "fx0001.png"));
  EXPECT_TRUE(exporter->done);
  EXPECT_EQ(InfoCount("Complete! 25 videoframes rendered (0 indexed)"), 1u);
  EXPECT_EQ(engine::Texture2D::liveCount(), textures);
  EXPECT_EQ(engine::RenderTexture::liveCount(), targets);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The run puts the time scale back to 1 but leaves the capture frame rate at 25.
  EXPECT_EQ(engine::Time::captureFramerate(), 25);
  EXPECT_EQ(exporter->blackCam->targetTexture(), nullptr);
  EXPECT_EQ(exporter->whiteCam->targetTexture(), nullptr);
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);
}

// Destroys the exporter's object once it has written ten images, between its hold of the time scale
// and the end of the frame.
class ExporterDestroyer final : public engine::Behaviour {
  ENGINE_COMPONENT(ExporterDestroyer)

 public:
  // A Ref turns false once its object is destroyed. That stops LateUpdate from touching the
  // exporter in later frames and lets the test see that it is gone.
  engine::Ref<ParticleExporterPro> exporter;
  // Starts at a value the test does not expect, so a LateUpdate that never got as far as reading
  // the time scale fails the check for 0.
  float heldTimeScale = -1.0f;

 protected:
  void LateUpdate() override {
    if (!exporter || exporter->videoframe < 10) return;
    heldTimeScale = engine::Time::timeScale();
    // The immediate form runs the exporter's cleanup inside this call, in the middle of the frame,
    // while time is still held at 0.
    engine::Object::DestroyImmediate(exporter->gameObject());
  }
};

TEST_F(ParticleExporterProTest, DestroyedMidRunItFreesWhatItHeldAndRestoresTheTimeScale) {
  const int textures = engine::Texture2D::liveCount();
  const int targets = engine::RenderTexture::liveCount();
  ParticleExporterPro* exporter = MakeExporter(25);
  auto* destroyer = engine::GameObject::Create("Destroyer")->AddComponent<ExporterDestroyer>();
  destroyer->exporter = exporter;
  // Twelve frames are enough for the tenth image but far from the 25 requested, so the destruction
  // falls within the run.
  player().RunFrames(12, 0.02f);
  EXPECT_EQ(destroyer->heldTimeScale, 0.0f);
  EXPECT_FALSE(destroyer->exporter);
  EXPECT_EQ(engine::Texture2D::liveCount(), textures);
  EXPECT_EQ(engine::RenderTexture::liveCount(), targets);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);
}

TEST_F(ParticleExporterProTest, AnImageThatCannotBeWrittenIsLoggedAndNotCounted) {
  ParticleExporterPro* exporter = MakeExporter(3);
  // The first frame creates the folder and writes one image. With the folder removed, each of the
  // next two frames fails and logs an error, so the count stays at 1 and time still runs again
  // afterwards.
  player().RunFrame(0.02f);
  std::filesystem::remove_all(exporter->realFolder);
  player().RunFrames(2, 0.02f);
  EXPECT_EQ(exporter->videoframe, 1);
  EXPECT_EQ(ErrorCount("could not write the image " + exporter->realFolder), 2u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ParticleExporterProTest, AFolderOutsideTheDataFolderExportsNothing) {
  ParticleExporterPro* exporter = MakeExporter(3);
  // The folder is looked up when the run starts, not when the component is made, so it can still
  // be changed here. The refusal is logged once although three frames pass.
  exporter->folder = "../../elsewhere";
  player().RunFrames(3, 0.02f);
  EXPECT_FALSE(exporter->readyToCapture);
  EXPECT_EQ(ErrorCount("lies outside the data folder"), 1u);
  EXPECT_FALSE(std::filesystem::exists(dataPath().parent_path() / "elsewhere"));
}

TEST_F(ParticleExporterProTest, GetTex2DReadsTheActiveTargetAtFullOrHalfWidth) {
  ParticleExporterPro* exporter = MakeExporter(0);
  auto target = std::make_shared<engine::RenderTexture>(16, 8, 24);
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::green;
  camera->SetTargetTexture(target);
  camera->Render();
  // GetTex2D takes no target of its own and reads whichever one is active, so the camera's target
  // must be made active after rendering.
  engine::RenderTexture::SetActive(target);
  const auto full = exporter->GetTex2D(true);
  const auto half = exporter->GetTex2D(false);
  EXPECT_EQ(full->width(), 16);
  EXPECT_EQ(half->width(), 8);
  EXPECT_EQ(half->height(), 8);
  // This is the last pixel of the half-width image, so the read has to fill it right up to the
  // corner.
  EXPECT_EQ(half->GetPixel32(7, 7), Color32(0, 255, 0, 255));
}

TEST_F(ParticleExporterProTest, AHalfTransparentRedQuadExportsAsRedAtHalfAlpha) {
  auto* quad = engine::GameObject::Create("Quad")->AddComponent<engine::QuadRenderer>();
  // Blended at half alpha, the quad shows (0.5, 0, 0) on black and (1, 0.5, 0.5) on white. The
  // difference of 0.5 gives alpha 0.5, about 128, and dividing the black capture by it restores
  // full red.
  quad->color = Color(1, 0, 0, 0.5f);
  quad->size = engine::Vector2(2, 2);
  ParticleExporterPro* exporter = MakeExporter(1);
  player().RunFrames(3, 0.02f);
  const auto files = Files(exporter->realFolder);
  ASSERT_EQ(files.size(), 1u);
  std::ifstream file(files[0], std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  engine::Texture2D decoded(1, 1);
  // Loading replaces the 1x1 size with that of the image, so the width checked next comes from the
  // exported file.
  ASSERT_TRUE(decoded.LoadImage(bytes));
  ASSERT_EQ(decoded.width(), 16);
  const Color32 centre = decoded.GetPixel32(8, 4);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 0);
  EXPECT_NEAR(centre.a, 128, 1);
  // Outside the quad both captures show their backgrounds: nothing of the effect there.
  EXPECT_EQ(decoded.GetPixel32(0, 4).a, 0);
}

}  // namespace
