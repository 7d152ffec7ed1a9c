// [widgets_lua] the scripts' view of the toolkit, renderers, cameras and eases; every call leaves the stack
// balanced.
#include "framework/ui/widgets_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetScrollView.h"
#include "framework/scripting/engine_lua.h"
#include "support/PlayerFixture.h"

namespace {

// Gives each test its own Lua environment on top of PlayerFixture's set-up, with the engine
// bindings registered before the widget ones.
class WidgetsLuaTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    m_env = std::make_unique<engine::lua::LuaEnv>();
    RegisterEngineLua(*m_env);
    RegisterWidgetsLua(*m_env);
  }
  void TearDown() override {
    // Checked while the state still exists; EXPECT instead of ASSERT lets the rest of the teardown
    // run. The environment goes before PlayerFixture tears down, so script references are released
    // first.
    EXPECT_EQ(lua_gettop(m_env->State()), 0) << "a call left values on the Lua stack";
    m_env.reset();
    PlayerFixture::TearDown();
  }

  engine::lua::LuaEnv& env() { return *m_env; }

 private:
  std::unique_ptr<engine::lua::LuaEnv> m_env;
};

TEST_F(WidgetsLuaTest, EasesCarryTheScriptsNumbers) {
  env().DoString("numbers = { Ease.Unset, Ease.Linear, Ease.OutQuad, Ease.InOutBounce, Ease.INTERNAL_Custom }");
  // One joined string compares all five values and their order; a name the binding lacks would
  // leave a nil in the table and break the text.
  const std::string got = env().DoString("return table.concat(numbers, ',')")[0].As<std::string>();
  EXPECT_EQ(got, "0,1,6,31,37");
}

TEST_F(WidgetsLuaTest, ScriptsDriveLabelsPanelsAndListeners) {
  engine::GameObject* window = engine::GameObject::Create("Window");
  auto* panel = window->AddComponent<engine::WidgetPanel>();
  auto* label = engine::GameObject::Create("Title", window->transform())->AddComponent<engine::WidgetLabel>();
  auto* listener = engine::WidgetEventListener::Get(label->gameObject());
  env().Set("panel", panel);
  env().Set("label", label);
  env().Set("listener", listener);
  // The chunk covers plain properties, a nested enum, a callback and a table parameter. The flag
  // is set before the text, whose colour tags are then gone: '[ff0000]Hit[-]' reads back as "Hit".
  env().DoString(R"(
    panel.depth = 7
    panel.renderQueue = WidgetPanel.RenderQueue.StartAt
    panel.startingRenderQueue = 3300
    label.mIgnoreBBCode = true
    label.text = '[ff0000]Hit[-]'
    clicked = nil
    listener.onClick = function(go) clicked = go.name end
    listener.parameter = { id = 12 }
  )");
  EXPECT_EQ(panel->depth(), 7);
  EXPECT_EQ(panel->renderQueue(), engine::WidgetPanel::RenderQueue::StartAt);
  EXPECT_EQ(panel->startingRenderQueue(), 3300);
  // Writing depth from a script changes depth alone; initDepth keeps its 0.
  EXPECT_EQ(panel->initDepth(), 0);
  EXPECT_EQ(label->text(), "Hit");
  // Firing the C++ side calls the Lua closure with the label's object, so `clicked` becomes
  // "Title".
  listener->OnClick();
  EXPECT_EQ(env().Get<std::string>("clicked"), "Title");
  EXPECT_EQ(env().DoString("return listener.parameter.id")[0].As<int>(), 12);
  // Assigning nil clears the callbacks; reading gives the script function back.
  EXPECT_TRUE(env().DoString("return listener.onClick ~= nil")[0].As<bool>());
  env().DoString("listener.onClick = nil");
  // nil has to empty the C++ callback itself; a wrapper around nil would still count as set.
  EXPECT_TRUE(listener->onClick.empty());
}

TEST_F(WidgetsLuaTest, ScriptsSetTheClickHooksAndTheirTablesThemselves) {
  auto* listener = engine::WidgetEventListener::Get(engine::GameObject::Create("Button"));
  env().Set("listener", listener);
  // Both hooks share one function and are told apart by the table passed as its first argument:
  // uiDataManagerTable for ClickCallBack, soundManagerTable for PlayButtonSound.
  env().DoString(R"(
    seen = {}
    local function hook(t, go) seen[#seen + 1] = t.name .. ' ' .. go.name end
    WidgetEventListener.uiDataManagerTable = { name = 'UIData' }
    WidgetEventListener.ClickCallBack = hook
    WidgetEventListener.soundManagerTable = { name = 'AudioManager' }
    WidgetEventListener.PlayButtonSound = hook
    listener.onClick = function(go) seen[#seen + 1] = 'click' end
  )");
  listener->OnClick();
  env().DoString("WidgetEventListener.ClickCallBack = nil WidgetEventListener.uiDataManagerTable = nil");
  listener->OnClick();
  // The first click runs ClickCallBack, onClick and PlayButtonSound in that order, three entries;
  // the second lacks the cleared ClickCallBack and adds two.
  EXPECT_EQ(env().DoString("return table.concat(seen, ', ')")[0].As<std::string>(),
            "UIData Button, click, AudioManager Button, click, AudioManager Button");
  EXPECT_EQ(env()
                .DoString("return tostring(WidgetEventListener.uiDataManagerTable) .. ' ' .. "
                          "WidgetEventListener.soundManagerTable.name")[0]
                .As<std::string>(),
            "nil AudioManager");
  // The hooks are static and hold functions of this test's Lua state, so they are dropped before
  // TearDown destroys it.
  engine::WidgetEventListener::ResetStaticHooks();
}

TEST_F(WidgetsLuaTest, ScrollViewsTakeTheTransitionFlagOrNot) {
  engine::GameObject* list = engine::GameObject::Create("List");
  auto* panel = list->AddComponent<engine::WidgetPanel>();
  auto* view = list->AddComponent<engine::WidgetScrollView>();
  env().Set("view", view);
  // The fourth argument is optional in the binding: the first call leaves it out, the second
  // passes true.
  env().DoString("view:SetDragAmount(0, 0, false) view:SetDragAmount(0, 1, false, true) moves = view:GetShouldMove()");
  EXPECT_FALSE(env().Get<bool>("moves"));
  EXPECT_EQ(panel->clipOffset(), engine::Vector2::zero);
}

TEST_F(WidgetsLuaTest, MaterialsAndRenderersReachTheirQueues) {
  auto* renderer = engine::GameObject::Create("Model")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Body", "Diffuse"));
  env().Set("renderer", renderer);
  // Lua index 1 is the first material. Reading `materials` yields the renderer's own instance,
  // hence the "(Instance)" suffix, and material() sees the queue written to it.
  env().DoString(R"(
    local own = renderer.materials[1]
    own.renderQueue = 3101
    own:SetInt('_NeedClip', 1)
    name = own.name
    clip = own:GetInt('_NeedClip')
  )");
  EXPECT_EQ(env().Get<std::string>("name"), "Body (Instance)");
  EXPECT_EQ(env().Get<int>("clip"), 1);
  EXPECT_EQ(renderer->material()->renderQueue(), 3101);
}

TEST_F(WidgetsLuaTest, CamerasTakeAViewportAndATargetTextureThatATextureWidgetShows) {
  auto* camera = engine::GameObject::Create("Mirror")->AddComponent<engine::Camera>();
  auto* screen = engine::GameObject::Create("Screen")->AddComponent<engine::WidgetTexture>();
  camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(200, 100, 16));
  env().Set("camera", camera);
  env().Set("screen", screen);
  // A 200 by 100 target gives aspect 2; half the viewport width leaves 100 by 100, so aspect 1.
  // The widget takes the texture before the camera lets it go.
  env().DoString(R"(
    local target = camera.targetTexture
    seen = string.format('%d %d %d %g', target.width, target.height, target.depth, camera.aspect)
    camera.rect = Rect(0, 0, 0.5, 1)
    halfAspect = camera.aspect
    screen.mainTexture = target
    camera.targetTexture = nil
    cleared = tostring(camera.targetTexture)
  )");
  EXPECT_EQ(env().Get<std::string>("seen"), "200 100 16 2");
  EXPECT_FLOAT_EQ(env().Get<float>("halfAspect"), 1.0f);
  EXPECT_EQ(camera->rect, engine::Rect(0, 0, 0.5f, 1));
  EXPECT_EQ(env().Get<std::string>("cleared"), "nil");
  // ASSERT stops here on null, before the next line dereferences it.
  ASSERT_NE(screen->mainTexture(), nullptr);
  EXPECT_EQ(screen->mainTexture()->width(), 200);
}

}  // namespace
