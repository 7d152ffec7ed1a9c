/*
 * Drives the window manager against window templates and Lua modules that each test supplies, and
 * checks what the views were told, which windows are listed and where their panels lie. A test
 * adds its templates and modules first, then calls PackAndStart, and only then opens windows. The
 * Lua views append to a shared calls table, which Calls() reads and ClearCalls() empties between
 * preparation and the steps being checked. Deleted window objects die during the next frame, so a
 * test that waits for OnDestroy has to run one. Later tests let scripts open and delete windows
 * from inside the manager's own callbacks.
 */
#include "framework/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/lua/LuaError.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/resources/ResourceManager.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIViewBase.h"
#include "support/UIScene.h"

namespace {

using uitest::Names;
namespace lua = engine::lua;

// Windows: UIA, UIB, UIC (normal), UIMain and UIHUDPanel (bottom), UILoading (top). Each has a root
// panel at 0 and a sub-panel at 2.
class UIManagerTest : public uitest::UIFixture {
 protected:
  // AddWindow belongs to the base fixture, so the base is set up first. Nothing is packed yet at
  // this point, which leaves each test free to add windows of its own before PackAndStart.
  void SetUp() override {
    UIFixture::SetUp();
    for (const char* name : {"UIA", "UIB", "UIC", "UIMain", "UIHUDPanel", "UILoading"}) AddStandard(name);
  }

  // Depths 0 and 2 make such a window three depths high, so the window above it starts at 3 and
  // the next at 6. The view fields let a test set script-side options such as renderQ or
  // childrenView.
  void AddStandard(const std::string& name, const nlohmann::json& viewFields = nlohmann::json::object()) {
    AddWindow(name, uitest::WindowTemplate(name, 0, "window", viewFields, SubPanel(2)));
  }
  // Returns an array with one element because a template takes a list of children. Passing false
  // for active gives a panel that has not been awake when the window is first laid out.
  static nlohmann::json SubPanel(int depth, bool active = true) {
    return nlohmann::json::array({{{"name", "Sub"},
                                   {"active", active},
                                   {"components", {{{"type", "WidgetPanel"}, {"fields", {{"depth", depth}}}}}}}});
  }

  // Asks for the instance on every call. The manager ends with its Player, so a reference kept
  // across RestartPlayer would dangle.
  static UIManager& UI() { return UIManager::Instance(); }

  // "open X", "close X", "closetop", "destroy X", "del X", "frame".
  void Run(const std::vector<std::string>& steps) {
    // A step without an argument, such as "frame", simply leaves name empty. FAIL returns from
    // this helper only: the calling test goes on, but is marked as failed.
    for (const std::string& step : steps) {
      std::istringstream in(step);
      std::string op, name;
      in >> op >> name;
      if (op == "open")
        UI().OpenUI(name);
      else if (op == "close")
        UI().CloseUI(name);
      else if (op == "closetop")
        UI().CloseTopUI();
      else if (op == "destroy")
        UI().DestroyUI(name);
      else if (op == "del")
        UI().DelUI(name);
      else if (op == "frame")
        player().RunFrame(0.02f);
      else
        FAIL() << "unknown step " << step;
    }
  }

  // Keeps the list's order, which runs from the lowest window to the topmost.
  static std::vector<std::string> StackNames(const std::vector<UIManager::Window>& list) {
    std::vector<std::string> names;
    for (const auto& w : list) names.push_back(w->name);
    return names;
  }

  // Every listed window is the registered one of its name, and listed once.
  static void ExpectListsHoldOnlyRegisteredWindows() {
    // Compares the window objects and not just their names. A deleted window still listed after
    // its name was opened again would have a matching name but be a different object.
    for (const auto* list : {&UI().BottomUIList(), &UI().OpenUIList(), &UI().TopUIList()})
      for (const auto& w : *list) {
        EXPECT_TRUE(UI().GetUI(w->name) == w) << w->name << " is listed but not registered";
        EXPECT_EQ(std::count(list->begin(), list->end(), w), 1) << w->name << " is listed twice";
      }
  }

  // The frame between deletion and Destroy lets the deleted objects die and send their last script
  // calls here, so that none of them turns up among the calls of the next case.
  void Restart() {
    UI().DelAllUI();
    player().RunFrame(0.02f);
    UIManager::Instance().Destroy();
    UIManager::Instance().Init();
  }
};

// ---- The scene contract ------------------------------------------------------------------------------

// The root, the camera and the windows' objects die with the Player: the next one has a manager of its
// own, whose windows open afresh.
TEST_F(UIManagerTest, TheManagerEndsWithThePlayerAndTheNextOneOpensItsWindowsAfresh) {
  PackAndStart();
  ASSERT_NE(UI().OpenUI("UIA"), nullptr);
  // Ends the Player together with the scene. The next one starts without a UI root, so the scene
  // has to be built again before Init can succeed.
  RestartPlayer();
  EXPECT_FALSE(UIManager::HasInstance());

  test::MakeUIScene();
  UI().Init();
  ClearCalls();
  const UIManager::Window reopened = UI().OpenUI("UIA");
  ASSERT_NE(reopened, nullptr);
  // OnLoad among the calls shows that the window was loaded anew and not carried over from the
  // former manager.
  EXPECT_EQ(Calls(), (Names{"UIA.OnLoad", "UIA.OnShow", "UIA.OnVisible"}));
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIA"}));
  EXPECT_EQ(reopened->GetUIObject()->transform()->parent(), UI().UIParent());
}

TEST_F(UIManagerTest, InitFindsTheRootAndTheCameraThatParentsTheWindows) {
  PackAndStart();
  ASSERT_NE(UI().UiRoot(), nullptr);
  ASSERT_NE(UI().UiCamera(), nullptr);
  ASSERT_NE(UI().UIParent(), nullptr);
  EXPECT_EQ(UI().UIParent()->gameObject()->name(), "Camera");
  // The width is scaled by the root's pixel adjustment and rounded to the nearest whole number;
  // plain truncation could come out one lower.
  EXPECT_EQ(UI().RealWidth(),
            static_cast<int>(std::lround(engine::Screen::width() * UI().UiRoot()->pixelSizeAdjustment())));
  const auto w = UI().OpenUI("UIA");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetUIObject()->transform()->parent(), UI().UIParent());
}

// Each case takes one piece out of a complete scene, and Init has to throw an error that names
// that piece. Whoever builds a scene can then see from the message what to add.
TEST_F(UIManagerTest, InitWithoutTheSceneContractFailsNamingWhatIsMissing) {
  PackAndStart();
  struct Case {
    const char* what;
    std::function<void(engine::GameObject* root)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no root", [](engine::GameObject* root) { engine::Object::DestroyImmediate(root); }, "\"UI Root\""},
      {"no toolkit root",
       [](engine::GameObject* root) { engine::Object::DestroyImmediate(root->GetComponent<engine::WidgetRoot>()); },
       "WidgetRoot"},
      {"no camera child",
       [](engine::GameObject* root) { root->transform()->GetChild(0)->gameObject()->SetName("Cam"); }, "\"Camera\""},
      {"no camera",
       [](engine::GameObject* root) {
         engine::Object::DestroyImmediate(root->transform()->GetChild(0)->gameObject()->GetComponent<engine::Camera>());
       },
       "camera"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The former root is destroyed at once, before the new one is made; otherwise the lookup by
    // name could find the old, intact root and Init would succeed.
    engine::Object::DestroyImmediate(engine::GameObject::Find("UI Root"));
    engine::GameObject* root = test::MakeUIScene();
    c.spoil(root);
    try {
      UIManager::Instance().Init();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "Init accepted a scene with " << c.what;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// ---- The order of the script calls -------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::vector<std::string> before;  // run first, its calls not checked
  std::vector<std::string> steps;
  Names expected;
};

// An opened window gets OnShow first, then the covered one gets OnInVisible, and last the new top
// gets OnVisible. Closing a normal top window runs OnClose, OnInVisible, then OnVisible for the
// window below. The manager remembers which window it last told visible and does not tell it
// twice: UIA closed alone and opened again gets OnShow only. A closed top-layer window gets no
// OnInVisible before the stack below is woken.
TEST_F(UIManagerTest, ViewsAreToldOfEveryMomentInOrder) {
  PackAndStart();
  const std::vector<OrderCase> cases = {
      {"first opening", {}, {"open UIA"}, {"UIA.OnLoad", "UIA.OnShow", "UIA.OnVisible"}},
      {"a second window over it",
       {"open UIA"},
       {"open UIB"},
       {"UIB.OnLoad", "UIB.OnShow", "UIA.OnInVisible", "UIB.OnVisible"}},
      {"the top window opened again", {"open UIA"}, {"open UIA"}, {"UIA.OnShow"}},
      {"a lower window raised",
       {"open UIA", "open UIB"},
       {"open UIA"},
       {"UIA.OnShow", "UIB.OnInVisible", "UIA.OnVisible"}},
      {"the top window closed",
       {"open UIA", "open UIB"},
       {"close UIB"},
       {"UIB.OnClose", "UIB.OnInVisible", "UIA.OnVisible"}},
      {"a lower window closed", {"open UIA", "open UIB"}, {"close UIA"}, {"UIA.OnClose"}},
      {"the top closed by CloseTopUI",
       {"open UIA", "open UIB"},
       {"closetop"},
       {"UIB.OnClose", "UIB.OnInVisible", "UIA.OnVisible"}},
      {"a closed window shown again (still the one last told visible)",
       {"open UIA", "close UIA"},
       {"open UIA"},
       {"UIA.OnShow"}},
      {"the top window deleted",
       {"open UIA", "open UIB"},
       {"del UIB", "frame"},
       {"UIB.OnInVisible", "UIA.OnVisible", "UIB.OnDestroy"}},
      {"deleted and opened again in one frame: a fresh object and view",
       {"open UIA"},
       {"del UIA", "open UIA", "frame"},
       {"UIA.OnInVisible", "UIA.OnLoad", "UIA.OnShow", "UIA.OnVisible", "UIA.OnDestroy"}},
      // The same window, still the one last told visible: loaded anew, not told again.
      {"destroyed and shown again",
       {"open UIA"},
       {"destroy UIA", "frame", "open UIA"},
       {"UIA.OnInVisible", "UIA.OnDestroy", "UIA.OnLoad", "UIA.OnShow"}},
      {"destroyed and shown again in one frame: not the dying object",
       {"open UIA"},
       {"destroy UIA", "open UIA", "frame"},
       {"UIA.OnInVisible", "UIA.OnLoad", "UIA.OnShow", "UIA.OnDestroy"}},
      {"a top window over an empty stack",
       {},
       {"open UILoading"},
       {"UILoading.OnLoad", "UILoading.OnShow", "UILoading.OnVisible"}},
      {"a top window over a normal one",
       {"open UIA"},
       {"open UILoading"},
       {"UILoading.OnLoad", "UILoading.OnShow", "UIA.OnInVisible", "UILoading.OnVisible"}},
      {"a closed top window wakes the stack",
       {"open UIA", "open UILoading"},
       {"close UILoading"},
       {"UILoading.OnClose", "UIA.OnVisible"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole manager is ended and started again for each case, because its memory of the window
    // last told visible would otherwise carry over and change which calls the next case sees.
    UI().DelAllUI();
    player().RunFrame(0.02f);
    UIManager::Instance().Destroy();
    UIManager::Instance().Init();
    Run(c.before);
    // Drops the calls made by the preparing steps, so only those of the checked steps are
    // compared.
    ClearCalls();
    Run(c.steps);
    EXPECT_EQ(Calls(), c.expected);
  }
}

// OnShow is taken from the module's table when the window loads, so replacing it later has no
// effect. OnVisible is fetched from the table at each call, so the replacement runs. Scripts that
// swap functions at run time depend on this difference.
TEST_F(UIManagerTest, WindowMomentsAreReadOnceAndVisibilityIsLookedUpEachTime) {
  PackAndStart();
  UI().OpenUI("UIA");
  Env().DoString(R"(
    local t = UIManager.Instance:GetUI('UIA').LuaModule
    t.OnShow = function() calls[#calls + 1] = 'replaced OnShow' end
    t.OnVisible = function() calls[#calls + 1] = 'replaced OnVisible' end)");
  // Covers UIA, so that raising it again brings an OnVisible; a window that is still on top would
  // only get OnShow.
  UI().OpenUI("UIB");
  ClearCalls();
  UI().OpenUI("UIA");
  EXPECT_EQ(Calls(), (Names{"UIA.OnShow", "UIB.OnInVisible", "replaced OnVisible"}));
}

// An empty stack is an error and not a silent no-op. In C++ it is an out_of_range exception;
// across the binding it becomes a Lua error that pcall can catch, with the text preserved.
TEST_F(UIManagerTest, CloseTopUIOnAnEmptyStackRaisesToTheScript) {
  PackAndStart();
  EXPECT_THROW(UI().CloseTopUI(), std::out_of_range);
  lua_State* L = Env().State();
  // The height of the Lua stack is compared before and after, because an exception that crosses
  // the binding must not leave values behind on it.
  const int top = lua_gettop(L);
  const auto results = Env().DoString(R"(
    local ok, message = pcall(function() UIManager.Instance:CloseTopUI() end)
    return ok, tostring(message))");
  EXPECT_EQ(top, lua_gettop(L));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].As<bool>());
  EXPECT_NE(results[1].As<std::string>().find("stack is empty"), std::string::npos);
}

// ---- Layers ------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, LayerWindowsKeepTheirFixedOrderAndStayListedWhenClosed) {
  // UIMain is opened first and still ends up above UIHUDPanel, since the order inside a layer is
  // fixed and not set by opening. Closing or destroying such a window keeps its place in the list;
  // only deleting it takes it out. Opening UIA twice must list it once.
  PackAndStart();
  UI().OpenUI("UIMain");
  UI().OpenUI("UIHUDPanel");
  UI().OpenUI("UIA");
  UI().OpenUI("UIA");
  EXPECT_EQ(StackNames(UI().BottomUIList()), (Names{"UIHUDPanel", "UIMain"}));
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIA"}));
  EXPECT_EQ(UI().RegisteredWindows().size(), 3u);
  UI().CloseUI("UIMain");
  UI().DestroyUI("UIHUDPanel");
  EXPECT_EQ(StackNames(UI().BottomUIList()), (Names{"UIHUDPanel", "UIMain"}));
  // Deleted, a window leaves every list with its registry entry.
  UI().DelUI("UIMain");
  UI().DelUI("UIHUDPanel");
  EXPECT_TRUE(UI().BottomUIList().empty());
  EXPECT_EQ(UI().GetUI("UIMain"), nullptr);
}

// Covers one window of each layer, both open and closed. A closed layer window stays listed, so
// deletion has to clean the list in that state too and cannot assume that closing already did it.
TEST_F(UIManagerTest, DelUITakesTheWindowOutOfItsListOpenOrClosed) {
  PackAndStart();
  for (const char* name : {"UIMain", "UIA", "UILoading"})
    for (const bool closedFirst : {false, true}) {
      SCOPED_TRACE(std::string(name) + (closedFirst ? " closed first" : " open"));
      Restart();
      UI().OpenUI(name);
      if (closedFirst) UI().CloseUI(name);
      UI().DelUI(name);
      EXPECT_TRUE(UI().BottomUIList().empty());
      EXPECT_TRUE(UI().OpenUIList().empty());
      EXPECT_TRUE(UI().TopUIList().empty());
      EXPECT_EQ(UI().GetUI(name), nullptr);
    }
}

TEST_F(UIManagerTest, AWindowDeletedWhileAScriptHoldsItIsNotListedAgain) {
  PackAndStart();
  UI().OpenUI("UIB");
  for (const char* name : {"UIMain", "UIA", "UILoading"}) UI().OpenUI(name);
  // The Lua table keeps the three window objects alive after the manager has dropped them, so the
  // script later passes in windows that exist but are no longer registered.
  Env().DoString(R"(
    held = {}
    for _, name in ipairs({ 'UIMain', 'UIA', 'UILoading' }) do held[name] = UIManager.Instance:GetUI(name) end)");
  for (const char* name : {"UIMain", "UIA", "UILoading"}) UI().DelUI(name);
  ClearCalls();
  // Each of the three must be refused with one logged error and without a single view call. UIB
  // stays open throughout to show that the normal stack is left alone.
  Env().DoString("for _, w in pairs(held) do UIManager.Instance:AddOpenUI(w) end");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(ErrorCount("was deleted; it was not opened"), 3u);
  EXPECT_TRUE(UI().BottomUIList().empty());
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIB"}));
  EXPECT_TRUE(UI().TopUIList().empty());
  // The name opens a window of its own again.
  ASSERT_NE(UI().OpenUI("UIA"), nullptr);
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIB", "UIA"}));
  ExpectListsHoldOnlyRegisteredWindows();
}

// The third argument of OpenUI marks a window as one that the close-all calls may close. UIC is
// opened with false and survives both calls; UIB is marked but named as the exception, so it
// survives the first and is closed by the second.
TEST_F(UIManagerTest, CloseAllSparesWindowsNotMarkedAndTheNamedOne) {
  PackAndStart();
  UI().OpenUI("UIA", nullptr, true);
  UI().OpenUI("UIB", nullptr, true);
  UI().OpenUI("UIC", nullptr, false);
  UI().CloseAllUINoContainUI("UIB");
  EXPECT_FALSE(UI().GetUI("UIA")->GetUIObject()->activeSelf());
  EXPECT_TRUE(UI().GetUI("UIB")->GetUIObject()->activeSelf());
  EXPECT_TRUE(UI().GetUI("UIC")->GetUIObject()->activeSelf());
  UI().CloseAllUI();
  EXPECT_FALSE(UI().GetUI("UIB")->GetUIObject()->activeSelf());
  EXPECT_TRUE(UI().GetUI("UIC")->GetUIObject()->activeSelf());
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIC"}));
}

// Unused means inactive and in neither the bottom nor the top layer. UIMain and UILoading are
// closed but belong to layers, UIB is still open, so UIA is the only one deleted.
TEST_F(UIManagerTest, DelAllUnusedUISparesTheLayerWindowsAndActiveOnes) {
  PackAndStart();
  for (const char* name : {"UIMain", "UILoading", "UIA", "UIB"}) UI().OpenUI(name);
  for (const char* name : {"UIMain", "UILoading", "UIA"}) UI().CloseUI(name);
  UI().DelAllUnusedUI();
  EXPECT_NE(UI().GetUI("UIMain"), nullptr);
  EXPECT_NE(UI().GetUI("UILoading"), nullptr);
  EXPECT_EQ(UI().GetUI("UIA"), nullptr);
  EXPECT_NE(UI().GetUI("UIB"), nullptr);
}

// ---- Depth, render queue and z -----------------------------------------------------------------------

TEST_F(UIManagerTest, RefreshLaysTheWindowsOutOneAboveTheOther) {
  // A window whose view asks for an offset of 7 on its render queue, used by the last case below.
  AddStandard("UIQ", {{"renderQ", 7}});
  PackAndStart();
  struct Expected {
    const char* name;
    int baseDepth;
    int renderQueue;
    int z;
  };
  struct Case {
    std::vector<std::string> open;
    std::vector<Expected> expected;
  };
  // Going up, each window starts one depth above the highest panel of the one below, 100 further
  // in the render queue and 300 lower in z. With panels at 0 and 2 the bases are 0, 3 and 6. UIQ's
  // offset turns 3100 into 3107, while the window after it still gets 3200.
  const std::vector<Case> cases = {
      {{"UIA"}, {{"UIA", 0, 3000, 0}}},
      {{"UIA", "UIB", "UIC"}, {{"UIA", 0, 3000, 0}, {"UIB", 3, 3100, -300}, {"UIC", 6, 3200, -600}}},
      // The bottom layer comes first, the top layer last, whatever the order of opening.
      {{"UILoading", "UIA", "UIMain"}, {{"UIMain", 0, 3000, 0}, {"UIA", 3, 3100, -300}, {"UILoading", 6, 3200, -600}}},
      // renderQ moves only its own window.
      {{"UIA", "UIQ", "UIB"}, {{"UIA", 0, 3000, 0}, {"UIQ", 3, 3107, -300}, {"UIB", 6, 3200, -600}}},
  };
  for (const Case& c : cases) {
    UI().DelAllUI();
    for (const std::string& name : c.open) UI().OpenUI(name);
    // A second refresh must land in the same place: authored depths are never lost.
    UI().RefreshDepth();
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.name);
      const auto w = UI().GetUI(e.name);
      ASSERT_NE(w, nullptr);
      engine::GameObject* go = w->GetUIObject();
      auto* root = go->GetComponent<engine::WidgetPanel>();
      auto* sub = go->transform()->Find("Sub")->gameObject()->GetComponent<engine::WidgetPanel>();
      EXPECT_EQ(root->depth(), e.baseDepth);
      EXPECT_EQ(sub->depth(), e.baseDepth + 2);
      EXPECT_EQ(root->renderQueue(), engine::WidgetPanel::RenderQueue::StartAt);
      EXPECT_EQ(root->startingRenderQueue(), e.renderQueue);
      EXPECT_EQ(w->GetStartingRenderQueue(), e.renderQueue);
      // A window has 100 queues counted from its start, so its last is start + 99: 3199 for a
      // start of 3100. The count begins at the shifted start when renderQ is set, giving 3206 for
      // UIQ.
      EXPECT_EQ(w->GetMaxRenderQueue(), e.renderQueue + 99);
      EXPECT_EQ(go->transform()->localPosition().z, static_cast<float>(e.z));
    }
    player().RunFrame(0.02f);
  }
}

TEST_F(UIManagerTest, APanelFirstActivatedLaterKeepsItsAuthoredDepth) {
  AddWindow("UIH", uitest::WindowTemplate("UIH", 0, "window", nlohmann::json::object(), SubPanel(4, false)));
  PackAndStart();
  UI().OpenUI("UIA");
  UI().OpenUI("UIH");
  engine::GameObject* sub = UI().GetUI("UIH")->GetUIObject()->transform()->Find("Sub")->gameObject();
  auto* panel = sub->GetComponent<engine::WidgetPanel>();
  // UIH lies above UIA and has base 3; its inactive panel is already placed at 3 + 4 = 7.
  EXPECT_EQ(panel->depth(), 3 + 4);
  // On waking, the panel must not take its current 7 for its authored depth, or the refresh would
  // move it to 3 + 7 = 10.
  sub->SetActive(true);
  UI().RefreshDepth();
  EXPECT_EQ(panel->depth(), 3 + 4);
  // The inactive panel counted for the window's room: the next window starts above it.
  UI().OpenUI("UIB");
  EXPECT_EQ(UI().GetUI("UIB")->GetUIObject()->GetComponent<engine::WidgetPanel>()->depth(), 8);
}

// UIE adds nothing to the depths, so UIB starts at 3 as if it lay directly on UIA. It still uses
// up its step in the render queue, which is why UIB gets 3200 and not 3100.
TEST_F(UIManagerTest, AWindowWithoutPanelsTakesNoDepthFromTheOthers) {
  AddWindow("UIE",
            uitest::WindowTemplate("UIE", 0, "window", nlohmann::json::object(), nlohmann::json::array(), false));
  PackAndStart();
  UI().OpenUI("UIA");
  UI().OpenUI("UIE");
  UI().OpenUI("UIB");
  auto* root = UI().GetUI("UIB")->GetUIObject()->GetComponent<engine::WidgetPanel>();
  EXPECT_EQ(root->depth(), 3);
  EXPECT_EQ(root->startingRenderQueue(), 3200);
}

TEST_F(UIManagerTest, ChangeDepthPlacesTheWindowAndEveryPanelInItFromTheirAuthoredDepths) {
  // Describes a child with one panel and, on request, a depth keeper that adds 10 to the window's
  // render queue.
  auto child = [](const char* name, bool active, nlohmann::json panelFields, bool keeper = false) {
    nlohmann::json components = nlohmann::json::array({{{"type", "WidgetPanel"}, {"fields", panelFields}}});
    if (keeper) components.push_back({{"type", "UIPanelDepth"}, {"fields", {{"AddDepth", 10}}}});
    return nlohmann::json{{"name", name}, {"active", active}, {"components", components}};
  };
  // Each child covers one rule: Sub has a queue mode of its own that must survive, Hidden is
  // inactive but still has to be placed, and Keeper has its starting queue set by the component
  // beside its panel.
  const nlohmann::json children = nlohmann::json::array(
      {child("Sub", true, {{"depth", 2}, {"renderQueue", "Explicit"}, {"startingRenderQueue", 3050}}),
       child("Hidden", false, {{"depth", 1}}), child("Keeper", true, {{"depth", 1}}, true)});
  AddWindow("UID", uitest::WindowTemplate("UID", 0, "window", nlohmann::json::object(), children));
  PackAndStart();
  const auto w = UI().OpenUI("UID");
  ASSERT_NE(w, nullptr);
  engine::Transform* t = w->GetUIObject()->transform();
  // Values other than zero in x and y show that placing a window changes z alone.
  t->SetLocalPosition(engine::Vector3(5, 7, 0));
  auto panel = [&](const char* name) {
    engine::Transform* at = name ? t->Find(name) : t;
    return at->gameObject()->GetComponent<engine::WidgetPanel>();
  };
  using Queue = engine::WidgetPanel::RenderQueue;
  struct Case {
    int depth, renderQueue, z;
  };
  // The same place twice, then back to the bottom: nothing accumulates either way.
  for (const Case& c : {Case{10, 3300, -600}, Case{10, 3300, -600}, Case{0, 3000, 0}}) {
    SCOPED_TRACE(c.depth);
    // Depths are worked out from the authored ones and not from the present ones. At depth 10 Sub
    // lands on 12 both times; adding to the present depth would give 22 on the second call.
    w->ChangeDepth(c.depth, c.renderQueue, c.z);
    EXPECT_EQ(t->localPosition(), engine::Vector3(5, 7, static_cast<float>(c.z)));
    EXPECT_EQ(panel(nullptr)->depth(), c.depth);
    EXPECT_EQ(panel("Sub")->depth(), c.depth + 2);
    EXPECT_EQ(panel("Hidden")->depth(), c.depth + 1);
    EXPECT_EQ(panel("Keeper")->depth(), c.depth + 1);
    EXPECT_EQ(panel(nullptr)->renderQueue(), Queue::StartAt);
    EXPECT_EQ(panel(nullptr)->startingRenderQueue(), c.renderQueue);
    // Panels below the root keep their own mode; a keeper starts its panel above the window.
    EXPECT_EQ(panel("Sub")->renderQueue(), Queue::Explicit);
    EXPECT_EQ(panel("Sub")->startingRenderQueue(), 3050);
    // The keeper's offset counts from the window's queue, so 3300 gives 3310.
    EXPECT_EQ(panel("Keeper")->startingRenderQueue(), c.renderQueue + 10);
    EXPECT_EQ(w->GetStartingRenderQueue(), c.renderQueue);
    EXPECT_EQ(w->GetMaxRenderQueue(), c.renderQueue + 99);
    EXPECT_EQ(w->GetMaxDepth(), c.depth + 2);
    EXPECT_TRUE(w->LastLayout().hasPanels);
    EXPECT_EQ(w->LastLayout().maxDepth, c.depth + 2);
  }
  // What the layout found is found again once the window's tree changes: a panel added is placed, and
  // one destroyed is not touched.
  engine::GameObject* added = engine::GameObject::Create("Added", t);
  added->AddComponent<engine::WidgetPanel>();
  // Removes the deepest panel at once. A layout that still used its stored list of panels would
  // touch a destroyed object here and miss the one just added.
  engine::Object::DestroyImmediate(panel("Sub")->gameObject());
  w->ChangeDepth(20, 3400, -900);
  EXPECT_EQ(added->GetComponent<engine::WidgetPanel>()->depth(),
            20 + added->GetComponent<engine::WidgetPanel>()->initDepth());
  // With Sub gone the highest authored depth left is 1, so the window now reaches 20 + 1.
  EXPECT_EQ(w->LastLayout().maxDepth, 21);
  // A window never loaded only takes the render queue.
  UIBase never("UINever", UI().UIParent(), true);
  // There is no object to move and there are no panels to place, yet the queue is stored: 3300 +
  // 99 gives 3399.
  never.ChangeDepth(10, 3300, -600);
  EXPECT_EQ(never.GetMaxRenderQueue(), 3399);
  EXPECT_FALSE(never.LastLayout().hasPanels);
}

// ---- Faults ------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, AWindowThatCannotLoadIsNotOpenedAndIsTriedAgainLater) {
  // A failed opening returns null and leaves the window off the stack, but keeps it registered. It
  // can therefore still be asked for its state, which logs that its object is null, and the next
  // opening can load it.
  PackAndStart();
  EXPECT_EQ(UI().OpenUI("UINope"), nullptr);
  EXPECT_GT(ErrorCount("UINope"), 0u);
  EXPECT_TRUE(UI().OpenUIList().empty());
  ASSERT_NE(UI().GetUI("UINope"), nullptr);
  EXPECT_FALSE(UI().GetUI("UINope")->GetActiveState());
  EXPECT_GT(ErrorCount("UINope,ui is null"), 0u);
  // The scripts point the name at a template that exists: the next opening loads it.
  UIBase::specialUiDir["uinope"] = "ui/uia";
  const auto w = UI().OpenUI("UINope");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UINope"}));

  EXPECT_EQ(UI().OpenUI(""), nullptr);
  EXPECT_EQ(UI().GetUI(""), nullptr);
  // To the script a failed opening is nil.
  EXPECT_TRUE(Env().DoString("return UIManager.Instance:OpenUI('UIMissing') == nil").front().As<bool>());
}

TEST_F(UIManagerTest, AFailedLoadIsLoggedAndTriedAgainAtTheNextOpening) {
  // A bundle of the window's name that holds no template.
  m_source.Write("ui/hollow_notes.txt", "no window here");
  // The two cases fail at different points: this bundle exists but holds no template, while UINope
  // has no bundle at all.
  m_bundles["ui/uihollow"] = {{"files", {"ui/hollow_notes.txt"}}};
  PackAndStart();
  struct Case {
    const char* name;
    const char* loaderError;  // what the loader says of each try
  };
  for (const Case& c : {Case{"UIHollow", "ui/uihollow Load Failed"}, Case{"UINope", "UINope"}}) {
    SCOPED_TRACE(c.name);
    // Counted before the attempts, so that errors logged earlier do not pass for new ones.
    const size_t loaderErrors = ErrorCount(c.loaderError);
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
      EXPECT_EQ(UI().OpenUI(c.name), nullptr);
      // The manager reports once per attempt, so the total equals the attempt number.
      EXPECT_EQ(ErrorCount(std::string("the window ") + c.name + " could not be loaded"), attempt);
      // Each attempt has to add at least one loader error. If the first failure were remembered
      // and simply returned, the count would stand still on the second attempt.
      EXPECT_GT(ErrorCount(c.loaderError), loaderErrors + attempt - 1) << "the loader was not asked again";
      EXPECT_TRUE(UI().OpenUIList().empty());
      ASSERT_NE(UI().GetUI(c.name), nullptr);
      EXPECT_FALSE(UI().GetUI(c.name)->IsLoaded());
    }
  }
}

TEST_F(UIManagerTest, ASpecialPathServesTheWindowWhateverTheCaseOfItsName) {
  PackAndStart();
  // The key is in lower case while the window is opened as UIMixed, so the name has to be lowered
  // before the lookup. The loaded object is called UIB, which shows which template was used.
  UIBase::specialUiDir["uimixed"] = "ui/uib";
  const auto w = UI().OpenUI("UIMixed");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetUIObject()->name(), "UIB");
}

TEST_F(UIManagerTest, ATemplateWithoutAViewGetsOneBoundToTheModuleOfItsName) {
  AddModule("uinoview", "return { OnLoad = function() calls[#calls + 1] = 'bound by name' end }");
  // No view component is listed, so the manager has to add one and bind it to the module named
  // after the window in lower case.
  AddWindow("UINoView", R"({"name": "UINoView", "components": [{"type": "WidgetPanel"}]})");
  PackAndStart();
  const auto w = UI().OpenUI("UINoView");
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetViewBase(), nullptr);
  EXPECT_EQ(Calls(), (Names{"bound by name"}));
}

// isInstance is set only in the table that new() returns and not in the class table, so reading it
// tells an instance from the shared class.
TEST_F(UIManagerTest, AClassViewIsBoundToTheNewInstance) {
  AddModule("classview", R"(
    local C = {}
    C.__index = C
    function C.new() return setmetatable({ isInstance = true }, C) end
    return C)");
  AddWindow("UIClass", uitest::WindowTemplate("UIClass", 0, "classview", {{"useLuaClass", true}}));
  PackAndStart();
  const auto w = UI().OpenUI("UIClass");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->LuaModule().Get<bool>("isInstance"));
}

TEST_F(UIManagerTest, OnlyPlainLuaNamesAreBoundAsClasses) {
  AddModule("classview", "local C = {} C.__index = C function C.new() return setmetatable({}, C) end return C");
  PackAndStart();
  // Inactive, so that the behaviour does not bind itself.
  engine::GameObject* go = engine::GameObject::Create("Bound", nullptr, false);
  auto* behaviour = go->AddComponent<UIViewBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  // Covers a leading digit, a hyphen, a dot, a space, a letter outside ASCII and text holding
  // quotes. The last one would add to the calls table if it were run as Lua, so the empty list
  // after the loop shows that no part of it was.
  for (const char* name :
       {"", "1st", "ui-bag", "ui.bag", "ui bag", "\xc3\xa9", "x' calls[#calls + 1] = 'injected' local y = '"}) {
    SCOPED_TRACE(name);
    behaviour->luaScriptName = name;
    try {
      behaviour->SetLuaModule();
      ADD_FAILURE() << "bound";
    } catch (const lua::LuaError& e) {
      EXPECT_NE(std::string(e.what()).find("is no plain Lua name"), std::string::npos) << e.what();
    }
    // A refused name leaves nothing half bound, and the same behaviour can be bound later once it
    // has a plain name.
    EXPECT_TRUE(behaviour->table.IsNil());
  }
  EXPECT_TRUE(Calls().empty());
  behaviour->luaScriptName = "classview";
  behaviour->SetLuaModule();
  EXPECT_FALSE(behaviour->table.IsNil());
}

TEST_F(UIManagerTest, ClassBehavioursInAWindowEachGetAnInstanceOfTheirModule) {
  AddModule("button", R"(
    local B = {}
    B.__index = B
    function B.new() return setmetatable({ isInstance = true }, B) end
    function B.Awake(self) calls[#calls + 1] = 'awake ' .. self.gameObject.name end
    return B)");
  // The fields are taken by value, since the module name is added to the lambda's own copy.
  const auto child = [](const char* name, const char* type, nlohmann::json fields) {
    fields["luaScriptName"] = "button";
    return nlohmann::json{{"name", name}, {"components", {{{"type", type}, {"fields", fields}}}}};
  };
  AddWindow("UIBtns", uitest::WindowTemplate("UIBtns", 0, "window", nlohmann::json::object(),
                                             nlohmann::json::array({child("Close", "SystemButtons", {{"systemID", 7}}),
                                                                    child("Bag", "UIViewBehaviour", {})})));
  PackAndStart();
  const auto w = UI().OpenUI("UIBtns");
  ASSERT_NE(w, nullptr);
  engine::Transform* root = w->GetUIObject()->transform();
  auto* button = root->Find("Close")->gameObject()->GetComponent<SystemButtons>();
  auto* bag = root->Find("Bag")->gameObject()->GetComponent<UIViewBehaviour>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(bag, nullptr);
  const Names calls = Calls();
  // Awake must run once for each behaviour, with self being its instance, since the name it
  // records is read through self.gameObject.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "awake Close"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "awake Bag"), 1);
  EXPECT_TRUE(button->table.Get<bool>("isInstance"));
  EXPECT_TRUE(bag->table.Get<bool>("isInstance"));
  // Both use the same module, so equal tables would mean that the two buttons share their state.
  EXPECT_NE(button->table, bag->table);
  EXPECT_EQ(button->SystemID(), 7);
  Env().Set("button", button);
  EXPECT_EQ(Env().DoString("return button.SystemID").front().As<int>(), 7);
  // A bound table stays.
  const lua::Table bound = bag->table;
  // Binding again keeps the present table; a new instance would lose whatever the script had
  // stored in it.
  bag->SetLuaModule();
  EXPECT_EQ(bag->table, bound);
}

TEST_F(UIManagerTest, ChildWindowsThatNameEachOtherAreReopenedOnce) {
  AddStandard("UIP", {{"childrenView", {"UIK"}}});
  AddStandard("UIK", {{"childrenView", {"UIP"}}});
  PackAndStart();
  UI().OpenUI("UIP");
  UI().OpenUI("UIK");
  // Opening UIK lifts its child UIP above it. UIP names UIK in turn, but UIK is already being
  // opened, so the chain ends there and does not go round forever.
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIK", "UIP"}));
  UI().OpenUI("UIA");
  UI().OpenUI("UIP");
  // UIP lifts its child UIK above itself; UIK's own child is UIP, already opening.
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIA", "UIP", "UIK"}));
}

// The first window closed deletes the other two from its OnClose, in the middle of the manager's
// walk. The walk must not go on to close windows that are gone, so neither gets an OnClose; UIC,
// the one visible at the time, is still told that it is covered.
TEST_F(UIManagerTest, ScriptsMayDeleteWindowsWhileAllAreClosed) {
  AddModule("deleter", R"(
    return { OnClose = function() calls[#calls + 1] = 'deleting' UIManager.Instance:DelUI('UIB')
                                  UIManager.Instance:DelUI('UIC') end })");
  AddWindow("UID", uitest::WindowTemplate("UID", 0, "deleter"));
  PackAndStart();
  UI().OpenUI("UID", nullptr, true);
  UI().OpenUI("UIB", nullptr, true);
  UI().OpenUI("UIC", nullptr, true);
  ClearCalls();
  UI().CloseAllUI();
  EXPECT_EQ(Calls(), (Names{"deleting", "UIC.OnInVisible"}));
  EXPECT_EQ(UI().GetUI("UIB"), nullptr);
  EXPECT_EQ(UI().GetUI("UIC"), nullptr);
  EXPECT_TRUE(UI().OpenUIList().empty());
}

TEST_F(UIManagerTest, WindowsScriptsOpenWhileTheManagerWalksItsWindowsAreKept) {
  // UIO runs `trigger` once from its OnClose or its OnVisible, whichever comes first.
  AddModule("opener", R"(
    local function fire() if trigger then local t = trigger trigger = nil t() end end
    return { OnClose = fire, OnVisible = fire })");
  // Its module clears trigger before running it, so the openings made inside cannot set it off a
  // second time through another OnVisible.
  AddWindow("UIO", uitest::WindowTemplate("UIO", 0, "opener"));
  AddStandard("UIN");
  PackAndStart();
  struct Case {
    const char* name;
    bool unusedSetUp;  // UIA closed and UIB deactivated on top, so that destroying UIB wakes UIO
    std::function<void()> walk;
    Names stack;
    Names registered;
  };
  // Windows opened during the walk must stay open, even UIA, which the walk had already closed.
  // They stand in the order the script opened them. The registry keeps the order of first
  // registration, so UIA remains first there although it is last on the stack.
  const std::vector<Case> cases = {
      {"CloseAllUI", false, [] { UI().CloseAllUI(); }, {"UIN", "UIA"}, {"UIA", "UIO", "UIB", "UIN"}},
      {"CloseAllUINoContainUI",
       false,
       [] { UI().CloseAllUINoContainUI("UIB"); },
       {"UIB", "UIN", "UIA"},
       {"UIA", "UIO", "UIB", "UIN"}},
      // UIA was destroyed earlier in the walk and is opened again: in use, it is not deleted.
      {"DelAllUnusedUI", true, [] { UI().DelAllUnusedUI(); }, {"UIO", "UIN", "UIA"}, {"UIA", "UIO", "UIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (const char* name : {"UIA", "UIO", "UIB"}) UI().OpenUI(name, nullptr, true);
    if (c.unusedSetUp) {
      UI().CloseUI("UIA");
      UI().GetUI("UIB")->GetUIObject()->SetActive(false);
    }
    // Set only after the windows are open; the OnVisible that UIO gets while being opened would
    // otherwise use the trigger up before the walk begins.
    Env().DoString(R"(
      trigger = function()
        UIManager.Instance:OpenUI('UIN', nil, true)
        UIManager.Instance:OpenUI('UIA', nil, true)
      end)");
    c.walk();
    // Without this check a case in which the trigger was never run could pass for the wrong
    // reason.
    EXPECT_TRUE(Env().DoString("return trigger == nil").front().As<bool>());
    EXPECT_EQ(StackNames(UI().OpenUIList()), c.stack);
    EXPECT_EQ(StackNames(UI().RegisteredWindows()), c.registered);
    for (const std::string& name : c.stack) {
      const auto w = UI().GetUI(name);
      EXPECT_TRUE(w && w->GetActiveState()) << name;
    }
    ExpectListsHoldOnlyRegisteredWindows();
  }
}

TEST_F(UIManagerTest, AWindowDeletedWhileItIsBeingOpenedIsNotPushed) {
  // The window below is told it is covered, and deletes the one covering it.
  AddModule("remover", R"(
    return { OnInVisible = function() calls[#calls + 1] = 'deleting' UIManager.Instance:DelUI('UIB') end })");
  AddWindow("UIR", uitest::WindowTemplate("UIR", 0, "remover"));
  PackAndStart();
  UI().OpenUI("UIR");
  ClearCalls();
  // UIB is loaded and shown, then UIR learns that it is covered and deletes UIB before it reaches
  // the stack. The manager has to check after that call whether the window still exists: it
  // returns null, does not list it, and sends it no OnVisible.
  EXPECT_EQ(UI().OpenUI("UIB"), nullptr);
  EXPECT_EQ(Calls(), (Names{"UIB.OnLoad", "UIB.OnShow", "deleting"}));
  EXPECT_EQ(UI().GetUI("UIB"), nullptr);
  EXPECT_EQ(StackNames(UI().OpenUIList()), (Names{"UIR"}));
  // The answer has to be the window that is really on the stack, not the one whose opening was cut
  // short.
  EXPECT_EQ(UI().GetPreviousUI(), UI().GetUI("UIR"));
}

// Loading succeeds and the script then deletes the window during OnLoad. OpenUI returns null as it
// does for a failed load, but must not log one, so the two outcomes have to be told apart inside
// the manager.
TEST_F(UIManagerTest, AWindowDeletedByItsOwnOnLoadIsNoLoadFailure) {
  AddModule("selfdeleting", R"(
    return { OnLoad = function() calls[#calls + 1] = 'deleting itself' UIManager.Instance:DelUI('UIS') end })");
  AddWindow("UIS", uitest::WindowTemplate("UIS", 0, "selfdeleting"));
  PackAndStart();
  EXPECT_EQ(UI().OpenUI("UIS"), nullptr);
  EXPECT_EQ(Calls(), (Names{"deleting itself"}));
  EXPECT_EQ(UI().GetUI("UIS"), nullptr);
  EXPECT_TRUE(UI().OpenUIList().empty());
  // The template loaded: nothing says otherwise, and it stays cached for the next opening.
  EXPECT_EQ(ErrorCount("could not be loaded"), 0u);
  // The cache is keyed by the template's path in lower case, so UIS is found under ui/uis;
  // deleting the window does not drop that entry.
  EXPECT_EQ(ResourceManager::loaderDict.count("ui/uis"), 1u);
}

}  // namespace
