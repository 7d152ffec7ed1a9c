/*
 * Keeps a registry of the enabled panels and runs one drawing pass over all of them per frame,
 * started by whichever panel's LateUpdate comes first. The pass sorts the panels by depth, updates
 * widget geometry, rebuilds the batches of panels marked for it, and hands out render queues from
 * one running counter, so later panels normally draw over earlier ones. Only then do the widgets'
 * one-time callbacks run. Between passes, changes mostly just set flags: orderDirty for the panel
 * order, m_rebuild for one panel's batches.
 */
#include "engine/widgets/WidgetPanel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/widgets/Widget.h"

namespace engine {
namespace {

struct PanelState {
  // In the order of enabling.
  std::vector<WidgetPanel*> enabled;
  // Draw order as of the last pass (enabled ones only: a disabled panel leaves at once).
  std::vector<WidgetPanel*> sorted;
  bool orderDirty = true;
  // Frame of the last pass, which limits it to one per frame; -1 stands for no pass yet.
  int lastPassFrame = -1;
  // Last number handed out. Numbers start at 1, so an m_sequence of 0 means the panel has never
  // been enabled.
  int sequence = 0;
};

PanelState& State() {
  static PanelState state;
  return state;
}

// Does nothing for a panel that is not listed, so callers need not check first.
void Erase(std::vector<WidgetPanel*>& panels, WidgetPanel* panel) {
  panels.erase(std::remove(panels.begin(), panels.end(), panel), panels.end());
}

constexpr std::array<std::pair<std::string_view, WidgetPanel::RenderQueue>, 3> kRenderQueueNames{{
    {"Automatic", WidgetPanel::RenderQueue::Automatic},
    {"StartAt", WidgetPanel::RenderQueue::StartAt},
    {"Explicit", WidgetPanel::RenderQueue::Explicit},
}};

constexpr std::array<std::pair<std::string_view, WidgetPanel::Clipping>, 4> kClippingNames{{
    {"None", WidgetPanel::Clipping::None},
    {"TextureMask", WidgetPanel::Clipping::TextureMask},
    {"SoftClip", WidgetPanel::Clipping::SoftClip},
    {"ConstrainButDontClip", WidgetPanel::Clipping::ConstrainButDontClip},
}};

}  // namespace

EnumNameTable<WidgetPanel::RenderQueue> WidgetPanel::RenderQueueNames() { return kRenderQueueNames; }
EnumNameTable<WidgetPanel::Clipping> WidgetPanel::ClippingNames() { return kClippingNames; }

WidgetPanel::WidgetPanel() = default;

WidgetPanel::~WidgetPanel() {
  // Normally gone at OnDisable; a panel destroyed before it was ever enabled was never listed.
  Erase(State().enabled, this);
  Erase(State().sorted, this);
}

void WidgetPanel::SetDepth(int depth) {
  if (m_depth == depth) return;
  m_depth = depth;
  // Sorting waits for the next pass; until then list() keeps the old order.
  State().orderDirty = true;
}

// No flag is needed for the mode or the starting queue: AssignRenderQueues reads both on every
// pass.
void WidgetPanel::SetRenderQueue(RenderQueue mode) { m_renderQueue = mode; }

void WidgetPanel::SetStartingRenderQueue(int queue) { m_startingRenderQueue = queue; }

void WidgetPanel::SetAlpha(float alpha) {
  if (m_alpha == alpha) return;
  m_alpha = alpha;
  for (Widget* widget : m_widgets) widget->MarkAsChanged();
}

// The region is center x, center y, width, height, so the offset moves it without resizing it.
Vector4 WidgetPanel::finalClipRegion() const {
  return Vector4(m_baseClipRegion.x + m_clipOffset.x, m_baseClipRegion.y + m_clipOffset.y, m_baseClipRegion.z,
                 m_baseClipRegion.w);
}

// Corners run bottom-left, top-left, top-right, bottom-right. Region (0, 0, 200, 100) with offset
// (10, -20) spans x -90 to 110 and y -70 to 30.
std::array<Vector3, 4> WidgetPanel::localCorners() const {
  const Vector4 region = finalClipRegion();
  const float left = region.x - region.z * 0.5f;
  const float right = region.x + region.z * 0.5f;
  const float bottom = region.y - region.w * 0.5f;
  const float top = region.y + region.w * 0.5f;
  return {Vector3(left, bottom, 0.0f), Vector3(left, top, 0.0f), Vector3(right, top, 0.0f),
          Vector3(right, bottom, 0.0f)};
}

std::array<Vector3, 4> WidgetPanel::worldCorners() const {
  std::array<Vector3, 4> corners = localCorners();
  for (Vector3& corner : corners) corner = transform()->TransformPoint(corner);
  return corners;
}

// Captures the depth itself if read before Awake. Whichever comes first fixes the value, and later
// SetDepth calls leave it alone.
int WidgetPanel::initDepth() {
  if (mInitDepth == kUnsetInitDepth) mInitDepth = m_depth;
  return mInitDepth;
}

// This is the live vector: enabling or disabling a panel changes it, so do neither while iterating
// over it. A newly enabled panel sits at the end until the next pass sorts it.
const std::vector<WidgetPanel*>& WidgetPanel::list() { return State().sorted; }

// The search starts at the object itself and climbs, so the nearest panel wins. A null object
// gives null.
WidgetPanel* WidgetPanel::Find(const GameObject* object, bool includeInactive) {
  for (const Transform* at = object ? object->transform() : nullptr; at; at = at->parent()) {
    for (WidgetPanel* panel : at->gameObject()->GetComponents<WidgetPanel>())
      if (includeInactive || panel->isActiveAndEnabled()) return panel;
  }
  return nullptr;
}

void WidgetPanel::Awake() {
  // The authored depth, before anything (window layering) moves it.
  if (mInitDepth == kUnsetInitDepth) mInitDepth = m_depth;
}

void WidgetPanel::OnEnable() {
  PanelState& state = State();
  // Given once and kept through disabling, so a panel enabled again returns to its old place among
  // panels of equal depth.
  if (m_sequence == 0) m_sequence = ++state.sequence;
  state.enabled.push_back(this);
  state.sorted.push_back(this);
  state.orderDirty = true;
  m_rebuild = true;
  // Enabled widgets below that a farther panel drew (or none did) come to the nearest one now.
  for (Widget* widget : gameObject()->GetComponentsInChildren<Widget>(false))
    if (widget->isActiveAndEnabled()) widget->AttachToPanel();
}

void WidgetPanel::OnDisable() {
  PanelState& state = State();
  Erase(state.enabled, this);
  Erase(state.sorted, this);
  state.orderDirty = true;
  // With the last panel gone (a Player ending), the next Player's frame numbers start again.
  if (state.enabled.empty()) state.lastPassFrame = -1;
  std::vector<Widget*> orphans;
  // Takes the list away first, so the loops below do not walk m_widgets while widgets move to
  // other panels.
  orphans.swap(m_widgets);
  // This frees the batches the widgets point to, so the loop below clears those pointers before
  // any widget attaches elsewhere.
  m_drawCalls.clear();
  for (Widget* widget : orphans) {
    widget->m_panel = nullptr;
    widget->m_drawCall = nullptr;
  }
  // Those that stay enabled fall back to a panel farther up, if any.
  for (Widget* widget : orphans)
    if (widget->isActiveAndEnabled()) widget->AttachToPanel();
}

void WidgetPanel::LateUpdate() {
  // The first panel to get here in a frame does the work for all; the others find the frame number
  // already recorded.
  if (State().lastPassFrame != Time::frameCount()) UpdateAll();
}

// Does not check for duplicates or touch an earlier panel's list, so the widget must already have
// left its old panel.
void WidgetPanel::AddWidget(Widget* widget) {
  widget->m_panel = this;
  widget->m_drawCall = nullptr;
  widget->MarkAsChanged();
  m_widgets.push_back(widget);
  m_rebuild = true;
}

void WidgetPanel::RemoveWidget(Widget* widget) {
  const auto found = std::find(m_widgets.begin(), m_widgets.end(), widget);
  if (found == m_widgets.end()) return;
  m_widgets.erase(found);
  // Its batch still lists it: rebuild rather than leave a dangling entry.
  m_rebuild = true;
  // The batch stays in use until the next pass, so the widget is taken out of its list right away.
  if (widget->m_drawCall) {
    auto& listed = widget->m_drawCall->m_widgets;
    listed.erase(std::remove(listed.begin(), listed.end(), widget), listed.end());
  }
}

void WidgetPanel::RebuildDrawCalls() {
  m_rebuild = false;
  // Equal depths fall back to the widgets' sequence numbers, which keeps the order the same from
  // one rebuild to the next.
  std::stable_sort(m_widgets.begin(), m_widgets.end(), [](const Widget* a, const Widget* b) {
    if (a->m_depth != b->m_depth) return a->m_depth < b->m_depth;
    return a->m_sequence < b->m_sequence;
  });
  m_drawCalls.clear();
  WidgetDrawCall* current = nullptr;
  for (Widget* widget : m_widgets) {
    // Only neighbors in depth order share a batch. Materials A, A, B, A give three batches,
    // because joining the last A to the first two would draw it before B.
    if (!current || current->baseMaterial() != widget->material()) {
      m_drawCalls.push_back(std::make_unique<WidgetDrawCall>(this, widget->material()));
      current = m_drawCalls.back().get();
    }
    current->m_widgets.push_back(widget);
    widget->m_drawCall = current;
  }
}

// Returns the queue the next Automatic panel starts from. Automatic with next 10 and three batches
// uses 10, 11, 12 and returns 13; Explicit at 50 puts every batch on 50 and returns 51. A panel
// without batches uses up no queue, but in the other two modes it still returns its own starting
// queue.
int WidgetPanel::AssignRenderQueues(int next) {
  const int start = m_renderQueue == RenderQueue::Automatic ? next : m_startingRenderQueue;
  if (m_drawCalls.empty()) return start;
  if (m_renderQueue == RenderQueue::Explicit) {
    for (const auto& drawCall : m_drawCalls) drawCall->SetRenderQueue(start);
    return start + 1;
  }
  int queue = start;
  for (const auto& drawCall : m_drawCalls) drawCall->SetRenderQueue(queue++);
  return queue;
}

void WidgetPanel::UpdateAll() {
  PanelState& state = State();
  state.lastPassFrame = Time::frameCount();
  if (state.orderDirty) {
    // Starts again from the enabled list; equal depths then follow the order in which panels were
    // first enabled.
    state.sorted = state.enabled;
    std::stable_sort(state.sorted.begin(), state.sorted.end(), [](const WidgetPanel* a, const WidgetPanel* b) {
      if (a->m_depth != b->m_depth) return a->m_depth < b->m_depth;
      return a->m_sequence < b->m_sequence;
    });
    state.orderDirty = false;
  }
  int next = kFirstRenderQueue;
  for (WidgetPanel* panel : state.sorted) {
    // Geometry comes before the m_rebuild test, so a rebuild requested while it updates still
    // happens in this pass.
    for (Widget* widget : panel->m_widgets) widget->UpdateGeometry();
    if (panel->m_rebuild) panel->RebuildDrawCalls();
    next = panel->AssignRenderQueues(next);
  }
  // Callbacks run scripts and engine code that may enable, disable or destroy anything: hold the
  // widgets by Ref and check each before calling.
  std::vector<Ref<Widget>> drawn;
  // Collected after every panel has its queues, so callbacks find finished batches, and none runs
  // while these vectors are being walked.
  for (WidgetPanel* panel : state.sorted)
    for (Widget* widget : panel->m_widgets)
      if (widget->oneTimeRenderCallbackCount() > 0) drawn.emplace_back(widget);
  for (const Ref<Widget>& widget : drawn)
    if (Widget* live = widget.Get()) live->RunRenderCallbacks();
}

void WidgetPanel::SetOnClipMove(OnClippingMoved handler) {
  // An empty handler is stored as null, so RaiseClipMove only has to test the pointer.
  m_onClipMove = handler ? std::make_shared<const OnClippingMoved>(std::move(handler)) : nullptr;
}

void WidgetPanel::RaiseClipMove() {
  if (!m_onClipMove) return;
  // The local copy keeps the running handler alive if it replaces itself through SetOnClipMove or
  // destroys the panel.
  const std::shared_ptr<const OnClippingMoved> handler = m_onClipMove;
  (*handler)(this);
}

}  // namespace engine
