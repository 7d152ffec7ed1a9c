// The mesh combiner's atlas side: an AtlasBuilder component gathers the objects a combined mesh is
// made of and packs their materials' main textures into one atlas, whose layout it writes into its
// AtlasResult asset (which material sits in which rectangle). The headless engine keeps the layout
// only: no pixels are copied. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {

class GameObject;
class SkinnedMeshRenderer;

// The combiner's log levels; a line is written when its level is at or below the component's.
enum class MeshBakeLogLevel { none = 0, error = 1, warn = 2, info = 3, debug = 4, trace = 5 };

// Which packer lays out the atlas. The headless combiner packs every choice with the same shelf packer;
// the choice is kept for what reads it back.
enum class MeshBakePacking { EngineTexturePacker = 0, MeshBakerTexturePacker = 1, MeshBakerTexturePackerFast = 2 };

class AtlasResult final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "AtlasResult";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  struct Entry {
    std::shared_ptr<Material> material;
    // In the atlas's UV space (0..1).
    Rect rect;
  };

  explicit AtlasResult(std::string name = "AtlasResult");

  bool ContainsMaterial(const Material* material) const;
  // The rectangle of a material; the whole atlas for one it does not hold.
  Rect RectOf(const Material* material) const;

  const std::vector<Entry>& entries() const { return m_entries; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::shared_ptr<Material>& resultMaterial() const { return m_resultMaterial; }

 private:
  friend class AtlasBuilder;

  std::vector<Entry> m_entries;
  int m_width = 0;
  int m_height = 0;
  std::shared_ptr<Material> m_resultMaterial;
};

class AtlasBuilder final : public Behaviour {
  ENGINE_COMPONENT(AtlasBuilder)

 public:
  AtlasBuilder();
  ~AtlasBuilder() override;

  // The first skinned renderer of the object or its descendants, inactive ones included; null without.
  static SkinnedMeshRenderer* RendererOf(GameObject* object);

  std::shared_ptr<AtlasResult> textureBakeResults;
  std::shared_ptr<Material> resultMaterial;
  bool texturePackerForcePowerOfTwo = false;
  bool considerNonTextureProperties = false;
  MeshBakePacking packingAlgorithm = MeshBakePacking::MeshBakerTexturePacker;
  MeshBakeLogLevel logLevel = MeshBakeLogLevel::info;

  std::vector<Ref<GameObject>>& GetObjectsToCombine() { return m_objectsToCombine; }
  void SetObjectsToCombine(std::vector<Ref<GameObject>> objects) { m_objectsToCombine = std::move(objects); }

  // Packs the main textures ("_MainTex"; a material without one counts as 16 × 16) of the distinct
  // shared materials of the listed live objects, in order of first use, into `textureBakeResults`
  // (made when missing), whose result material becomes `resultMaterial`. False, with an error line,
  // when no listed object has a material.
  bool CreateAtlases();

 private:
  std::vector<Ref<GameObject>> m_objectsToCombine;
};

}  // namespace engine
