// [WidgetPanel] panel order, batching, render queues, the one-time render callback and the authored depth.
#include "engine/widgets/WidgetPanel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Object.h"
#include "engine/widgets/WidgetDrawCall.h"

namespace widgets_test {
namespace {

using Mode = engine::WidgetPanel::RenderQueue;

// Adds nothing to WidgetFixture; it gives these tests a suite name of their own and inherits
// MakePanel, AddWidget and Pass.
class WidgetPanelTest : public WidgetFixture {};

TEST_F(WidgetPanelTest, RenderQueuesFollowThePanelOrder) {
  // `start` matters for StartAt and Explicit only: the Automatic rows pass 0 and still expect
  // queues counted from 3000 or from where the panel before them ended.
  struct PanelSpec {
    int depth;
    Mode mode;
    int start;
    int drawCalls;
  };
  struct Case {
    const char* name;
    std::vector<PanelSpec> panels;           // in creation order
    std::vector<std::vector<int>> expected;  // per panel, its draw calls' queues
  };
  // The expected queues follow one running count that starts at 3000 and visits panels by rising
  // depth. In "depth beats creation order" the depth 1 panel, made second, takes 3000 and 3001,
  // and the depth 5 panel gets 3002. StartAt sets the count to its own start and goes on from
  // there; Explicit gives 4000 to all three draw calls and leaves the next panel at 4001.
  const Case cases[] = {
      {"automatic panels by depth", {{0, Mode::Automatic, 0, 1}, {1, Mode::Automatic, 0, 1}}, {{3000}, {3001}}},
      {"depth beats creation order", {{5, Mode::Automatic, 0, 1}, {1, Mode::Automatic, 0, 2}}, {{3002}, {3000, 3001}}},
      {"equal depths keep creation order", {{2, Mode::Automatic, 0, 1}, {2, Mode::Automatic, 0, 1}}, {{3000}, {3001}}},
      {"start-at, then automatic continues after it",
       {{0, Mode::StartAt, 3100, 2}, {1, Mode::Automatic, 0, 1}},
       {{3100, 3101}, {3102}}},
      {"explicit shares one queue",
       {{0, Mode::Explicit, 4000, 3}, {1, Mode::Automatic, 0, 1}},
       {{4000, 4000, 4000}, {4001}}},
      {"windows: start-at roots with automatic sub-panels",
       {{0, Mode::StartAt, 3000, 1},
        {1, Mode::Automatic, 0, 1},
        {10, Mode::StartAt, 3100, 1},
        {11, Mode::Automatic, 0, 2}},
       {{3000}, {3001}, {3100}, {3101, 3102}}},
      {"an empty start-at panel still moves the count",
       {{0, Mode::StartAt, 3500, 0}, {1, Mode::Automatic, 0, 1}},
       {{}, {3500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<engine::GameObject*> roots;
    std::vector<engine::WidgetPanel*> panels;
    for (const PanelSpec& spec : c.panels) {
      engine::WidgetPanel* panel = MakePanel("panel", spec.depth, spec.mode, spec.start);
      // No material is passed, so each widget gets one of its own and cannot batch with its
      // neighbour: the number of widgets is the number of draw calls.
      for (int i = 0; i < spec.drawCalls; ++i) AddWidget(panel, i);
      panels.push_back(panel);
      roots.push_back(panel->gameObject());
    }
    Pass();
    // `panels` is in creation order, as `expected` is, and not in the depth order of
    // WidgetPanel::list().
    for (size_t p = 0; p < panels.size(); ++p) {
      std::vector<int> queues;
      for (const auto& drawCall : panels[p]->drawCalls()) queues.push_back(drawCall->renderQueue());
      EXPECT_EQ(queues, c.expected[p]) << "panel " << p;
    }
    // All cases run inside one test and one player, so panels left over from one case would take
    // queues in the next and shift its numbers.
    for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
  }
}

TEST_F(WidgetPanelTest, WidgetsBatchWhileTheyShareAMaterialInDepthOrder) {
  engine::WidgetPanel* panel = MakePanel("panel", 0);
  auto atlas = std::make_shared<engine::Material>("atlas", "UI");
  auto font = std::make_shared<engine::Material>("font", "UI");
  engine::Widget* a = AddWidget(panel, 0, atlas);
  engine::Widget* b = AddWidget(panel, 1, atlas);
  engine::Widget* c = AddWidget(panel, 2, font);
  // Shares the atlas with a and b but lies above the font widget in depth. Joining their batch
  // would draw it below c, so it opens a third one: {a, b} at 3000, {c} at 3001, {d} at 3002.
  engine::Widget* d = AddWidget(panel, 3, atlas);
  Pass();
  // Asserted rather than expected, because the lines below dereference draw calls that exist only
  // if batching worked.
  ASSERT_EQ(panel->drawCalls().size(), 3u);
  EXPECT_EQ(a->drawCall(), b->drawCall());
  EXPECT_NE(b->drawCall(), c->drawCall());
  EXPECT_EQ(d->drawCall()->renderQueue(), 3002);
  // The batch's own material carries its queue; the shared asset keeps its own.
  EXPECT_EQ(d->drawCall()->dynamicMaterial()->renderQueue(), 3002);
  EXPECT_EQ(atlas->renderQueue(), -1);
}

TEST_F(WidgetPanelTest, DepthChangesAreSortedAtTheNextPassOnly) {
  engine::WidgetPanel* low = MakePanel("low", 0);
  engine::WidgetPanel* high = MakePanel("high", 1);
  engine::Widget* lowWidget = AddWidget(low);
  engine::Widget* highWidget = AddWidget(high);
  Pass();
  ASSERT_EQ(lowWidget->drawCall()->renderQueue(), 3000);
  // Puts low (now 5) above high (1), yet both the queue and the panel list keep their old order
  // until a pass has run. Code that reads either right after SetDepth sees the state before the
  // change.
  low->SetDepth(5);
  EXPECT_EQ(lowWidget->drawCall()->renderQueue(), 3000);
  EXPECT_EQ(engine::WidgetPanel::list().front(), low);
  Pass();
  EXPECT_EQ(highWidget->drawCall()->renderQueue(), 3000);
  EXPECT_EQ(lowWidget->drawCall()->renderQueue(), 3001);
  EXPECT_EQ(engine::WidgetPanel::list().front(), high);
}

TEST_F(WidgetPanelTest, WidgetsGoToTheNearestEnabledPanelAndFallBackWhenItGoes) {
  engine::WidgetPanel* outer = MakePanel("outer", 0);
  // Nested below outer, so the widget has two panels among its ancestors and the nearer one must
  // win.
  engine::WidgetPanel* inner = MakePanel("inner", 1, Mode::Automatic, 3000, outer->transform());
  engine::Widget* widget = AddWidget(inner);
  EXPECT_EQ(widget->panel(), inner);
  inner->SetEnabled(false);
  // No pass runs between these steps: the widget changes panels as soon as inner is switched off
  // or on.
  EXPECT_EQ(widget->panel(), outer);
  inner->SetEnabled(true);
  EXPECT_EQ(widget->panel(), inner);
  widget->gameObject()->SetActive(false);
  EXPECT_EQ(widget->panel(), nullptr);
  EXPECT_TRUE(inner->widgets().empty());
  // A destroyed panel leaves no widget pointing at its batches.
  widget->gameObject()->SetActive(true);
  Pass();
  ASSERT_NE(widget->drawCall(), nullptr);
  // The widget sits below inner's object and goes with it, instead of falling back to outer as it
  // did when inner was merely disabled. `widget` must not be used after this line.
  engine::Object::DestroyImmediate(inner->gameObject());
  EXPECT_TRUE(outer->widgets().empty());
}

TEST_F(WidgetPanelTest, OneTimeRenderCallbackRunsAtTheNextDrawingOnlyAndOncePerKey) {
  // A start of 3100 cannot be mistaken for the default 3000, so finding it in `seen` proves that
  // the callback gets the widget's own draw call with its queue already assigned.
  engine::WidgetPanel* panel = MakePanel("panel", 0, Mode::StartAt, 3100);
  engine::Widget* widget = AddWidget(panel);
  std::vector<int> seen;
  EXPECT_TRUE(widget->AddOneTimeRenderCallback(
      7, [&](engine::WidgetDrawCall& drawCall) { seen.push_back(drawCall.renderQueue()); }));
  // The same model asking again before the widget has drawn changes nothing.
  EXPECT_FALSE(widget->AddOneTimeRenderCallback(7, [&](engine::WidgetDrawCall&) { seen.push_back(-1); }));
  EXPECT_TRUE(widget->AddOneTimeRenderCallback(8, [&](engine::WidgetDrawCall&) { seen.push_back(8); }));
  EXPECT_TRUE(seen.empty());
  Pass();
  // Callbacks run in the order they were added. A -1 here would mean that the refused second
  // request for key 7 had replaced the first.
  EXPECT_EQ(seen, (std::vector<int>{3100, 8}));
  Pass();
  EXPECT_EQ(seen.size(), 2u);
  // After it ran, the key may ask again.
  EXPECT_TRUE(widget->AddOneTimeRenderCallback(7, [&](engine::WidgetDrawCall&) { seen.push_back(70); }));
  Pass();
  EXPECT_EQ(seen.back(), 70);
}

// Of the two callbacks that count, only the one on `failing` may run. The exception before it is
// logged and does not stop the widget's other callbacks, while the callback left on `doomed` is
// dropped because the one before it destroyed the widget. Hence `ran` is 1 and one widget remains
// in the panel.
TEST_F(WidgetPanelTest, RenderCallbacksSurviveFailuresAndTheirWidgetsEnd) {
  engine::WidgetPanel* panel = MakePanel("panel", 0);
  engine::Widget* failing = AddWidget(panel);
  engine::Widget* doomed = AddWidget(panel);
  int ran = 0;
  failing->AddOneTimeRenderCallback(1, [](engine::WidgetDrawCall&) { throw std::runtime_error("callback broke"); });
  failing->AddOneTimeRenderCallback(2, [&](engine::WidgetDrawCall&) { ++ran; });
  doomed->AddOneTimeRenderCallback(
      1, [doomed](engine::WidgetDrawCall&) { engine::Object::DestroyImmediate(doomed->gameObject()); });
  doomed->AddOneTimeRenderCallback(2, [&](engine::WidgetDrawCall&) { ++ran; });
  Pass();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ErrorCount("callback broke"), 1u);
  EXPECT_EQ(panel->widgets().size(), 1u);
}

TEST_F(WidgetPanelTest, RenderCallbackWaitsWhileTheWidgetHasNoPanel) {
  engine::GameObject* loose = engine::GameObject::Create("loose");
  auto* widget = loose->AddComponent<engine::Widget>();
  int calls = 0;
  widget->AddOneTimeRenderCallback(1, [&](engine::WidgetDrawCall&) { ++calls; });
  // The panel exists but is no ancestor of the loose widget, so the first pass must leave the
  // callback waiting rather than drop it.
  engine::WidgetPanel* panel = MakePanel("panel", 0);
  Pass();
  EXPECT_EQ(calls, 0);
  loose->transform()->SetParent(panel->transform());
  // Called by hand after SetParent, so the test does not depend on reparenting alone making the
  // widget look for its panel again.
  widget->ParentHasChanged();
  Pass();
  EXPECT_EQ(calls, 1);
}

TEST_F(WidgetPanelTest, InitDepthIsTheAuthoredDepth) {
  // Created active: the depth at creation is captured and survives later changes.
  engine::GameObject* object = engine::GameObject::Create("active", nullptr, false);
  auto* panel = object->AddComponent<engine::WidgetPanel>();
  // The object is still inactive, so this counts as the authored depth; activation captures 3, and
  // the later 23 changes only the current depth.
  panel->SetDepth(3);
  object->SetActive(true);
  panel->SetDepth(23);
  EXPECT_EQ(panel->initDepth(), 3);
  EXPECT_EQ(panel->mInitDepth, 3);
  // Never active: the getter captures the depth it finds.
  engine::GameObject* hidden = engine::GameObject::Create("hidden", nullptr, false);
  auto* sleeping = hidden->AddComponent<engine::WidgetPanel>();
  // Reads the field and not initDepth(), because the getter would itself capture the depth and the
  // SetDepth(5) below would come too late.
  EXPECT_EQ(sleeping->mInitDepth, engine::WidgetPanel::kUnsetInitDepth);
  sleeping->SetDepth(5);
  EXPECT_EQ(sleeping->initDepth(), 5);
  sleeping->SetDepth(25);
  EXPECT_EQ(sleeping->initDepth(), 5);
}

TEST_F(WidgetPanelTest, ClipCornersAreTheFinalRegionInWorldUnits) {
  engine::WidgetPanel* panel = MakePanel("clip", 0);
  panel->SetClipping(engine::WidgetPanel::Clipping::SoftClip);
  panel->SetBaseClipRegion(engine::Vector4(0.0f, 0.0f, 4.0f, 4.0f));
  panel->SetClipOffset(engine::Vector2(0.0f, 1.0f));
  panel->transform()->SetPosition(engine::Vector3(1.0f, 0.0f, 0.0f));
  // The region is a centre and a size. Centre (0, 0) moves by the clip offset to (0, 1) and by the
  // panel's position to (1, 1); half of the size 4 on each side gives -1 to 3 on both axes.
  const auto corners = panel->worldCorners();
  EXPECT_EQ(corners[0], engine::Vector3(-1.0f, -1.0f, 0.0f));  // bottom-left
  EXPECT_EQ(corners[1], engine::Vector3(-1.0f, 3.0f, 0.0f));   // top-left
  EXPECT_EQ(corners[2], engine::Vector3(3.0f, 3.0f, 0.0f));    // top-right
  EXPECT_EQ(corners[3], engine::Vector3(3.0f, -1.0f, 0.0f));   // bottom-right
}

}  // namespace
}  // namespace widgets_test
