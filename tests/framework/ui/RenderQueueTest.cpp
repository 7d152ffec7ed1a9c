// The render queues of models and effects inside windows, panel depths, clipping and layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/ui/UIEffectRenderQueue.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UIRenderQueues.h"
#include "support/PlayerFixture.h"

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// The test keeps its own pointer to the material, so it can still read or overwrite the queue
// after a renderer has taken it. Each test picks a starting queue that the code under test would
// not assign, which makes an untouched material easy to tell from a renumbered one.
MaterialPtr MakeMaterial(const std::string& name, int queue) {
  auto material = std::make_shared<engine::Material>(name, "Standard");
  material->SetRenderQueue(queue);
  return material;
}

// Tests of UIRenderQueues call it directly and read the result at once. Tests of the model and
// effect keepers need player().RunFrame, because those components do their work during a frame.
class RenderQueueTest : public test::PlayerFixture {
 protected:
  // Builds a mesh renderer unless the caller names another type, as the particle test does. The
  // materials go in as shared ones, so a renderer has instances of its own only after the code
  // under test has made them.
  template <class R = engine::MeshRenderer>
  static R* AddRenderer(engine::GameObject* go, std::vector<MaterialPtr> materials) {
    R* renderer = go->AddComponent<R>();
    renderer->SetSharedMaterials(std::move(materials));
    return renderer;
  }
  // The parent is dereferenced and so must not be null. An inactive child is created inactive from
  // the start, which lets a test check whether a walk reaches it.
  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, bool active = true) {
    return engine::GameObject::Create(name, parent->transform(), active);
  }
  // A panel with one widget; the panel pass gives the widget its draw call.
  struct Ui {
    engine::WidgetPanel* panel;
    engine::Widget* widget;
  };
  // StartAt fixes the first queue the panel hands out, so the only widget draws at exactly
  // startingQueue and a model above it belongs at startingQueue + 1: 3300 gives 3301. Until a
  // panel pass has run the widget has no draw call, and several tests rely on that gap.
  static Ui MakeUi(int startingQueue) {
    engine::GameObject* root = engine::GameObject::Create("Panel");
    auto* panel = root->AddComponent<engine::WidgetPanel>();
    panel->SetRenderQueue(engine::WidgetPanel::RenderQueue::StartAt);
    panel->SetStartingRenderQueue(startingQueue);
    auto* widget = Child(root, "Widget")->AddComponent<engine::Widget>();
    return {panel, widget};
  }
};

// Materials are sorted by their present queue and numbered upwards from base + 1. With base 3100
// the queues 2000, 2100 and 2450 become 3101, 3102 and 3103. The null slot takes no number, and a
// material held by two renderers is counted once while it is shared.
TEST_F(RenderQueueTest, AdjustRenderQueueRenumbersDistinctMaterialsInQueueOrder) {
  struct Case {
    const char* name;
    bool shared;
  };
  // The flag works the other way round from its field's name: false renumbers the shared materials
  // in place, true gives each renderer its own instances and leaves the shared ones alone.
  for (const Case& c : {Case{"shared materials", false}, Case{"own instances", true}}) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, since the first case overwrites these queues.
    const MaterialPtr low = MakeMaterial("Low", 2000);
    const MaterialPtr high = MakeMaterial("High", 2450);
    const MaterialPtr hidden = MakeMaterial("Hidden", 2100);
    engine::GameObject* model = engine::GameObject::Create("Model");
    // The slots run against the queue order, so numbering by slot would put High first and fail
    // the checks.
    auto* first = AddRenderer(model, {high, low, nullptr});
    // A second renderer sharing a material, and an inactive one.
    auto* second = AddRenderer(Child(model, "Second"), {low});
    // Its queue of 2100 lies between the other two, so leaving out the inactive renderer would
    // show as High getting 3102.
    auto* third = AddRenderer(Child(model, "Hidden", false), {hidden});
    UIRenderQueues::AdjustRenderQueue(model, 3100, c.shared);
    if (!c.shared) {
      EXPECT_EQ(low->renderQueue(), 3101);
      EXPECT_EQ(hidden->renderQueue(), 3102);
      EXPECT_EQ(high->renderQueue(), 3103);
      EXPECT_FALSE(first->hasMaterialInstances());
    } else {
      EXPECT_EQ(low->renderQueue(), 2000);
      EXPECT_EQ(high->renderQueue(), 2450);
      // Each renderer's instance is a material of its own, equal queues in walk order.
      EXPECT_EQ(first->materials()[1]->renderQueue(), 3101);
      // Low now counts twice, once for each renderer, so four instances are numbered: 2000, 2000,
      // 2100 and 2450 become 3101 to 3104.
      EXPECT_EQ(second->materials()[0]->renderQueue(), 3102);
      EXPECT_EQ(third->materials()[0]->renderQueue(), 3103);
      EXPECT_EQ(first->materials()[0]->renderQueue(), 3104);
    }
    engine::Object::DestroyImmediate(model);
  }
}

// The default material is skipped and uses up no number either. Skin therefore gets 3101, although
// the default's lower queue of 2000 would have sorted first.
TEST_F(RenderQueueTest, TheEnginesDefaultMaterialInstanceIsNeverRenumbered) {
  const MaterialPtr plain = MakeMaterial("Default-Material", 2000);
  engine::GameObject* model = engine::GameObject::Create("Model");
  auto* renderer = AddRenderer(model, {plain, MakeMaterial("Skin", 2100)});
  UIRenderQueues::AdjustRenderQueue(model, 3100, true);
  EXPECT_EQ(renderer->materials()[0]->renderQueue(), 2000);
  EXPECT_EQ(renderer->materials()[1]->renderQueue(), 3101);
}

// Both offered materials start at 3000, so walk order decides: the parent's gets 3201 and the
// child's 3202. The second slot's queue of 10 would sort ahead of them and take 3201 if it were
// offered.
TEST_F(RenderQueueTest, AParticleRendererOffersOneMaterial) {
  const MaterialPtr fx = MakeMaterial("Fx", 3000);
  const MaterialPtr made = MakeMaterial("Fx (Instance)", 3000);
  engine::GameObject* effect = engine::GameObject::Create("Effect");
  auto* fresh = AddRenderer<engine::ParticleSystemRenderer>(effect, {fx, MakeMaterial("Second", 10)});
  AddRenderer<engine::ParticleSystemRenderer>(Child(effect, "Made"), {made});
  UIRenderQueues::AdjustRenderQueue(effect, 3200, true);
  // Own instance for the plain material, the "Instance" one in place; the second slot is not offered.
  EXPECT_EQ(fx->renderQueue(), 3000);
  EXPECT_EQ(fresh->materials()[0]->renderQueue(), 3201);
  EXPECT_EQ(made->renderQueue(), 3202);
  EXPECT_EQ(fresh->materials()[1]->renderQueue(), 10);
}

// Before the widget has a draw call the request is stored as a one-time callback on the widget.
// Asking twice must still leave a single callback, and the callback must be gone after it has run.
TEST_F(RenderQueueTest, AModelOverAWidgetThatHasNotDrawnWaitsForItsFirstDrawingOnly) {
  const Ui ui = MakeUi(3300);
  const MaterialPtr material = MakeMaterial("Model", 2000);
  engine::GameObject* model = engine::GameObject::Create("Model");
  AddRenderer(model, {material});
  UIRenderQueues::SetUiModelRenderQueue(model, ui.widget, false);
  UIRenderQueues::SetUiModelRenderQueue(model, ui.widget, false);
  EXPECT_EQ(material->renderQueue(), 2000);
  EXPECT_EQ(ui.widget->oneTimeRenderCallbackCount(), 1u);
  engine::WidgetPanel::UpdateAll();
  EXPECT_EQ(material->renderQueue(), 3301);
  // A marker value: if the callback were still registered, the next pass would put 3301 back.
  material->SetRenderQueue(5);
  engine::WidgetPanel::UpdateAll();
  EXPECT_EQ(material->renderQueue(), 5);
  // Once drawn the widget places the model at once; without a widget, the nearest panel does.
  UIRenderQueues::SetUiModelRenderQueue(model, ui.widget, false);
  EXPECT_EQ(material->renderQueue(), 3301);
  // With a null widget the panel is looked up through the model's parents, so the model has to
  // hang below it first.
  model->transform()->SetParent(ui.panel->transform());
  UIRenderQueues::SetUiModelRenderQueue(model, nullptr, false);
  EXPECT_EQ(material->renderQueue(), 3301);
  // No panel pass runs before the next call, so 3401 shows that the panel's starting queue is read
  // directly and not taken from a draw call.
  ui.panel->SetStartingRenderQueue(3400);
  UIRenderQueues::AutoSetUiModelRenderQueue(model, false);
  EXPECT_EQ(material->renderQueue(), 3401);
}

// One offset moves all panels and keeps their spacing. The lowest is 3 and the target 50, so the
// offset is 47: 5 becomes 52, 3 becomes 50, and the inactive 9 becomes 56.
TEST_F(RenderQueueTest, SetLoadTemplateDepthMovesTheLowestPanelToTheDepth) {
  engine::GameObject* root = engine::GameObject::Create("Template");
  std::vector<engine::WidgetPanel*> panels;
  int at = 0;
  for (int depth : {5, 3, 9}) {
    auto* panel = Child(root, "P" + std::to_string(at++), depth != 9)->AddComponent<engine::WidgetPanel>();
    panel->SetDepth(depth);
    panels.push_back(panel);
  }
  UIRenderQueues::SetLoadTemplateDepth(root, 50);
  EXPECT_EQ(panels[0]->depth(), 52);
  EXPECT_EQ(panels[1]->depth(), 50);
  EXPECT_EQ(panels[2]->depth(), 56);
}

// The clip arguments keep the region's first two numbers and halve the last two, so (0, 1, 4, 4)
// becomes (0, 1, 2, 2). A panel without soft clipping must not even create the property on the
// material.
TEST_F(RenderQueueTest, SetMaterialClipCopiesOnlyASoftClipRegion) {
  auto* panel = engine::GameObject::Create("Clip")->AddComponent<engine::WidgetPanel>();
  panel->SetBaseClipRegion(engine::Vector4(0.0f, 1.0f, 4.0f, 4.0f));
  const MaterialPtr material = MakeMaterial("Model", 2000);
  UIRenderQueues::SetMaterialClip(panel, material.get());
  EXPECT_FALSE(material->HasProperty("_ClipArgs"));
  panel->SetClipping(engine::WidgetPanel::Clipping::SoftClip);
  UIRenderQueues::SetMaterialClip(panel, material.get());
  const engine::Vector4 args = material->GetVector("_ClipArgs");
  EXPECT_FLOAT_EQ(args.x, 0.0f);
  EXPECT_FLOAT_EQ(args.y, 1.0f);
  EXPECT_FLOAT_EQ(args.z, 2.0f);
  EXPECT_FLOAT_EQ(args.w, 2.0f);
  EXPECT_EQ(material->GetFloat("_NeedClip"), 1.0f);
  UIRenderQueues::DisableMaterialClip(material.get());
  EXPECT_EQ(material->GetFloat("_NeedClip"), 0.0f);
}

// B is active itself but sits below the inactive A, so the plain call has to stop at A. The two
// calls use different layers, so the second check cannot pass on a leftover of the first.
TEST_F(RenderQueueTest, SetLayerReachesInactiveChildrenOnlyWhenAsked) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  engine::GameObject* hidden = Child(Child(root, "A", false), "B");
  UIRenderQueues::SetLayer(root, 26, false);
  EXPECT_EQ(root->layer(), 26);
  EXPECT_EQ(hidden->layer(), 0);
  UIRenderQueues::SetLayer(root, 5, true);
  EXPECT_EQ(hidden->layer(), 5);
}

// Empty material lists are enough here, because the sorting order belongs to the renderer and not
// to its materials.
TEST_F(RenderQueueTest, SetRenderSortOrderReachesTheActiveMeshRenderers) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* shown = AddRenderer(root, {});
  auto* hidden = AddRenderer(Child(root, "Hidden", false), {});
  UIRenderQueues::SetRenderSortOrder(root, 12);
  EXPECT_EQ(shown->sortingOrder(), 12);
  EXPECT_EQ(hidden->sortingOrder(), 0);
}

// ---- The keepers -------------------------------------------------------------------------------------

TEST_F(RenderQueueTest, APanelDepthKeeperStartsItsPanelAboveTheWindow) {
  // The panel is added before the keeper, so it is already there when the keeper wakes on this
  // active object. The keeper adds 10 without being told to, hence 3100 becomes 3110, and it also
  // switches the panel to StartAt.
  engine::GameObject* go = engine::GameObject::Create("Sub");
  auto* panel = go->AddComponent<engine::WidgetPanel>();
  auto* keeper = go->AddComponent<UIPanelDepth>();
  keeper->SetDepth(3100);
  EXPECT_EQ(panel->startingRenderQueue(), 3110);
  EXPECT_EQ(panel->renderQueue(), engine::WidgetPanel::RenderQueue::StartAt);
  // Never woken and never authored: no panel, nothing to do.
  engine::GameObject* asleep = engine::GameObject::Create("Asleep", nullptr, false);
  auto* idle = asleep->AddComponent<UIPanelDepth>();
  asleep->AddComponent<engine::WidgetPanel>();
  idle->SetDepth(3100);
  EXPECT_EQ(asleep->GetComponent<engine::WidgetPanel>()->startingRenderQueue(), engine::WidgetPanel::kFirstRenderQueue);
}

// Within a frame the keeper runs before the panels' pass, so it sees a draw call one frame late.
// That is why the first placement and the later move both need two frames before the queue is
// right.
TEST_F(RenderQueueTest, AModelKeeperFollowsItsWidgetsDrawCallOnceItMoves) {
  const Ui ui = MakeUi(3105);
  const MaterialPtr material = MakeMaterial("Model", 2000);
  engine::GameObject* model = engine::GameObject::Create("Model", ui.widget->transform());
  AddRenderer(model, {material});
  auto* keeper = model->AddComponent<UIModelRenderQueue>();
  // Its first frame takes the parent's widget, which has no draw call until the panels' pass.
  player().RunFrame(0.02f);
  EXPECT_EQ(keeper->parentWidget.Get(), ui.widget);
  EXPECT_EQ(material->renderQueue(), 2000);
  player().RunFrame(0.02f);
  EXPECT_EQ(material->renderQueue(), 3106);
  ui.panel->SetStartingRenderQueue(3205);
  // This frame's panel pass moves the draw call to 3205; the keeper reads it in the next frame and
  // sets 3206.
  player().RunFrame(0.02f);
  player().RunFrame(0.02f);
  EXPECT_EQ(material->renderQueue(), 3206);
  // Unchanged queue: nothing renumbered.
  material->SetRenderQueue(7);
  player().RunFrame(0.02f);
  EXPECT_EQ(material->renderQueue(), 7);
}

// With nothing to take a queue from, the answer is 0 and an error is logged, so callers get a
// number and not an exception.
TEST_F(RenderQueueTest, AModelKeeperWithNeitherWidgetNorPanelLogsAndAnswersZero) {
  auto* keeper = engine::GameObject::Create("Alone")->AddComponent<UIModelRenderQueue>();
  EXPECT_EQ(keeper->GetRenderQueue(), 0);
  EXPECT_GT(ErrorCount("panel is null"), 0u);
}

// Numbers run on through the slots of the active renderers in walk order, starting one below the
// widget's 3120: 3119 and 3120 for the parent's two slots, then 3121 for the child. The inactive
// renderer uses up no number and keeps its shared material.
TEST_F(RenderQueueTest, AnEffectKeeperNumbersTheActiveRenderersMaterialsFromItsWidget) {
  const Ui ui = MakeUi(3120);
  engine::GameObject* effect = engine::GameObject::Create("Effect", ui.widget->transform());
  auto* two = AddRenderer(effect, {MakeMaterial("A", 1), MakeMaterial("B", 1)});
  auto* off = AddRenderer(Child(effect, "Off", false), {MakeMaterial("Off", 1)});
  auto* one = AddRenderer(Child(effect, "One"), {MakeMaterial("C", 1)});
  // Added last, when the renderers it has to number are already in place.
  effect->AddComponent<UIEffectRenderQueue>();
  player().RunFrame(0.02f);
  player().RunFrame(0.02f);
  EXPECT_EQ(two->materials()[0]->renderQueue(), 3119);
  EXPECT_EQ(two->materials()[1]->renderQueue(), 3120);
  EXPECT_EQ(one->materials()[0]->renderQueue(), 3121);
  EXPECT_EQ(off->sharedMaterials()[0]->renderQueue(), 1);
  EXPECT_FALSE(off->hasMaterialInstances());
}

}  // namespace
