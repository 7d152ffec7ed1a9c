#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTexture.h"

namespace engine::detail {
namespace {

struct Screenbuffer {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

Screenbuffer& ScreenBuffer() {
  static Screenbuffer screen;
  return screen;
}

Texture2D::PixelSource ActivePixels() {
  if (const auto texture = RenderTexture::active()) {
    const std::span<Color32> pixels = texture->Pixels();
    return {pixels.data(), texture->width(), texture->height()};
  }
  const std::span<Color32> pixels = ScreenPixels();
  const Screenbuffer& screen = ScreenBuffer();
  return {pixels.data(), screen.width, screen.height};
}

struct Target {
  Color32* pixels = nullptr;
  int width = 0;
  int height = 0;
};

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// One quad as the camera sees it: its corners in target pixels and its distance along the view.
struct Projected {
  Point corners[4];
  float depth = 0.0f;
  Color color;
};

Color32 Clamped(Color color) {
  const auto byte = [](float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return Color32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

// Fills the pixels whose centres lie inside the convex quad, row by row between the edges' crossings.
void FillQuad(const Target& target, int x0, int y0, int x1, int y1, const Projected& quad) {
  const float alpha = std::clamp(quad.color.a, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  const float keep = 1.0f - alpha;
  const float r = std::clamp(quad.color.r, 0.0f, 1.0f) * alpha * 255.0f;
  const float g = std::clamp(quad.color.g, 0.0f, 1.0f) * alpha * 255.0f;
  const float b = std::clamp(quad.color.b, 0.0f, 1.0f) * alpha * 255.0f;
  const float a = alpha * 255.0f;
  const Color32 solid = Clamped(Color(quad.color.r, quad.color.g, quad.color.b, 1.0f));

  float minY = quad.corners[0].y;
  float maxY = minY;
  for (const Point& corner : quad.corners) {
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  const int rowFrom = std::max(y0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int rowTo = std::min(y1, static_cast<int>(std::ceil(maxY - 0.5f)));
  for (int y = rowFrom; y < rowTo; ++y) {
    const float centreY = static_cast<float>(y) + 0.5f;
    float left = INFINITY;
    float right = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      const Point& from = quad.corners[i];
      const Point& to = quad.corners[(i + 1) % 4];
      if ((from.y <= centreY) == (to.y <= centreY)) continue;
      const float x = from.x + (centreY - from.y) / (to.y - from.y) * (to.x - from.x);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (!(left < right)) continue;
    const int columnFrom = std::max(x0, static_cast<int>(std::ceil(left - 0.5f)));
    const int columnTo = std::min(x1, static_cast<int>(std::ceil(right - 0.5f)));
    if (columnFrom >= columnTo) continue;
    Color32* row = target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width);
    if (alpha >= 1.0f) {
      std::fill(row + columnFrom, row + columnTo, solid);
      continue;
    }
    for (int x = columnFrom; x < columnTo; ++x) {
      Color32& pixel = row[x];
      pixel.r = static_cast<std::uint8_t>(r + pixel.r * keep + 0.5f);
      pixel.g = static_cast<std::uint8_t>(g + pixel.g * keep + 0.5f);
      pixel.b = static_cast<std::uint8_t>(b + pixel.b * keep + 0.5f);
      pixel.a = static_cast<std::uint8_t>(a + pixel.a * keep + 0.5f);
    }
  }
}

const char kHookKey = 0;

// The screen and the active target belong to the run that drew them.
void Forget() {
  ScreenBuffer() = Screenbuffer{};
  RenderTexture::SetActive(nullptr);
}

}  // namespace

void InstallPixelSource() {
  Texture2D::SetPixelSource(&ActivePixels);
  Player::AddShutdownHook(&kHookKey, &Forget);
}

std::span<Color32> ScreenPixels() {
  Screenbuffer& screen = ScreenBuffer();
  if (screen.width != Screen::width() || screen.height != Screen::height() || screen.pixels.empty()) {
    screen.width = Screen::width();
    screen.height = Screen::height();
    screen.pixels.assign(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height),
                         Color32(0, 0, 0, 255));
  }
  return screen.pixels;
}

void ClearScreen() {
  const std::span<Color32> pixels = ScreenPixels();
  std::fill(pixels.begin(), pixels.end(), Color32(0, 0, 0, 255));
}

void DrawCamera(Camera& camera) {
  InstallPixelSource();
  Target target;
  if (const auto& texture = camera.targetTexture()) {
    const std::span<Color32> pixels = texture->Pixels();
    if (pixels.empty()) return;
    target = {pixels.data(), texture->width(), texture->height()};
  } else {
    target = {ScreenPixels().data(), ScreenBuffer().width, ScreenBuffer().height};
  }

  const float width = static_cast<float>(target.width);
  const float height = static_cast<float>(target.height);
  const int x0 = std::clamp(static_cast<int>(std::lround(camera.rect.x * width)), 0, target.width);
  const int y0 = std::clamp(static_cast<int>(std::lround(camera.rect.y * height)), 0, target.height);
  const int x1 =
      std::clamp(static_cast<int>(std::lround((camera.rect.x + camera.rect.width) * width)), 0, target.width);
  const int y1 =
      std::clamp(static_cast<int>(std::lround((camera.rect.y + camera.rect.height) * height)), 0, target.height);
  if (x0 >= x1 || y0 >= y1) return;

  if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
    const Color32 clear = Clamped(camera.backgroundColor);
    for (int y = y0; y < y1; ++y) {
      Color32* row = target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width);
      std::fill(row + x0, row + x1, clear);
    }
  }

  // Through the camera's own matrices, overridden or not, so that a mirrored view or an oblique near
  // plane lands in the target as it would on a device. The viewport keeps its place even where the
  // target cuts it: a viewport partly off the target shows the part that is on it.
  const Matrix4x4 worldToView = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
  const Matrix4x4 worldToClip = projection * worldToView;
  // An affine projection (orthographic) has no eye for a corner to be behind.
  const bool perspective =
      projection(3, 0) != 0.0f || projection(3, 1) != 0.0f || projection(3, 2) != 0.0f || projection(3, 3) != 1.0f;
  const float left = camera.rect.x * width;
  const float bottom = camera.rect.y * height;
  const float viewportWidth = camera.rect.width * width;
  const float viewportHeight = camera.rect.height * height;
  const auto clipOf = [&worldToClip](Vector3 world) { return worldToClip * Vector4(world.x, world.y, world.z, 1.0f); };
  std::vector<Projected> quads;
  for (QuadRenderer* quad : QuadRenderer::All()) {
    if (!quad->isVisibleInHierarchy()) continue;
    const int layer = quad->gameObject()->layer();
    if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0) continue;
    const Transform& place = *quad->transform();
    // Its centre between the near and the far plane, or the quad is not drawn.
    const Vector4 centre = clipOf(place.position());
    if (!(centre.w > 0.0f) || centre.z < -centre.w || centre.z > centre.w) continue;
    const float hx = quad->size.x * 0.5f;
    const float hy = quad->size.y * 0.5f;
    const Vector3 local[4] = {Vector3(-hx, -hy, 0.0f), Vector3(hx, -hy, 0.0f), Vector3(hx, hy, 0.0f),
                              Vector3(-hx, hy, 0.0f)};
    Projected projected;
    projected.color = quad->color;
    // The view looks down -z.
    projected.depth = -worldToView.MultiplyPoint3x4(place.position()).z;
    bool behind = false;
    for (int i = 0; i < 4; ++i) {
      const Vector4 clip = clipOf(place.TransformPoint(local[i]));
      // A corner at or behind the eye, or nearer than the near plane, has no place on the screen;
      // clipping such quads can come later.
      if (perspective && (!(clip.w > 0.0f) || clip.z < -clip.w)) {
        behind = true;
        break;
      }
      const float ndcX = clip.x / clip.w;
      const float ndcY = clip.y / clip.w;
      projected.corners[i] = {left + (ndcX * 0.5f + 0.5f) * viewportWidth,
                              bottom + (ndcY * 0.5f + 0.5f) * viewportHeight};
    }
    if (!behind) quads.push_back(projected);
  }
  std::stable_sort(quads.begin(), quads.end(),
                   [](const Projected& a, const Projected& b) { return a.depth > b.depth; });
  for (const Projected& quad : quads) FillQuad(target, x0, y0, x1, y1, quad);
}

}  // namespace engine::detail
