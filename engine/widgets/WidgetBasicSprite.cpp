/*
 * Builds the single quad a sprite draws and marks the widget changed when its picture is replaced.
 * OnFill takes the local edges and sends them through SimpleFill for the Simple type alone; the
 * other types draw the full rectangle, and FillOffset has no effect on them. The setters store and
 * mark, so new geometry waits for a panel pass.
 */
#include "engine/widgets/WidgetBasicSprite.h"

#include <utility>

namespace engine {

WidgetBasicSprite::WidgetBasicSprite() = default;
WidgetBasicSprite::~WidgetBasicSprite() = default;

WidgetBasicSprite::Quad WidgetBasicSprite::SimpleFill(Vector4 d, Rect uv, int fillOffset) {
  float left = d.x;
  float bottom = d.y;
  float right = d.z;
  float top = d.w;
  float u0 = uv.XMin();
  float v0 = uv.YMin();
  float u1 = uv.XMax();
  float v1 = uv.YMax();
  if (fillOffset > 0) {
    const float inset = static_cast<float>(fillOffset);
    left += inset;
    bottom += inset;
    right -= inset;
    top -= inset;
    const float shrunkWidth = right - left;
    // A rectangle inset past its own middle has no width to keep the texture's scale over: the
    // geometry collapses and the texture rectangle is left alone rather than divided by zero.
    if (shrunkWidth > 0.0f) {
      // With a width of 100, an inset of 10 and a uv width of 1, the shrunken width is 80 and
      // uvInset is 10 × 1 / 80 = 0.125, so u runs from 0.125 to 0.875.
      const float uvInset = inset * uv.width / shrunkWidth;
      u0 += uvInset;
      v0 += uvInset;
      u1 -= uvInset;
      v1 -= uvInset;
    }
  }
  Quad quad;
  quad.vertices = {Vector2(left, bottom), Vector2(left, top), Vector2(right, top), Vector2(right, bottom)};
  quad.uvs = {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)};
  return quad;
}

void WidgetBasicSprite::OnFill(WidgetGeometry& geometry) {
  const Vector4 d = drawingDimensions();
  if (type != Type::Simple) {
    AddQuad(geometry, d, Vector4(uvRect.XMin(), uvRect.YMin(), uvRect.XMax(), uvRect.YMax()));
    return;
  }
  const Quad quad = SimpleFill(d, uvRect, FillOffset);
  // Corners 0 and 2 are bottom-left and top-right, which together give the four edges AddQuad
  // expects.
  AddQuad(geometry, Vector4(quad.vertices[0].x, quad.vertices[0].y, quad.vertices[2].x, quad.vertices[2].y),
          Vector4(quad.uvs[0].x, quad.uvs[0].y, quad.uvs[2].x, quad.uvs[2].y));
}

WidgetSprite::WidgetSprite() = default;
WidgetSprite::~WidgetSprite() = default;

void WidgetSprite::SetSpriteName(std::string name) {
  if (m_spriteName == name) return;
  m_spriteName = std::move(name);
  MarkAsChanged();
}

WidgetTexture::WidgetTexture() = default;
WidgetTexture::~WidgetTexture() = default;

void WidgetTexture::SetMainTexture(std::shared_ptr<Texture> texture) {
  if (m_mainTexture == texture) return;
  m_mainTexture = std::move(texture);
  MarkAsChanged();
}

}  // namespace engine
