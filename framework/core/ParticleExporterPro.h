// Exports an effect frame by frame as PNG images with transparency: two orthographic cameras, one over
// black and one over white, capture each frame at a fixed capture frame rate; where the white capture
// is brighter than the black one the effect lets the background through, which gives each pixel's
// alpha, and the colour is the chosen capture's divided by that alpha.
//
// The exporter keeps one set of capture textures (two render textures, the two read-backs, the output)
// for the whole run and frees it when the run is done or the exporter is destroyed; the cameras'
// targets and the active render target are put back after every capture, and the game time scale
// after every capture, written or not. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

class ParticleExporterPro : public engine::Behaviour {
  ENGINE_COMPONENT(ParticleExporterPro)

 public:
  enum class CompareColor : std::int32_t { Red = 0, Green = 1, Blue = 2, All = 3 };
  enum class GetType : std::int32_t { Black = 0, White = 1 };
  static engine::EnumNameTable<CompareColor> CompareColorNames();
  static engine::EnumNameTable<GetType> GetTypeNames();

  ParticleExporterPro();
  ~ParticleExporterPro() override;

  CompareColor cc = CompareColor::Red;
  GetType gt = GetType::Black;
  std::string animationName;
  std::string folder = "ParticlePng";
  int frameRate = 25;
  int framesToCapture = 25;
  engine::Vector3 cameraPso;
  engine::Ref<engine::Camera> whiteCam;
  engine::Ref<engine::Camera> blackCam;
  float cameraSize = 5.68f;
  bool useRenderTexture = false;
  int videoframe = 0;
  float originaltimescaleTime = 1.0f;
  std::string realFolder;
  bool done = false;
  bool readyToCapture = false;
  std::shared_ptr<engine::Texture2D> texb;
  std::shared_ptr<engine::Texture2D> texw;
  std::shared_ptr<engine::Texture2D> outputtex;
  std::shared_ptr<engine::RenderTexture> blackCamRenderTexture;
  std::shared_ptr<engine::RenderTexture> whiteCamRenderTexture;

  // The per-frame capture routine.
  engine::Routine Capture();
  // A new texture of the screen's height and its full width (half of it, rounded down, when `renderAll`
  // is false), read from the active render target at (0, 0).
  std::shared_ptr<engine::Texture2D> GetTex2D(bool renderAll);

  // The per-pixel pass: each output pixel from the black and white captures' pixels at the same place.
  // Alpha is 1 minus the chosen difference, clamped to 0..1; each colour channel is the chosen
  // capture's divided by alpha, clamped to 0..1; alpha 0 gives transparent black. The three spans are
  // equally long (the output's length is used).
  static void ComposePixels(std::span<const engine::Color32> black, std::span<const engine::Color32> white,
                            std::span<engine::Color32> output, CompareColor cc, GetType gt);
  // The same for one pixel, in colours (0..1).
  static engine::Color ComposePixel(engine::Color black, engine::Color white, CompareColor cc, GetType gt);

  // Where a `folder` is written: a relative one under the persistent data folder, an absolute one as
  // it stands; then, while that exists, the name followed by 1, 2, 3 ... Nothing, logged, for a folder
  // outside the data folder or when no free name is found.
  static std::optional<std::filesystem::path> ResolveFolder(std::string_view folder);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Camera* MakeCamera(const char* name, engine::Color background);
  // Renders `camera` into `target` and reads it back, putting the camera's target and the active target
  // back; null without a camera.
  std::shared_ptr<engine::Texture2D> CaptureWith(engine::Camera* camera,
                                                 const std::shared_ptr<engine::RenderTexture>& target);
  void ReleaseCapture();
  void RestoreTimeScale();

  // Set between a capture's hold of the time scale and its restore.
  bool m_timeScaleHeld = false;
};

// Registers the exporter with its authored fields.
void RegisterParticleExporterPro();
