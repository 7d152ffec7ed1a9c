// What each camera render did, for tests to read: off unless turned on, as keeping it costs a copy of
// every drawn renderer's materials. A render nested in another (a reflection rendered while a camera
// tells its renderers) is logged before the render it is nested in, which logs once it has told them
// all. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

struct RenderLogEntry {
  std::string camera;
  // The target texture's name; empty for the screen.
  std::string target;
  Matrix4x4 worldToCamera;
  Matrix4x4 projection;
  bool invertCulling = false;
  int pixelLightCount = 0;
  struct Drawn {
    std::string object;
    // Copies of its shared materials as they were when the camera drew.
    std::vector<std::shared_ptr<Material>> materials;
  };
  std::vector<Drawn> drawn;
};

class RenderLog {
 public:
  static bool enabled;
  static std::vector<RenderLogEntry>& entries();
  // Empties the log and turns it off.
  static void Reset();
};

}  // namespace engine
