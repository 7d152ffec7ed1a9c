/*
 * Exports a run of transparent PNG images by rendering a frame twice, over black and over white,
 * and deriving opacity from the difference. Start picks an unused folder, makes both cameras and
 * sets readyToCapture; from then on Update starts a Capture coroutine on each call until done is
 * set. Capture stops the time scale, waits for the end of the frame, renders both views, combines
 * them through ComposePixels, writes the file and restores the scale. Textures and targets are
 * members reused across these coroutines and freed by ReleaseCapture.
 */
#include "framework/core/ParticleExporterPro.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "framework/core/UnitBase.h"

namespace {

using engine::Color;
using engine::Color32;
using CompareColor = ParticleExporterPro::CompareColor;
using GetType = ParticleExporterPro::GetType;

constexpr std::array<std::pair<std::string_view, CompareColor>, 4> kCompareColorNames = {
    {{"Red", CompareColor::Red},
     {"Green", CompareColor::Green},
     {"Blue", CompareColor::Blue},
     {"All", CompareColor::All}}};
constexpr std::array<std::pair<std::string_view, GetType>, 2> kGetTypeNames = {
    {{"Black", GetType::Black}, {"White", GetType::White}}};

// Enough to step past any folder a person made by hand; a data folder holding more is not searched on.
constexpr int kMaxFolderTries = 10000;

// A colour c with opacity a reads c·a over black and c·a + (1 − a) over white, so white minus
// black is 1 − a whatever c is. With C Red and G Black, black (100, 0, 0) and white (227, 127,
// 127) differ by 127: alpha is 1 − 127/255, about 0.502 and stored as 128, and red becomes 100 /
// 0.502, stored as 199.
template <CompareColor C, GetType G>
void Compose(const Color32* black, const Color32* white, Color32* output, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Color32 b = black[i];
    const Color32 w = white[i];
    int difference;
    if constexpr (C == CompareColor::Red) {
      difference = w.r - b.r;
    } else if constexpr (C == CompareColor::Green) {
      difference = w.g - b.g;
    } else if constexpr (C == CompareColor::Blue) {
      difference = w.b - b.b;
    } else {
      difference = (w.r - b.r) + (w.g - b.g) + (w.b - b.b);
    }
    // All sums three channels, so its full difference is 765 instead of 255. A pixel darker over
    // white than over black gives a negative difference and an alpha above 1, which the clamp
    // brings back.
    float alpha = 1.0f - static_cast<float>(difference) * (C == CompareColor::All ? 1.0f / 765.0f : 1.0f / 255.0f);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Fully transparent pixels leave here, before the division by alpha below.
    if (alpha == 0.0f) {
      output[i] = Color32(0, 0, 0, 0);
      continue;
    }
    const Color32 chosen = G == GetType::Black ? b : w;
    const float scale = 1.0f / alpha;
    const auto channel = [scale](std::uint8_t value) {
      // The cap at 255 comes before the rounding half is added, so the cast sees at most 255.5 and
      // cannot overflow the byte.
      return static_cast<std::uint8_t>(std::min(static_cast<float>(value) * scale, 255.0f) + 0.5f);
    };
    output[i] = Color32(channel(chosen.r), channel(chosen.g), channel(chosen.b),
                        static_cast<std::uint8_t>(alpha * 255.0f + 0.5f));
  }
}

// Turns the run-time gt into a template argument once per image, which keeps both choices out of
// the pixel loop. Any value other than White counts as Black.
template <CompareColor C>
void ComposeFor(GetType gt, const Color32* black, const Color32* white, Color32* output, std::size_t count) {
  if (gt == GetType::White)
    Compose<C, GetType::White>(black, white, output, count);
  else
    Compose<C, GetType::Black>(black, white, output, count);
}

// Takes the pointer by reference and leaves it null, so freeing twice does nothing and callers can
// test the member to see whether a texture exists.
void FreeTexture(std::shared_ptr<engine::Texture2D>& texture) {
  if (texture) engine::Object::DestroyImmediate(texture.get());
  texture.reset();
}

void FreeTarget(std::shared_ptr<engine::RenderTexture>& texture) {
  if (texture) engine::Object::DestroyImmediate(texture.get());
  texture.reset();
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes and records a failure in the stream state, so the result is
  // tested only afterwards. An empty encoding also counts as a failure, although the file has been
  // created or truncated by then.
  file.close();
  return static_cast<bool>(file) && !bytes.empty();
}

}  // namespace

engine::EnumNameTable<CompareColor> ParticleExporterPro::CompareColorNames() { return kCompareColorNames; }
engine::EnumNameTable<GetType> ParticleExporterPro::GetTypeNames() { return kGetTypeNames; }

ParticleExporterPro::ParticleExporterPro() = default;
ParticleExporterPro::~ParticleExporterPro() = default;

void ParticleExporterPro::ComposePixels(std::span<const Color32> black, std::span<const Color32> white,
                                        std::span<Color32> output, CompareColor cc, GetType gt) {
  // The shortest span sets the count, so inputs of unequal size are never read or written past
  // their ends; surplus output pixels keep their old values.
  const std::size_t count = std::min({black.size(), white.size(), output.size()});
  switch (cc) {
    case CompareColor::Red: ComposeFor<CompareColor::Red>(gt, black.data(), white.data(), output.data(), count); break;
    case CompareColor::Green:
      ComposeFor<CompareColor::Green>(gt, black.data(), white.data(), output.data(), count);
      break;
    case CompareColor::Blue:
      ComposeFor<CompareColor::Blue>(gt, black.data(), white.data(), output.data(), count);
      break;
    default: ComposeFor<CompareColor::All>(gt, black.data(), white.data(), output.data(), count); break;
  }
}

// Runs a single pixel through the same code as a whole image, so the answer carries the same 8-bit
// rounding.
Color ParticleExporterPro::ComposePixel(Color black, Color white, CompareColor cc, GetType gt) {
  const Color32 b = black.ToColor32();
  const Color32 w = white.ToColor32();
  Color32 out;
  ComposePixels(std::span<const Color32>(&b, 1), std::span<const Color32>(&w, 1), std::span<Color32>(&out, 1), cc, gt);
  return out.ToColor();
}

// A relative folder is taken below the persistent data path, an absolute one as it stands. Answers
// a path that does not exist yet, or none after logging why.
std::optional<std::filesystem::path> ParticleExporterPro::ResolveFolder(std::string_view folder) {
  const std::filesystem::path asked(folder);
  const std::filesystem::path base =
      (asked.is_absolute() ? asked : engine::Application::persistentDataPath() / asked).lexically_normal();
  // The folder and everything written in it must stay inside the run's data folder.
  const std::filesystem::path data = engine::Application::dataPath().lexically_normal();
  // With data folder /d/run, /d/run/shots gives "shots" and passes, while /d/other gives
  // "../other" and is refused. An empty result means no relative path exists, and it must be
  // tested before begin() is dereferenced.
  const std::filesystem::path inside = base.lexically_relative(data);
  if (folder.empty() || inside.empty() || *inside.begin() == "..") {
    engine::Debug::LogError("ParticleExporterPro: the folder \"" + std::string(folder) +
                            "\" lies outside the data folder " + data.string() + "; nothing is exported");
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::path candidate = base;
  // Tries the plain name, then suffixes 1 to kMaxFolderTries: if "shots" and "shots1" exist, the
  // answer is "shots2".
  for (int i = 1; std::filesystem::exists(candidate, error); ++i) {
    if (i > kMaxFolderTries) {
      engine::Debug::LogError("ParticleExporterPro: no free folder name after " + base.string() +
                              std::to_string(kMaxFolderTries) + "; nothing is exported");
      return std::nullopt;
    }
    // Starting again from base keeps the suffixes from piling up into "shots12".
    candidate = base;
    candidate += std::to_string(i);
  }
  return candidate;
}

// Both cameras get the same position, size and projection and differ only in background; the
// comparison of the two renders depends on that. Position and size are read here once, so later
// changes to the fields do not move the cameras.
engine::Camera* ParticleExporterPro::MakeCamera(const char* name, Color background) {
  engine::GameObject* object = engine::GameObject::Create(name, transform());
  object->transform()->SetLocalPosition(cameraPso);
  object->SetTag("MainCamera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = cameraSize;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
  return camera;
}

void ParticleExporterPro::Start() {
  useRenderTexture = true;
  // Set before the folder is checked, so this rate applies even when nothing is exported.
  engine::Time::SetCaptureFramerate(frameRate);
  const std::optional<std::filesystem::path> resolved = ResolveFolder(folder);
  if (!resolved) return;
  std::error_code error;
  std::filesystem::create_directories(*resolved, error);
  if (error) {
    engine::Debug::LogError("ParticleExporterPro: could not make the folder " + resolved->string() + ": " +
                            error.message() + "; nothing is exported");
    return;
  }
  realFolder = resolved->string();
  // Saved before the first Capture can set the scale to 0; RestoreTimeScale puts this value back.
  originaltimescaleTime = engine::Time::timeScale();
  blackCam = MakeCamera("Black Camera", Color::black);
  whiteCam = MakeCamera("White Camera", Color::white);
  // Set last: each early return above leaves it false, and Update then never starts a capture.
  readyToCapture = true;
}

void ParticleExporterPro::Update() {
  if (!done && readyToCapture) StartCoroutine(Capture());
}

// Restores the scale as well, because the object may be destroyed while a Capture is still waiting
// with time stopped.
void ParticleExporterPro::OnDestroy() {
  ReleaseCapture();
  RestoreTimeScale();
}

void ParticleExporterPro::RestoreTimeScale() {
  // Acts only while this exporter holds the scale at 0, so a repeated call does not overwrite a
  // scale set elsewhere in the meantime.
  if (!m_timeScaleHeld) return;
  m_timeScaleHeld = false;
  engine::Time::SetTimeScale(originaltimescaleTime);
}

void ParticleExporterPro::ReleaseCapture() {
  FreeTexture(texb);
  FreeTexture(texw);
  FreeTexture(outputtex);
  FreeTarget(blackCamRenderTexture);
  FreeTarget(whiteCamRenderTexture);
}

// Reads from whichever render target is active, so the caller must activate the right one first.
// Without renderAll only half the screen width is read; the texture is at least one pixel wide
// because half of a width of 1 is 0.
std::shared_ptr<engine::Texture2D> ParticleExporterPro::GetTex2D(bool renderAll) {
  const int width = renderAll ? engine::Screen::width() : engine::Screen::width() / 2;
  const int height = engine::Screen::height();
  auto texture = std::make_shared<engine::Texture2D>(std::max(width, 1), height);
  texture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
  return texture;
}

// Borrows the camera and the active target, then puts both back as they were. Without a camera it
// answers null, and Capture writes no image for that frame.
std::shared_ptr<engine::Texture2D> ParticleExporterPro::CaptureWith(
    engine::Camera* camera, const std::shared_ptr<engine::RenderTexture>& target) {
  if (!camera) return nullptr;
  const std::shared_ptr<engine::RenderTexture> cameraTarget = camera->targetTexture();
  const std::shared_ptr<engine::RenderTexture> active = engine::RenderTexture::active();
  camera->SetTargetTexture(target);
  camera->Render();
  // Must come before GetTex2D, which would otherwise read the pixels of the previously active
  // target.
  engine::RenderTexture::SetActive(target);
  std::shared_ptr<engine::Texture2D> texture = GetTex2D(true);
  engine::RenderTexture::SetActive(active);
  camera->SetTargetTexture(cameraTarget);
  return texture;
}

engine::Routine ParticleExporterPro::Capture() {
  if (videoframe >= framesToCapture) {
    // An earlier coroutine may already have ended the run; the message and the release happen
    // once.
    if (done) co_return;
    engine::Debug::Log("Complete! " + std::to_string(videoframe) + " videoframes rendered (0 indexed)");
    done = true;
    ReleaseCapture();
    co_return;
  }
  char number[16];
  // The number is the engine's frame count, not videoframe, so a run can start at any number:
  // frame 7 gives "0007". It is taken before the wait and so names the frame in which the capture
  // began.
  std::snprintf(number, sizeof(number), "%04d", engine::Time::frameCount());
  const std::string name = realFolder + "/" + animationName + number + ".png";
  // The flag records that the scale is held, so that RestoreTimeScale knows there is something to
  // put back.
  if (!m_timeScaleHeld) {
    engine::Time::SetTimeScale(0.0f);
    m_timeScaleHeld = true;
  }
  co_await engine::WaitForEndOfFrame{};

  // One set of targets for the run, made again only when the screen changed size.
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  for (auto* target : {&blackCamRenderTexture, &whiteCamRenderTexture}) {
    if (*target && ((*target)->width() != width || (*target)->height() != height)) FreeTarget(*target);
    if (!*target) *target = std::make_shared<engine::RenderTexture>(width, height, 24);
  }
  // CaptureWith makes a new texture on each call, so the previous pair is freed first.
  FreeTexture(texb);
  FreeTexture(texw);
  texb = CaptureWith(blackCam.Get(), blackCamRenderTexture);
  texw = CaptureWith(whiteCam.Get(), whiteCamRenderTexture);

  if (texb && texw) {
    // The output texture is kept between frames and replaced only when the size changes.
    if (outputtex && (outputtex->width() != texb->width() || outputtex->height() != texb->height()))
      FreeTexture(outputtex);
    if (!outputtex) outputtex = std::make_shared<engine::Texture2D>(texb->width(), texb->height());
    ComposePixels(texb->GetPixels32(), texw->GetPixels32(), outputtex->Pixels(), cc, gt);
    // Only a written image counts towards framesToCapture; after a failure the run goes on with
    // later frames until enough images exist.
    if (WriteFile(name, outputtex->EncodeToPNG()))
      ++videoframe;
    else
      engine::Debug::LogError("ParticleExporterPro: could not write the image " + name);
  }
  // Reached whether or not an image was written, so a failed frame does not leave time stopped.
  RestoreTimeScale();
}

// Registers the type with its fields under their text names; cc and gt also pass their name
// tables. Start assigns whiteCam and blackCam itself once the folder is ready, replacing values
// set through these fields.
void RegisterParticleExporterPro() {
  using P = ParticleExporterPro;
  GameCommon::GameUnitCreater::RegisterGameType<P>()
      .Field("cc", &P::cc, P::CompareColorNames())
      .Field("gt", &P::gt, P::GetTypeNames())
      .Field("animationName", &P::animationName)
      .Field("folder", &P::folder)
      .Field("frameRate", &P::frameRate)
      .Field("framesToCapture", &P::framesToCapture)
      .Field("cameraPso", &P::cameraPso)
      .Field("whiteCam", &P::whiteCam)
      .Field("blackCam", &P::blackCam)
      .Field("cameraSize", &P::cameraSize);
}
