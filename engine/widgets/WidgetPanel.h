// The widget toolkit's panel: the drawing group of the widgets below it (each widget belongs to the
// nearest enabled panel at or above its object). The panel's layer is its GameObject's.
//
// Draw order. Once a frame (the first panel's LateUpdate runs the pass for all of them) the enabled
// panels are sorted by depth — stable: equal depths keep the order in which the panels were first
// enabled — and each panel's widgets are sorted by depth and batched into draw calls. Render queues
// then follow the panel order:
//   Automatic  the panel's draw calls continue after the previous panel's last queue (the first
//              panel starts at 3000), one queue per draw call;
//   StartAt    they begin at the panel's startingRenderQueue, one queue per draw call, and the next
//              automatic panel continues after them;
//   Explicit   every draw call of the panel sits at startingRenderQueue.
// Changing a depth only marks the order dirty, so a window manager may re-layer hundreds of panels in
// one call and pay for one sort.
//
// The game's own extension: the authored depth (`mInitDepth`, property `initDepth`), captured when the
// panel is created in the scene, so that window layering can add a base to it any number of times.
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector.h"
#include "engine/widgets/WidgetDrawCall.h"

namespace engine {

class Widget;

class WidgetPanel : public Behaviour {
  ENGINE_COMPONENT(WidgetPanel)

 public:
  enum class RenderQueue { Automatic, StartAt, Explicit };
  enum class Clipping { None, TextureMask, SoftClip, ConstrainButDontClip };
  // As the content and the scripts name them.
  static EnumNameTable<RenderQueue> RenderQueueNames();
  static EnumNameTable<Clipping> ClippingNames();

  static constexpr int kFirstRenderQueue = 3000;

  WidgetPanel();
  ~WidgetPanel() override;

  int depth() const { return m_depth; }
  void SetDepth(int depth);

  RenderQueue renderQueue() const { return m_renderQueue; }
  void SetRenderQueue(RenderQueue mode);
  int startingRenderQueue() const { return m_startingRenderQueue; }
  void SetStartingRenderQueue(int queue);

  float alpha() const { return m_alpha; }
  void SetAlpha(float alpha);

  Clipping clipping() const { return m_clipping; }
  void SetClipping(Clipping clipping) { m_clipping = clipping; }
  // Centre x, centre y, width, height, in the panel's local space.
  Vector4 baseClipRegion() const { return m_baseClipRegion; }
  void SetBaseClipRegion(Vector4 region) { m_baseClipRegion = region; }
  Vector2 clipOffset() const { return m_clipOffset; }
  void SetClipOffset(Vector2 offset) { m_clipOffset = offset; }
  Vector2 clipSoftness() const { return m_clipSoftness; }
  void SetClipSoftness(Vector2 softness) { m_clipSoftness = softness; }
  // The base region moved by the clip offset.
  Vector4 finalClipRegion() const;
  // Corners of the final clip region: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> localCorners() const;
  std::array<Vector3, 4> worldCorners() const;

  // As of the last pass.
  const std::vector<std::unique_ptr<WidgetDrawCall>>& drawCalls() const { return m_drawCalls; }
  // The widgets it draws, in no particular order before the next pass.
  const std::vector<Widget*>& widgets() const { return m_widgets; }

  // --- The game's extension ---
  static constexpr int kUnsetInitDepth = -99999;
  // The authored depth; a panel never active captures its depth now.
  int initDepth();
  int mInitDepth = kUnsetInitDepth;

  // The one clip-move handler (a wrap list recycling its items): raised by the scroll view's moves
  // inside the move call. Setting another replaces it; an empty one clears it. The handler may replace
  // itself while it runs.
  using OnClippingMoved = std::function<void(WidgetPanel*)>;
  void SetOnClipMove(OnClippingMoved handler);
  bool hasOnClipMove() const { return m_onClipMove != nullptr; }
  void RaiseClipMove();

  // Enabled panels in draw order as of the last pass.
  static const std::vector<WidgetPanel*>& list();
  // The nearest panel at or above `object` (inactive ones included when asked).
  static WidgetPanel* Find(const GameObject* object, bool includeInactive = false);
  // The pass: sort, batch, number the render queues, run the widgets' one-time callbacks. Runs once
  // a frame by itself; calling it again does the work again (tests, tools).
  static void UpdateAll();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class Widget;
  friend void RegisterWidgetComponents();

  void AddWidget(Widget* widget);
  void RemoveWidget(Widget* widget);
  void MarkRebuild() { m_rebuild = true; }
  void RebuildDrawCalls();
  // Numbers its draw calls from `next` (automatic mode) and answers where the next panel continues.
  int AssignRenderQueues(int next);

  int m_depth = 0;
  RenderQueue m_renderQueue = RenderQueue::Automatic;
  int m_startingRenderQueue = kFirstRenderQueue;
  float m_alpha = 1.0f;
  Clipping m_clipping = Clipping::None;
  Vector4 m_baseClipRegion = Vector4(0.0f, 0.0f, 300.0f, 200.0f);
  Vector2 m_clipOffset = Vector2::zero;
  Vector2 m_clipSoftness = Vector2(4.0f, 4.0f);

  std::vector<Widget*> m_widgets;
  std::vector<std::unique_ptr<WidgetDrawCall>> m_drawCalls;
  bool m_rebuild = true;
  // Shared, so that raising it keeps the handler alive without copying (and allocating) it.
  std::shared_ptr<const OnClippingMoved> m_onClipMove;
  // Order of first enabling: the tie-break of equal depths.
  int m_sequence = 0;
};

}  // namespace engine
