#include "engine/render/Renderer.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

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
  m_instances.clear();
  m_instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (!m_instanced) {
    m_instances.clear();
    m_instances.reserve(m_shared.size());
    for (const auto& shared : m_shared)
      m_instances.push_back(shared ? std::make_shared<Material>(shared->name() + " (Instance)", *shared) : nullptr);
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
