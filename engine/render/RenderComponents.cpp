/*
 * Ties the names content uses for component fields to the C++ members behind them. Everything
 * happens in one start-up call: it takes pointers to three Renderer members, hands them to a
 * template shared by the renderer types that author materials, and adds a type's own fields by
 * chaining on the builder. It also installs the source that pixels are read back from.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// The three members come in as arguments because the friendship in Renderer covers
// RegisterRenderComponents alone; naming them inside this template would not compile. The builder
// is returned so that a caller can chain the type's own fields.
template <class T, class Materials, class Order, class Enabled>
ComponentRegistry::Builder<T> RegisterRenderer(Materials materials, Order sortingOrder, Enabled enabled) {
  return ComponentRegistry::Register<T>()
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
  ComponentRegistry::Register<MeshFilter>().Field("mesh", &MeshFilter::sharedMesh);
  ComponentRegistry::Register<Skybox>().Field("material", &Skybox::material);
  ComponentRegistry::Register<FlareLayer>();
  RegisterRenderer<SkinnedMeshRenderer>(materials, sortingOrder, enabled);
  // Registers the type a second time to reach its builder again, so these fields join the three
  // given by the helper above.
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
  // DrawCamera tests cullingMask one bit per layer: a quad on layer 3 is drawn only if the mask
  // contains 1 << 3, which is 8.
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
  // Registered without the helper: a quad is filled with its colour alone, so it offers neither
  // materials nor a sorting order, and DrawCamera orders quads by depth.
  ComponentRegistry::Register<QuadRenderer>()
      .Field("enabled", enabled)
      .Field("color", &QuadRenderer::color)
      .Field("size", &QuadRenderer::size);
  // Done here so that pixels can be read back before any camera has drawn; DrawCamera and
  // RenderTexture::SetActive repeat the call, which is idempotent.
  detail::InstallPixelSource();
  // Effects: particle systems, animators and trails.
  ComponentRegistry::Register<ParticleSystem>()
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("playbackSpeed", &ParticleSystem::playbackSpeed)
      .Field("startColor", &ParticleSystem::startColor);
  ComponentRegistry::Register<Animator>()
      .Field("states", &Animator::states)
      .Field("lengths", &Animator::lengths)
      .Field("loops", &Animator::loops)
      .Field("layers", &Animator::layers)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::m_speed);
  RegisterRenderer<TrailRenderer>(materials, sortingOrder, enabled)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth);
}

}  // namespace engine
