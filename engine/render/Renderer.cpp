/*
 * Holds the behaviour renderers share: a list of living instances, a world-space box, and the
 * switch between shared materials and per-renderer copies. m_instanced decides which material list
 * is current; asking for materials() sets it, setting shared materials clears it, and the
 * single-material calls go through the list versions so that they follow the same switch.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

namespace {

std::vector<Renderer*>& Living() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

// The box's eight corners through `matrix`, boxed again.
Bounds Transformed(const Bounds& local, const Matrix4x4& matrix) {
  Vector3 low(0, 0, 0);
  Vector3 high(0, 0, 0);
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the index choose the sides in x, y and z: corner 5 is (+1, -1, +1).
    const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    const Vector3 point = matrix.MultiplyPoint3x4(
        local.center + Vector3(local.extents.x * sign.x, local.extents.y * sign.y, local.extents.z * sign.z));
    // The first corner replaces the zero start values; otherwise a box spanning 4 to 6 would be
    // stretched to 0 to 6.
    low = corner == 0 ? point : Vector3::Min(low, point);
    high = corner == 0 ? point : Vector3::Max(high, point);
  }
  return Bounds((low + high) * 0.5f, high - low);
}

}  // namespace

Renderer::Renderer() { Living().push_back(this); }

Renderer::~Renderer() {
  auto& living = Living();
  living.erase(std::find(living.begin(), living.end(), this));
}

const std::vector<Renderer*>& Renderer::All() { return Living(); }

Bounds Renderer::worldBounds() const {
  const Transform& pose = *transform();
  Bounds local(Vector3::zero, Vector3::zero);
  // The types with bounds of their own come before the mesh filter lookup; when no case applies,
  // the box stays zero-sized at the object's position.
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(this)) {
    local = skinned->localBounds;
  } else if (const auto* quad = dynamic_cast<const QuadRenderer*>(this)) {
    local = Bounds(Vector3::zero, Vector3(quad->size.x, quad->size.y, 0.0f));
  } else if (const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
    local = filter->sharedMesh->bounds;
  }
  return Transformed(local, pose.localToWorldMatrix());
}

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

bool Renderer::isVisibleInHierarchy() const { return m_enabled && gameObject()->activeInHierarchy(); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  const auto& shared = sharedMaterials();
  return shared.empty() ? nullptr : shared.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
  return m_instanced ? m_instances : m_shared;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_shared = std::move(materials);
  // Copies made earlier are dropped, so the next materials() call copies the new set.
  m_instances.clear();
  m_instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (!m_instanced) {
    m_instances.clear();
    m_instances.reserve(m_shared.size());
    // An empty slot still takes its place, so that indices match the shared list.
    for (const auto& shared : m_shared)
      m_instances.push_back(shared ? std::make_shared<Material>(shared->name() + " (Instance)", *shared) : nullptr);
    // A flag, not a test for an empty list, since a renderer without materials also counts as
    // instanced.
    m_instanced = true;
  }
  return m_instances;
}

std::shared_ptr<Material> Renderer::material() {
  const auto& own = materials();
  return own.empty() ? nullptr : own.front();
}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;
SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;
ParticleSystemRenderer::ParticleSystemRenderer() = default;
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

}  // namespace engine
