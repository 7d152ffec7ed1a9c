// Sprites: a widget drawing a rectangle of a texture. WidgetBasicSprite holds the fill types and the
// geometry; WidgetSprite names its picture in an atlas; WidgetTexture shows a whole texture of its own
// (a file's, or one a camera renders into).
//
// The game's own extension: `FillOffset`, an inset of simple fills (see SimpleFill). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/content/Texture.h"
#include "engine/core/AssetPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/widgets/Widget.h"

namespace engine {

class WidgetBasicSprite : public Widget {
  ENGINE_COMPONENT(WidgetBasicSprite)

 public:
  enum class Type { Simple, Sliced, Tiled, Filled, Advanced };

  // Four vertices (bottom-left, top-left, top-right, bottom-right) and their texture coordinates.
  struct Quad {
    std::array<Vector2, 4> vertices;
    std::array<Vector2, 4> uvs;
  };

  WidgetBasicSprite();
  ~WidgetBasicSprite() override;

  // Authored.
  Type type = Type::Simple;
  // The texture rectangle, in texture coordinates.
  Rect uvRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);

  // --- The game's extension ---
  // Authored: inset in pixels of simple-fill geometry on all four sides.
  int FillOffset = 0;

  // The simple fill of `dimensions` (left, bottom, right, top) with texture rectangle `uv`. With
  // `fillOffset` F > 0 the rectangle shrinks by F on every side, and the texture rectangle on every
  // side by F × uv width ÷ the shrunken width, so the picture keeps its scale. F ≤ 0 changes nothing.
  static Quad SimpleFill(Vector4 dimensions, Rect uv, int fillOffset);

 protected:
  void OnFill(WidgetGeometry& geometry) override;
};

class WidgetSprite final : public WidgetBasicSprite {
  ENGINE_COMPONENT(WidgetSprite)

 public:
  WidgetSprite();
  ~WidgetSprite() override;

  const std::string& spriteName() const { return m_spriteName; }
  void SetSpriteName(std::string name);

 private:
  friend void RegisterWidgetComponents();

  std::string m_spriteName;
};

class WidgetTexture final : public WidgetBasicSprite {
  ENGINE_COMPONENT(WidgetTexture)

 public:
  WidgetTexture();
  ~WidgetTexture() override;

  // Null until one is given, and once it is destroyed.
  std::shared_ptr<Texture> mainTexture() const { return m_mainTexture.lock(); }
  void SetMainTexture(std::shared_ptr<Texture> texture);

 private:
  AssetPtr<Texture> m_mainTexture;
};

}  // namespace engine
