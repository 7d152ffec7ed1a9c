// [WidgetAnchor] chaining after a container; [WidgetScrollView] drag amounts, at once and tweened;
// [WidgetTypewriter] restarts; [WidgetRoot] pixel size; [WidgetTexture] its texture; [WidgetComponents]
// authored fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/builtin/EngineContent.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/Texture2D.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetAnchor.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetInput.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetRoot.h"
#include "engine/widgets/WidgetScrollView.h"
#include "engine/widgets/WidgetTypewriter.h"

namespace widgets_test {
namespace {

using engine::GameObject;
using engine::WidgetAnchor;

// Adds only an anchor helper to WidgetFixture. The scroll view tests derive from it in turn and
// build their panel on top.
class WidgetBehavioursTest : public WidgetFixture {
 protected:
  // The mode is set after the component has been added to its new object but before the test runs
  // a pass, so the first pass already sees it. With the default mode an anchor places itself once
  // and then disables itself.
  WidgetAnchor* MakeAnchor(const std::string& name,
                           WidgetAnchor::AnchorUpdate mode = WidgetAnchor::AnchorUpdate::OnEnable) {
    auto* anchor = GameObject::Create(name)->AddComponent<WidgetAnchor>();
    anchor->updateAnchors = mode;
    return anchor;
  }
};

// The header has neither target nor container, yet it still counts as placed and raises onAnchor.
// The body combines both kinds of dependence: its target gives the position, (10, 0, 0) plus the
// offset (0, -5, 0) makes (10, -5, 0), while its container only decides when it runs again.
TEST_F(WidgetBehavioursTest, ARunOnceAnchorPlacesItselfThenRunsAgainAfterItsContainer) {
  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
  WidgetAnchor* header = MakeAnchor("header");
  WidgetAnchor* body = MakeAnchor("body");
  body->container = header->gameObject();
  body->target = target->transform();
  body->offset = engine::Vector3(0.0f, -5.0f, 0.0f);
  int raised = 0;
  // Counts the header's placements. The body's own chaining handler is added to the same delegate,
  // so the two have to coexist there.
  header->onAnchor.Add([&] { ++raised; });
  Pass();
  EXPECT_FALSE(header->enabled());
  EXPECT_FALSE(body->enabled());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(body->transform()->position(), engine::Vector3(10.0f, -5.0f, 0.0f));
  // The header placing itself again re-enables the body, which places itself again.
  target->transform()->SetPosition(engine::Vector3(20.0f, 0.0f, 0.0f));
  // Moving the target alone wakes nobody, since both anchors are disabled by now. Enabling the
  // header is what restarts the chain.
  header->SetEnabled(true);
  Pass();
  EXPECT_EQ(raised, 2);
  // The body is re-enabled by the header's run in the pass before, so its position is checked only
  // after a further pass. The test therefore does not depend on which of the two anchors runs
  // first within one pass.
  Pass();
  EXPECT_EQ(body->transform()->position(), engine::Vector3(20.0f, -5.0f, 0.0f));
}

// Chaining means that an anchor subscribes to its container's onAnchor. The subscription is
// attempted on every update, so it has to recognise that it is already there; otherwise an anchor
// that updates often would pile up handlers on its container.
TEST_F(WidgetBehavioursTest, ChainingAddsItsHandlerOnceAndChecksTheContainer) {
  WidgetAnchor* header = MakeAnchor("header");
  WidgetAnchor* body = MakeAnchor("body");
  body->UpdateAnchorAfterContainer();  // no container: nothing
  EXPECT_TRUE(header->onAnchor.empty());
  body->container = header->gameObject();
  // Three updates, one handler.
  for (int pass = 0; pass < 3; ++pass) body->UpdateAnchors();
  EXPECT_EQ(header->onAnchor.size(), 1u);
  // A container without an anchor gets nothing; a destroyed one reads as missing.
  body->container = GameObject::Create("plain");
  body->UpdateAnchorAfterContainer();
  // The container field is not cleared here: the object it refers to is destroyed beneath it, and
  // the next call has to notice that through the reference itself.
  engine::Object::DestroyImmediate(body->container.Get());
  body->UpdateAnchorAfterContainer();
  EXPECT_EQ(ErrorCount(""), 0u);
}

// A chained anchor is re-enabled whenever its container places itself, so two anchors containing
// each other would keep waking one another. The check runs before subscribing, which is why B's
// delegate is still empty after A's attempt.
TEST_F(WidgetBehavioursTest, MutualContainersAreLoggedAndNotChained) {
  WidgetAnchor* a = MakeAnchor("A");
  WidgetAnchor* b = MakeAnchor("B");
  a->container = b->gameObject();
  b->container = a->gameObject();
  a->UpdateAnchorAfterContainer();
  // The message names the calling anchor first and its container second, and says that they are
  // each other's container.
  EXPECT_EQ(ErrorCount("A和B互为container"), 1u);
  EXPECT_TRUE(b->onAnchor.empty());
}

// The clip region spans y from 50 down to -50, and the content hangs from y = 50 down to -250.
// That leaves 300 - 100 = 200 units of travel, so a vertical drag amount t stands for a clip
// offset of -200 * t. The expected values in these tests all come from this.
class ScrollViewTest : public WidgetBehavioursTest {
 protected:
  // A vertical list 300 high under a clip region 100 high, centred at the origin.
  void SetUp() override {
    WidgetBehavioursTest::SetUp();
    // Animated drag amounts run as tweens, so the manager is set up before a test can start one.
    engine::TweenManager::Init();
    m_panel = MakePanel("list", 0);
    m_panel->SetClipping(engine::WidgetPanel::Clipping::SoftClip);
    // No soft border, so the travel is exactly the content height less the region height.
    m_panel->SetClipSoftness(engine::Vector2::zero);
    m_panel->SetBaseClipRegion(engine::Vector4(0.0f, 0.0f, 100.0f, 100.0f));
    m_view = m_panel->gameObject()->AddComponent<engine::WidgetScrollView>();
    m_view->movement = engine::WidgetScrollView::Movement::Vertical;
    engine::Widget* content = AddWidget(m_panel);
    content->SetDimensions(100, 300);
    // With the pivot at the top, the local position set next is that of the upper edge, which puts
    // it level with the top of the clip region.
    content->SetPivot(engine::Widget::Pivot::Top);
    content->transform()->SetLocalPosition(engine::Vector3(0.0f, 50.0f, 0.0f));
  }

  engine::WidgetPanel* m_panel = nullptr;
  engine::WidgetScrollView* m_view = nullptr;
};

// Scrolling moves the panel's object and its clip offset by opposite amounts. The content slides
// up by 200 while the visible window, being the sum of both, stays where it was.
TEST_F(ScrollViewTest, DragAmountMovesTheClipRegionAndTheObjectAtOnce) {
  EXPECT_TRUE(m_view->GetShouldMove());
  m_view->SetDragAmount(0.0f, 1.0f, false, false);  // to the bottom of the list
  EXPECT_EQ(m_panel->clipOffset(), engine::Vector2(0.0f, -200.0f));
  EXPECT_EQ(m_panel->transform()->localPosition(), engine::Vector3(0.0f, 200.0f, 0.0f));
  // With the scroll bars updating, only the clip offset moves.
  m_view->SetDragAmount(0.0f, 0.5f, true, false);
  // Half of the 200 units of travel. The object keeps the 200 from the call before, which shows
  // that this call left it alone.
  EXPECT_EQ(m_panel->clipOffset(), engine::Vector2(0.0f, -100.0f));
  EXPECT_EQ(m_panel->transform()->localPosition(), engine::Vector3(0.0f, 200.0f, 0.0f));
}

// The animated form has to end on the same values as the immediate one: -200 for the clip offset
// and 200 for the object.
TEST_F(ScrollViewTest, ATransitionReachesTheSameTargetsOverHalfASecond) {
  m_view->SetDragAmount(0.0f, 1.0f, false, true);
  // Starting the transition changes nothing by itself; the first movement comes with the next
  // frame.
  EXPECT_EQ(m_panel->clipOffset(), engine::Vector2::zero);
  // After 0.2 of the 0.5 seconds the offset must lie strictly between start and end. Only the
  // range is checked, so the test does not fix the easing curve.
  player().RunFrames(2, 0.1f);
  const float halfway = m_panel->clipOffset().y;
  EXPECT_LT(halfway, 0.0f);
  EXPECT_GT(halfway, -200.0f);
  // Brings the total to 0.7 seconds, past the end of the tween, so the values must have settled.
  player().RunFrames(5, 0.1f);
  EXPECT_NEAR(m_panel->clipOffset().y, -200.0f, 1e-3f);
  EXPECT_NEAR(m_panel->transform()->localPosition().y, 200.0f, 1e-3f);
  // A new move replaces the one under way instead of fighting it.
  m_view->SetDragAmount(0.0f, 0.0f, false, true);
  m_view->SetDragAmount(0.0f, 0.5f, false, true);
  // One move consists of two tweens, one for the clip offset and one for the object's position.
  // Four would mean that the replaced move was still running and pulling towards 0 while the new
  // one pulls towards -100.
  EXPECT_EQ(engine::TweenManager::ActiveCount(m_view), 2);
  player().RunFrames(8, 0.1f);
  EXPECT_NEAR(m_panel->clipOffset().y, -100.0f, 1e-3f);
}

// The two resets differ in what happens to the run in progress: ResetToBeginning1 drops it
// silently, while ResetToBeginning completes it, with the full text and onFinished, before
// starting over.
TEST_F(WidgetBehavioursTest, TypewriterRestartsWithOrWithoutFinishing) {
  // Created inactive so that the text, the speed and the handler are all in place when activation
  // starts the typing.
  GameObject* object = GameObject::Create("typed", nullptr, false);
  auto* label = object->AddComponent<engine::WidgetLabel>();
  label->SetText("[ff0000]abcd[-]");
  auto* writer = object->AddComponent<engine::WidgetTypewriter>();
  writer->charsPerSecond = 10;
  int finished = 0;
  writer->onFinished.Add([&] { ++finished; });
  object->SetActive(true);
  Pass();  // the first character (with the whole colour tag) shows at once
  EXPECT_EQ(label->text(), "[ff0000]a");
  // At 10 characters per second a frame of 0.1 seconds reveals exactly one more character. The
  // colour tag does not count as characters.
  player().RunFrame(0.1f);
  EXPECT_EQ(label->text(), "[ff0000]ab");
  writer->ResetToBeginning1();
  Pass();
  EXPECT_EQ(label->text(), "[ff0000]a");
  // The interrupted run never reached its end, so it must not be reported as finished.
  EXPECT_EQ(finished, 0);
  writer->ResetToBeginning();  // finishes the run first
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(label->text(), "[ff0000]abcd[-]");
  // The restarted run needs well under a second for its four characters. It raises the second
  // onFinished, and the closing tag is back in the text.
  player().RunFrames(10, 0.1f);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(label->text(), "[ff0000]abcd[-]");
}

// Each of the two Chinese characters takes three bytes in UTF-8. A limit of 3 counted in bytes
// would keep only the first of them; counted in characters it keeps both and the a.
TEST_F(WidgetBehavioursTest, InputValuesAreCutByCharactersNotBytes) {
  GameObject* object = GameObject::Create("input");
  auto* shown = object->AddComponent<engine::WidgetLabel>();
  auto* input = object->AddComponent<engine::WidgetInput>();
  input->label = shown;
  input->characterLimit = 3;
  int changes = 0;
  input->onChange.Add([&] { ++changes; });
  input->SetValue("名字abc");
  EXPECT_EQ(input->value(), "名字a");
  EXPECT_EQ(shown->text(), "名字a");
  // Equal to the value already stored after cutting, so onChange stays at one call.
  input->SetValue("名字a");
  EXPECT_EQ(changes, 1);
}

// The input is destroyed while its own delegate is being raised, and the remaining handlers still
// run. So raising must not read the handler list out of the destroyed input, nor touch the input
// afterwards. A click on WidgetEventListener behaves differently: there the handlers go with the
// listener.
TEST_F(WidgetBehavioursTest, AnInputMayBeDestroyedByItsOwnHandlers) {
  struct Case {
    const char* name;
    void (*raise)(engine::WidgetInput&);
    // A pointer to member selects the delegate, so one test body covers both events.
    engine::WidgetDelegate<> engine::WidgetInput::*handlers;
  };
  const Case cases[] = {
      {"change", [](engine::WidgetInput& input) { input.SetValue("new"); }, &engine::WidgetInput::onChange},
      {"submit", [](engine::WidgetInput& input) { input.Submit(); }, &engine::WidgetInput::onSubmit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = GameObject::Create("dialog");
    auto* input = object->AddComponent<engine::WidgetInput>();
    int calls = 0;
    // A dialog that closes itself on submit: the first handler takes the field away at once.
    (input->*c.handlers).Add([&] {
      ++calls;
      engine::Object::DestroyImmediate(object);
    });
    (input->*c.handlers).Add([&] { ++calls; });
    c.raise(*input);
    // Both handlers ran, although the first one destroyed the object that held them. Neither input
    // nor object may be used from here on.
    EXPECT_EQ(calls, 2);
  }
}

// The adjustment is virtual units per screen pixel. In the root's initial style the virtual height
// is fixed, so it is 720 / 1080, about 0.667, whatever the widgets show.
TEST_F(WidgetBehavioursTest, PixelSizeAdjustmentTurnsScreenPixelsIntoVirtualOnes) {
  engine::Screen::SetResolution(1920, 1080, true);
  auto* root = GameObject::Create("UI Root")->AddComponent<engine::WidgetRoot>();
  EXPECT_EQ(root->activeHeight(), 720);
  EXPECT_NEAR(root->pixelSizeAdjustment(), 720.0f / 1080.0f, 1e-6f);
  // The root scales its 720 virtual units to a height of 2 world units.
  EXPECT_NEAR(root->transform()->localScale().x, 2.0f / 720.0f, 1e-7f);
  root->scalingStyle = engine::WidgetRoot::Scaling::Flexible;
  // In the flexible style one pixel is one unit as long as the height stays within the root's
  // limits, as 1080 does. Beyond the maximum the ratio is that limit over the height: 1536 / 3072
  // = 0.5.
  EXPECT_NEAR(root->pixelSizeAdjustment(), 1.0f, 1e-6f);
  EXPECT_NEAR(root->GetPixelSizeAdjustment(3072), 0.5f, 1e-6f);  // above the maximum height 1536
}

TEST_F(WidgetBehavioursTest, ATextureWidgetShowsAFilesTextureOrOneACameraRendersInto) {
  engine::WidgetPanel* panel = MakePanel("Panel", 0);
  auto* screen = GameObject::Create("Screen", panel->transform())->AddComponent<engine::WidgetTexture>();
  const auto rendered = std::make_shared<engine::RenderTexture>(320, 180, 0);
  screen->SetMainTexture(rendered);
  Pass();
  EXPECT_EQ(screen->mainTexture(), rendered);
  // A single quad, drawn from a render texture just as from any other texture.
  EXPECT_EQ(screen->geometry().vertices.size(), 4u);
  const auto file = std::make_shared<engine::Texture2D>(2, 2);
  screen->SetMainTexture(file);
  EXPECT_EQ(screen->mainTexture(), file);
}

// The shared pointer keeps the C++ object in memory after DestroyImmediate, so the widget cannot
// rely on the pointer being null. The getter has to check whether the texture has been destroyed.
TEST_F(WidgetBehavioursTest, ATextureWidgetsDestroyedTextureReadsNullAndAnotherCanBeShown) {
  engine::WidgetPanel* panel = MakePanel("Panel", 0);
  auto* screen = GameObject::Create("Screen", panel->transform())->AddComponent<engine::WidgetTexture>();
  const auto rendered = std::make_shared<engine::RenderTexture>(320, 180, 0);
  screen->SetMainTexture(rendered);
  engine::Object::DestroyImmediate(rendered.get());
  EXPECT_EQ(screen->mainTexture(), nullptr);
  const auto next = std::make_shared<engine::RenderTexture>(320, 180, 0);
  screen->SetMainTexture(next);
  EXPECT_EQ(screen->mainTexture(), next);
}

// Goes from JSON text through Instantiate to live components, and covers the forms a field can
// take: numbers, strings, booleans, enum values by name, a vector as an array, and a reference to
// another object by name.
TEST_F(WidgetBehavioursTest, TemplatesAuthorTheToolkitsFields) {
  // The component types are registered before loading, so that the type names in the template can
  // be matched to them.
  engine::RegisterEngineComponents();
  const auto tree = engine::TemplateLoader().LoadTemplate(R"({"name": "Window", "components": [
      {"type": "WidgetPanel", "fields": {"depth": 3, "renderQueue": "StartAt", "startingRenderQueue": 3100,
                                         "clipping": "SoftClip", "baseClipRegion": [0, 0, 200, 100]}}],
    "children": [
      {"name": "Title", "components": [{"type": "WidgetLabel", "fields": {"text": "Hi", "languageKeyID": 0,
                                        "mIgnoreBBCode": true, "depth": 2, "width": 40, "pivot": "Left"}}]},
      {"name": "Icon", "components": [{"type": "WidgetSprite", "fields": {"FillOffset": 4, "spriteName": "star"}},
                                      {"type": "WidgetEventListener"}]},
      {"name": "Screen", "components": [{"type": "WidgetTexture", "fields": {"FillOffset": 2, "width": 64}}]},
      {"name": "Anchor", "components": [{"type": "WidgetAnchor", "fields": {"container": {"object": "Title"},
                                                                           "updateAnchors": "OnStart"}}]}]})",
                                                          "window.json");
  GameObject* window = engine::Instantiate(*tree);
  auto* panel = window->GetComponent<engine::WidgetPanel>();
  EXPECT_EQ(panel->depth(), 3);
  // The authored depth also becomes the initial depth, not just the current one.
  EXPECT_EQ(panel->initDepth(), 3);
  EXPECT_EQ(panel->renderQueue(), engine::WidgetPanel::RenderQueue::StartAt);
  EXPECT_EQ(panel->startingRenderQueue(), 3100);
  EXPECT_EQ(panel->clipping(), engine::WidgetPanel::Clipping::SoftClip);
  auto* title = window->transform()->Find("Title")->GetComponent<engine::WidgetLabel>();
  EXPECT_EQ(title->text(), "Hi");
  EXPECT_TRUE(title->mIgnoreBBCode);
  EXPECT_EQ(title->depth(), 2);
  EXPECT_EQ(title->width(), 40);
  // The template does not state this link: the label finds its panel through its parent.
  EXPECT_EQ(title->panel(), panel);
  auto* icon = window->transform()->Find("Icon")->GetComponent<engine::WidgetSprite>();
  EXPECT_EQ(icon->FillOffset, 4);
  EXPECT_EQ(icon->spriteName(), "star");
  EXPECT_NE(icon->GetComponent<engine::WidgetEventListener>(), nullptr);
  auto* screen = window->transform()->Find("Screen")->GetComponent<engine::WidgetTexture>();
  // An assertion rather than an expectation, because the lines below dereference the pointer.
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->FillOffset, 2);
  EXPECT_EQ(screen->width(), 64);
  EXPECT_EQ(screen->mainTexture(), nullptr);
  auto* anchor = window->transform()->Find("Anchor")->GetComponent<WidgetAnchor>();
  // The name in the template must lead to the Title of this instance, a sibling of the anchor's
  // object.
  EXPECT_EQ(anchor->container.Get(), title->gameObject());
}

}  // namespace
}  // namespace widgets_test
