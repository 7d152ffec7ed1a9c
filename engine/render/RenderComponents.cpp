#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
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
