/*
 * Keeps a rectangle's size, pivot, colour and depth, and turns them into quads that a panel's draw
 * call shows. Setters only record state: changes to shape or colour raise a flag that
 * UpdateGeometry later consumes by refilling the geometry through OnFill, while depth and material
 * changes ask the panel to rebuild. Enabling joins the panel found for the game object; disabling
 * or destroying leaves it and drops the draw call. One-time render callbacks wait in a list until
 * RunRenderCallbacks finds a draw call to hand them.
 */
#include "engine/widgets/Widget.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetPanel.h"

namespace engine {
namespace {

int g_widgetSequence = 0;

constexpr std::array<std::pair<std::string_view, Widget::Pivot>, 9> kPivotNames{{
    {"TopLeft", Widget::Pivot::TopLeft},
    {"Top", Widget::Pivot::Top},
    {"TopRight", Widget::Pivot::TopRight},
    {"Left", Widget::Pivot::Left},
    {"Center", Widget::Pivot::Center},
    {"Right", Widget::Pivot::Right},
    {"BottomLeft", Widget::Pivot::BottomLeft},
    {"Bottom", Widget::Pivot::Bottom},
    {"BottomRight", Widget::Pivot::BottomRight},
}};

}  // namespace

EnumNameTable<Widget::Pivot> Widget::PivotNames() { return kPivotNames; }

// Pre-increment makes the first widget number 1, and later ones count up in order of construction.
Widget::Widget() : m_sequence(++g_widgetSequence) {}
Widget::~Widget() = default;

void Widget::SetDepth(int depth) {
  if (m_depth == depth) return;
  m_depth = depth;
  // The vertices don't depend on depth, so the geometry isn't marked as changed; without a panel
  // the value is just stored.
  if (m_panel) m_panel->MarkRebuild();
}

void Widget::SetColor(Color color) {
  m_color = color;
  MarkAsChanged();
}

void Widget::SetAlpha(float alpha) {
  m_color.a = alpha;
  MarkAsChanged();
}

float Widget::finalAlpha() const { return m_color.a * (m_panel ? m_panel->alpha() : 1.0f); }

void Widget::SetWidth(int width) { SetDimensions(width, m_height); }
void Widget::SetHeight(int height) { SetDimensions(m_width, height); }

void Widget::SetDimensions(int width, int height) {
  // Clamping comes before the comparison, so asking a 2x50 widget for 0x50 counts as no change.
  width = std::max(width, 2);
  height = std::max(height, 2);
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  MarkAsChanged();
}

void Widget::SetPivot(Pivot pivot) {
  m_pivot = pivot;
  MarkAsChanged();
}

// The pivot as a fraction of the size, measured from the bottom-left corner with y pointing up.
Vector2 Widget::pivotOffset() const {
  switch (m_pivot) {
    case Pivot::TopLeft: return Vector2(0.0f, 1.0f);
    case Pivot::Top: return Vector2(0.5f, 1.0f);
    case Pivot::TopRight: return Vector2(1.0f, 1.0f);
    case Pivot::Left: return Vector2(0.0f, 0.5f);
    case Pivot::Center: return Vector2(0.5f, 0.5f);
    case Pivot::Right: return Vector2(1.0f, 0.5f);
    case Pivot::BottomLeft: return Vector2(0.0f, 0.0f);
    case Pivot::Bottom: return Vector2(0.5f, 0.0f);
    case Pivot::BottomRight: return Vector2(1.0f, 0.0f);
  }
  return Vector2(0.5f, 0.5f);
}

// Left, bottom, right and top relative to the pivot: a 100x40 widget gives (-100, -40, 0, 0) for
// TopRight and (-50, -20, 50, 20) for Center.
Vector4 Widget::drawingDimensions() const {
  const Vector2 offset = pivotOffset();
  const float left = -offset.x * static_cast<float>(m_width);
  const float bottom = -offset.y * static_cast<float>(m_height);
  return Vector4(left, bottom, left + static_cast<float>(m_width), bottom + static_cast<float>(m_height));
}

// Runs bottom-left, top-left, top-right, bottom-right, the same order in which AddQuad emits
// vertices.
std::array<Vector3, 4> Widget::localCorners() const {
  const Vector4 d = drawingDimensions();
  return {Vector3(d.x, d.y, 0.0f), Vector3(d.x, d.w, 0.0f), Vector3(d.z, d.w, 0.0f), Vector3(d.z, d.y, 0.0f)};
}

std::array<Vector3, 4> Widget::worldCorners() const {
  std::array<Vector3, 4> corners = localCorners();
  for (Vector3& corner : corners) corner = transform()->TransformPoint(corner);
  return corners;
}

void Widget::SetMaterial(std::shared_ptr<Material> material) {
  // Compares pointers, so editing the material already assigned and setting it again triggers no
  // rebuild.
  if (m_material == material) return;
  m_material = std::move(material);
  if (m_panel) m_panel->MarkRebuild();
}

void Widget::MarkAsChanged() { m_changed = true; }

void Widget::ParentHasChanged() {
  // A disabled widget is skipped because OnEnable looks up the panel anyway.
  if (isActiveAndEnabled()) AttachToPanel();
}

bool Widget::AddOneTimeRenderCallback(int key, RenderCallback callback) {
  // With a duplicate key the callback registered first stays and the new one is dropped.
  if (!callback || HasOneTimeRenderCallback(key)) return false;
  m_renderCallbacks.push_back(PendingCallback{key, std::move(callback)});
  return true;
}

bool Widget::HasOneTimeRenderCallback(int key) const {
  return std::any_of(m_renderCallbacks.begin(), m_renderCallbacks.end(),
                     [key](const PendingCallback& pending) { return pending.key == key; });
}

void Widget::Awake() {}

void Widget::OnEnable() { AttachToPanel(); }

void Widget::OnDisable() { DetachFromPanel(); }

void Widget::OnDestroy() { DetachFromPanel(); }

void Widget::OnFill(WidgetGeometry&) {}

void Widget::AddQuad(WidgetGeometry& geometry, Vector4 d, Vector4 uv) const {
  geometry.vertices.insert(geometry.vertices.end(), {Vector3(d.x, d.y, 0.0f), Vector3(d.x, d.w, 0.0f),
                                                     Vector3(d.z, d.w, 0.0f), Vector3(d.z, d.y, 0.0f)});
  geometry.uvs.insert(geometry.uvs.end(),
                      {Vector2(uv.x, uv.y), Vector2(uv.x, uv.w), Vector2(uv.z, uv.w), Vector2(uv.z, uv.y)});
  Color tint = m_color;
  // Panel alpha is baked into the vertex colours here (0.5 on a 0.5 panel gives 0.25), so a later
  // change to it reaches them only on the next fill.
  tint.a = finalAlpha();
  geometry.colors.insert(geometry.colors.end(), {tint, tint, tint, tint});
}

void Widget::AttachToPanel() {
  WidgetPanel* panel = WidgetPanel::Find(gameObject(), false);
  if (panel == m_panel) return;
  // Runs even when no new panel was found, so the widget never stays on its old one.
  DetachFromPanel();
  if (panel) panel->AddWidget(this);
}

// Harmless to repeat, as when OnDestroy follows OnDisable: the second call finds no panel. Pending
// render callbacks are kept.
void Widget::DetachFromPanel() {
  if (m_panel) m_panel->RemoveWidget(this);
  m_panel = nullptr;
  m_drawCall = nullptr;
}

void Widget::UpdateGeometry() {
  if (!m_changed) return;
  // Cleared before OnFill, so a MarkAsChanged made during the fill survives and causes another one
  // next time.
  m_changed = false;
  m_geometry.Clear();
  OnFill(m_geometry);
}

void Widget::RunRenderCallbacks() {
  if (!m_drawCall || m_renderCallbacks.empty()) return;
  // Taken off first: a callback may register another one, which waits for the next drawing.
  std::vector<PendingCallback> due;
  due.swap(m_renderCallbacks);
  // A callback may destroy this widget (DestroyImmediate) or take it off its panel.
  const Ref<Widget> self(this);
  // Copied up front because the error messages below may be written after a callback has destroyed
  // the widget.
  const std::string widgetName = name();
  for (size_t i = 0; i < due.size(); ++i) {
    // Must precede any member access; once the widget is gone, the remaining callbacks are dropped
    // with the local list.
    if (!self) return;
    if (!m_drawCall) {
      // Off its panel now: the rest wait for its next drawing, ahead of any registered meanwhile.
      m_renderCallbacks.insert(m_renderCallbacks.begin(), std::make_move_iterator(due.begin() + static_cast<long>(i)),
                               std::make_move_iterator(due.end()));
      return;
    }
    // A throwing callback is logged and used up, and the ones after it still run.
    try {
      due[i].callback(*m_drawCall);
    } catch (const std::exception& error) {
      Debug::LogError("Widget " + widgetName + ": a render callback failed: " + error.what());
    } catch (...) {
      Debug::LogError("Widget " + widgetName + ": a render callback failed");
    }
  }
}

}  // namespace engine
