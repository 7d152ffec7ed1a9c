/*
 * Turns the materials used by a list of objects into rectangles of one atlas. CreateAtlases
 * gathers each distinct material once, packs the texture sizes in whole pixels on shelves, then
 * divides by the atlas size to get UV rectangles. CombinedMesh reads those through RectOf and
 * finds renderers with the same RendererOf, so both sides look at the same renderer of an object.
 */
#include "engine/meshbake/AtlasBuilder.h"

#include <algorithm>
#include <bit>
#include <unordered_set>
#include <utility>

#include "engine/content/Texture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kUntexturedSize = 16;

// 100 becomes 128 and 64 stays 64; anything below 1 becomes 1.
int RoundUpToPowerOfTwo(int value) {
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(value, 1))));
}

struct Placed {
  int x = 0, y = 0, width = 0, height = 0;
};

// Shelves: the tallest first, each shelf filled left to right up to a width that keeps the atlas
// near square. Sizes are whole pixels; the result is the atlas size.
std::pair<int, int> PackShelves(std::vector<Placed>& boxes) {
  long long area = 0;
  int widest = 0;
  for (const Placed& box : boxes) {
    area += static_cast<long long>(box.width) * box.height;
    widest = std::max(widest, box.width);
  }
  int rowWidth = 1;
  while (static_cast<long long>(rowWidth) * rowWidth < area) rowWidth *= 2;
  // A box wider than the near-square guess widens the shelves: one of 256 × 4 has area 1024, which
  // suggests 32, so the width becomes 256.
  rowWidth = std::max(rowWidth, widest);
  std::vector<size_t> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only indices are sorted, so box i still belongs to the caller's material i; the stable sort
  // keeps equal heights in input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].height > boxes[b].height; });
  int x = 0, y = 0, shelfHeight = 0, usedWidth = 0;
  // Squares of 64, 32 and 16 have area 5376, so the shelf width is 128; they land at x 0, 64 and
  // 96, and the result is 112 × 64.
  for (size_t index : order) {
    Placed& box = boxes[index];
    if (x > 0 && x + box.width > rowWidth) {
      y += shelfHeight;
      x = 0;
      shelfHeight = 0;
    }
    box.x = x;
    box.y = y;
    x += box.width;
    usedWidth = std::max(usedWidth, x);
    shelfHeight = std::max(shelfHeight, box.height);
  }
  return {usedWidth, y + shelfHeight};
}

}  // namespace

AtlasResult::AtlasResult(std::string name) : Object(std::move(name)) {}

bool AtlasResult::ContainsMaterial(const Material* material) const {
  if (!material) return false;
  for (const Entry& entry : m_entries)
    if (entry.material.get() == material) return true;
  return false;
}

Rect AtlasResult::RectOf(const Material* material) const {
  for (const Entry& entry : m_entries)
    if (entry.material.get() == material) return entry.rect;
  return Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

AtlasBuilder::AtlasBuilder() = default;
AtlasBuilder::~AtlasBuilder() = default;

SkinnedMeshRenderer* AtlasBuilder::RendererOf(GameObject* object) {
  return object ? object->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

bool AtlasBuilder::CreateAtlases() {
  std::vector<std::shared_ptr<Material>> materials;
  std::unordered_set<const Material*> seen;
  for (const Ref<GameObject>& object : m_objectsToCombine) {
    SkinnedMeshRenderer* renderer = RendererOf(object.Get());
    if (!renderer) continue;
    for (const std::shared_ptr<Material>& material : renderer->sharedMaterials())
      if (material && seen.insert(material.get()).second) materials.push_back(material);
  }
  if (!textureBakeResults) textureBakeResults = std::make_shared<AtlasResult>();
  AtlasResult& result = *textureBakeResults;
  // An existing asset is refilled in place, so holders of the pointer see the new layout; after a
  // failed call it has no entries and size 0.
  result.m_entries.clear();
  result.m_width = 0;
  result.m_height = 0;
  result.m_resultMaterial = resultMaterial;
  if (materials.empty()) {
    if (logLevel >= MeshBakeLogLevel::error)
      Debug::LogError("AtlasBuilder '" + gameObject()->name() + "': no object to combine has a material");
    return false;
  }
  std::vector<Placed> boxes(materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    const std::shared_ptr<Texture> texture = materials[i]->GetTexture("_MainTex");
    // At least one pixel each way keeps the atlas size above zero for the divisions below.
    boxes[i].width = texture ? std::max(texture->width(), 1) : kUntexturedSize;
    boxes[i].height = texture ? std::max(texture->height(), 1) : kUntexturedSize;
  }
  auto [width, height] = PackShelves(boxes);
  if (texturePackerForcePowerOfTwo) {
    // Must come before the rectangles, which are fractions of the final size: a box 64 wide covers
    // 64/112 of the unrounded width but 0.5 of 128.
    width = RoundUpToPowerOfTwo(width);
    height = RoundUpToPowerOfTwo(height);
  }
  result.m_width = width;
  result.m_height = height;
  result.m_entries.reserve(materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    const Placed& box = boxes[i];
    result.m_entries.push_back(
        {materials[i], Rect(static_cast<float>(box.x) / width, static_cast<float>(box.y) / height,
                            static_cast<float>(box.width) / width, static_cast<float>(box.height) / height)});
  }
  return true;
}

}  // namespace engine
