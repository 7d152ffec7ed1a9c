#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

template <class T, class Materials, class Order, class Enabled>
void RegisterRenderer(Materials materials, Order sortingOrder, Enabled enabled) {
  ComponentRegistry::Register<T>()
      .Field("materials", materials)
      .Field("sortingOrder", sortingOrder)
      .Field("enabled", enabled);
}

}  // namespace

void RegisterRenderComponents() {
  // The members are private to Renderer: taken here, where they are reachable.
  const auto materials = &Renderer::m_shared;
  const auto sortingOrder = &Renderer::m_sortingOrder;
  const auto enabled = &Renderer::m_enabled;
  RegisterRenderer<MeshRenderer>(materials, sortingOrder, enabled);
  RegisterRenderer<SkinnedMeshRenderer>(materials, sortingOrder, enabled);
  ComponentRegistry::Register<SkinnedMeshRenderer>()
      .Field("mesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows)
      .Field("useLightProbes", &SkinnedMeshRenderer::useLightProbes)
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
      .Field("shadowCastingMode", &SkinnedMeshRenderer::shadowCastingMode,
             {{"Off", ShadowCastingMode::Off},
              {"On", ShadowCastingMode::On},
              {"TwoSided", ShadowCastingMode::TwoSided},
              {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
  ComponentRegistry::Register<Light>()
      .Field("type", &Light::type,
             {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}})
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadowBias", &Light::shadowBias);
  RegisterRenderer<ParticleSystemRenderer>(materials, sortingOrder, enabled);
  ComponentRegistry::Register<Camera>()
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags, CameraClearFlagsNames())
      .Field("backgroundColor", &Camera::backgroundColor);
  ComponentRegistry::Register<QuadRenderer>()
      .Field("enabled", enabled)
      .Field("color", &QuadRenderer::color)
      .Field("size", &QuadRenderer::size);
  detail::InstallPixelSource();
}

}  // namespace engine
