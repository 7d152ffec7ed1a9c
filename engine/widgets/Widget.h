// A widget: something a panel draws — a rectangle of `width` × `height` pixels around its pivot, with
// a depth (its order inside the panel), a colour and alpha, and a material that decides which widgets
// batch together. The panel nearest above it (at or above its own object) draws it; WidgetPanel.h
// gives the batching and the render queues. Subclasses fill their geometry (labels, sprites).
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class WidgetDrawCall;
class WidgetPanel;

// Vertices in the widget's local space with their texture coordinates and colours, one quad per
// four vertices.
struct WidgetGeometry {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;

  void Clear() {
    vertices.clear();
    uvs.clear();
    colors.clear();
  }
};

class Widget : public Behaviour {
  ENGINE_COMPONENT(Widget)

 public:
  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  // As the content and the scripts name them.
  static EnumNameTable<Pivot> PivotNames();

  Widget();
  ~Widget() override;

  int depth() const { return m_depth; }
  // The panel re-sorts at its next pass, not now.
  void SetDepth(int depth);
  Color color() const { return m_color; }
  void SetColor(Color color);
  float alpha() const { return m_color.a; }
  void SetAlpha(float alpha);
  // Alpha times the panel's alpha.
  float finalAlpha() const;

  int width() const { return m_width; }
  int height() const { return m_height; }
  // At least 2 pixels, as a zero-sized widget has no corners to anchor or click.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetDimensions(int width, int height);
  Pivot pivot() const { return m_pivot; }
  void SetPivot(Pivot pivot);
  // The pivot as a fraction of the rectangle: (0, 0) bottom-left, (1, 1) top-right.
  Vector2 pivotOffset() const;
  // Local edges: left, bottom, right, top.
  Vector4 drawingDimensions() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> localCorners() const;
  std::array<Vector3, 4> worldCorners() const;

  const std::shared_ptr<Material>& material() const { return m_material; }
  void SetMaterial(std::shared_ptr<Material> material);

  // The panel that draws it; null while it has none (no panel above, or not enabled).
  WidgetPanel* panel() const { return m_panel; }
  // The batch it was drawn in at the panels' last pass; null until then.
  WidgetDrawCall* drawCall() const { return m_drawCall; }
  // Asks for new geometry at the next pass.
  void MarkAsChanged();
  // The geometry of the last pass.
  const WidgetGeometry& geometry() const { return m_geometry; }
  // Looks for its panel again (after its object moved to another parent).
  void ParentHasChanged();

  // Runs `callback` once, the next time the widget is drawn (at a panel pass in which it has a draw
  // call), then forgets it. One callback per key: the key is the instance id of whatever the callback
  // serves (the model being placed over the widget, say), so asking again for the same model before
  // the widget has drawn changes nothing and answers false.
  using RenderCallback = std::function<void(WidgetDrawCall&)>;
  bool AddOneTimeRenderCallback(int key, RenderCallback callback);
  bool HasOneTimeRenderCallback(int key) const;
  size_t oneTimeRenderCallbackCount() const { return m_renderCallbacks.size(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Fills `geometry` (already cleared) for the current size and colour; the base draws one quad.
  virtual void OnFill(WidgetGeometry& geometry);
  // A quad over `dimensions` (left, bottom, right, top) with the texture rectangle `uv`.
  void AddQuad(WidgetGeometry& geometry, Vector4 dimensions, Vector4 uv) const;

 private:
  friend class WidgetPanel;
  friend void RegisterWidgetComponents();

  void AttachToPanel();
  void DetachFromPanel();
  // Called by the panel's pass: rebuild geometry when changed, then the one-time callbacks.
  void UpdateGeometry();
  void RunRenderCallbacks();

  struct PendingCallback {
    int key;
    RenderCallback callback;
  };

  int m_depth = 0;
  Color m_color = Color::white;
  int m_width = 100;
  int m_height = 100;
  Pivot m_pivot = Pivot::Center;
  std::shared_ptr<Material> m_material;

  WidgetPanel* m_panel = nullptr;
  WidgetDrawCall* m_drawCall = nullptr;
  WidgetGeometry m_geometry;
  bool m_changed = true;
  // Order of creation, so that widgets of equal depth keep one order.
  int m_sequence = 0;
  std::vector<PendingCallback> m_renderCallbacks;
};

}  // namespace engine
