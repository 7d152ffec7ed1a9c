// Renderers: what draws a mesh or particles with materials. The headless engine draws nothing; a
// renderer keeps the materials and their render queues, which is what UI ordering of models and
// effects works on.
//
// Two views of the materials, as game engines have them:
//   sharedMaterials  the assets themselves, shared with every other renderer that uses them
//   materials        this renderer's own instances: made on first access by copying each shared
//                    material (named "<name> (Instance)"), and from then on the renderer's materials;
//                    setting the shared materials again drops the instances. Once instanced, the
//                    shared view answers the instances too, as they are what the renderer draws with.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderComponents.h"

namespace engine {

class Renderer : public Component {
 public:
  ~Renderer() override;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // Enabled and on an object active in the hierarchy.
  bool isVisibleInHierarchy() const;

  // The first material; null without any.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // The renderer's own instances (made now if need be); null slots stay null.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();
  // Instances made already (no copy is made by asking).
  bool hasMaterialInstances() const { return m_instanced; }

  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // Where it draws in the world: its mesh filter's mesh bounds (a skinned renderer's local bounds, a
  // quad's rectangle) through its object's transform; a renderer without a mesh is a point at its object.
  Bounds worldBounds() const;

  // Every renderer alive, in creation order.
  static const std::vector<Renderer*>& All();

 protected:
  Renderer();

 private:
  // Content authors the shared materials and the sorting order.
  friend void RegisterRenderComponents();

  std::vector<std::shared_ptr<Material>> m_shared;
  std::vector<std::shared_ptr<Material>> m_instances;
  bool m_enabled = true;
  bool m_instanced = false;
  int m_sortingOrder = 0;
};

// The mesh a mesh renderer draws.
class MeshFilter final : public Component {
  ENGINE_COMPONENT(MeshFilter)

 public:
  MeshFilter();
  ~MeshFilter() override;

  std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer final : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)

 public:
  MeshRenderer();
  ~MeshRenderer() override;
};

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// A mesh moved by bones: bone i of the mesh's bone weights is bones[i], placed by bindposes[i]. The
// local bounds are what culling uses, since the bones move the vertices away from the mesh's own box.
class SkinnedMeshRenderer final : public Renderer {
  ENGINE_COMPONENT(SkinnedMeshRenderer)

 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  Bounds localBounds;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  bool useLightProbes = true;
  bool updateWhenOffscreen = false;
};

// The renderer of a particle system: one material in practice.
class ParticleSystemRenderer final : public Renderer {
  ENGINE_COMPONENT(ParticleSystemRenderer)

 public:
  ParticleSystemRenderer();
  ~ParticleSystemRenderer() override;
};

}  // namespace engine
