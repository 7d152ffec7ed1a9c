/*
 * Exercises the component that binds a Lua table to a game object and passes engine callbacks on
 * to it. The fixture packs small Lua modules as bundles, starts the bundle, load and Lua managers
 * on them and creates the global `calls`. A test then binds a module to an object, runs frames or
 * changes the object's state, and compares the names the scripts appended with the expected order.
 * The tests lean on shared state: the manager's Lua environment, its globals `calls` and `loads`,
 * and the static LuaBehaviourBase::list, which keeps a component until it is destroyed, even after
 * Dispose.
 */
#include "framework/scripting/LuaBehaviourBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/widgets/WidgetAnchor.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/PoolSpawBase.h"
#include "framework/scripting/UILuaBehaviourModule.h"
#include "framework/scripting/ViewBase.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace lua = engine::lua;

// Every callback of the recording modules appends its name (prefixed by the table's tag) to the
// global `calls`, so a test reads the whole conversation between host and script in one list.
constexpr const char* kRecorderBody = R"(
  local names = { 'Awake', 'Start', 'Update', 'FixedUpdate', 'LateUpdate', 'OnEnable', 'OnDisable',
                  'OnDestroy', 'OnUpdateAnchors', 'OnLoad', 'OnShow', 'OnClose' }
  local function install(t)
    for _, n in ipairs(names) do
      t[n] = function(self, go)
        if rawequal(go, self.gameObject) and self.transform ~= nil then
          calls[#calls + 1] = (self.tag or '') .. n
        else
          calls[#calls + 1] = 'bad arguments to ' .. n
        end
      end
    end
  end
)";

class LuaBehaviourBaseTest : public test::PlayerFixture {
 protected:
  // The order matters: the modules have to be written before PackInto bundles them, and the
  // managers start after the pack lies under dataPath(). Env() can be used only once
  // LuaManager::Init has created the environment, so `calls` is set up last.
  void SetUp() override {
    PlayerFixture::SetUp();
    // Returns a fresh table per run of the file. `loads` is a global counter that starts as nil,
    // hence the `or 0`; it tells a file that ran twice from one that was required once.
    m_source.Write("lua/parent/recorder.lua", std::string(kRecorderBody) + R"(
      loads = (loads or 0) + 1
      local t = {}
      install(t)
      return t)");
    // Class style: the callbacks live on Panel, and an instance made by new() finds them through
    // its metatable's __index. An instance can therefore have its own fields while sharing the
    // functions.
    m_source.Write("lua/parent/panel.lua", std::string(kRecorderBody) + R"(
      loads = (loads or 0) + 1
      local Panel = {}
      Panel.__index = Panel
      install(Panel)
      function Panel.new() return setmetatable({}, Panel) end
      return Panel)");
    m_source.Write("lua/parent/loginview.lua", "return { Awake = function(self) calls[#calls + 1] = 'LoginView' end }");
    m_source.Write("lua/parent/idle.lua", "return { Start = function() end }");
    m_source.Write("lua/parent/ticker.lua", "return { Update = function() end }");
    // Loads without an error but yields a number, so the binding gets no table to work with.
    m_source.Write("lua/parent/nothing.lua", "return 42");
    m_source.Write("lua/parent/faildestroy.lua",
                   "return { OnDestroy = function() error('destroy failed on purpose') end }");
    // Update reads the global `target`, which the test must set before the first frame. LateUpdate
    // is there to show up in `calls` if the same frame still reached the disposed behaviour.
    m_source.Write("lua/parent/selfdispose.lua", R"(
      return { Update = function(self) calls[#calls + 1] = 'Update' target:Dispose() end,
               LateUpdate = function() calls[#calls + 1] = 'LateUpdate' end })");
    // The script destroys the object it is running on. OnDestroy has to be recorded from inside
    // Update, and LateUpdate must not follow it.
    m_source.Write("lua/parent/selfdestroy.lua", R"(
      return { Update = function(self, go) calls[#calls + 1] = 'Update' GameObject.DestroyImmediate(go) end,
               LateUpdate = function() calls[#calls + 1] = 'LateUpdate' end,
               OnDestroy = function() calls[#calls + 1] = 'OnDestroy' end })");
    m_source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_packed = m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    LuaManager::Instance().Init();
    // Has to exist before the first Bind, because activating the object runs Awake at once and
    // `#calls` on nil would raise an error.
    Env().DoString("calls = {}");
  }
  // Dereferences luaEnv without a check, so it may be called only while the manager is
  // initialised. A test that calls LuaManager::Destroy has to call Init again first.
  static lua::LuaEnv& Env() { return *LuaManager::Instance().luaEnv; }

  // Copies the names out, so a result stays valid after ClearCalls. Lua sequences count from 1,
  // which is why the loop runs from 1 up to and including Length().
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    const lua::Table table = Env().Get<lua::Table>("calls");
    for (size_t i = 1; i <= table.Length(); ++i) calls.push_back(table.Get<std::string>(static_cast<int>(i)));
    return calls;
  }
  // Puts a new table in place of the old one. The recording functions look up the global `calls`
  // on each call, so they go on to fill the new table without being bound again.
  static void ClearCalls() { Env().DoString("calls = {}"); }

  // A behaviour of type T bound to `module` on a new object, woken once the name is set.
  template <class T>
  static T* Bind(const std::string& module, const std::string& objectName = "Holder") {
    // Created inactive so that AddComponent does not wake the behaviour yet. If it woke without a
    // script name, it would bind the module named after the object instead.
    engine::GameObject* object = engine::GameObject::Create(objectName, nullptr, false);
    T* behaviour = object->AddComponent<T>();
    behaviour->SetLuaScriptName(module);
    object->SetActive(true);
    return behaviour;
  }

  test::ContentSource m_source;
  bundlepack::PackResult m_packed;
};

using Names = std::vector<std::string>;

// ---- Forwarding -----------------------------------------------------------------------------------

TEST_F(LuaBehaviourBaseTest, ModuleStyleForwardsEveryCallbackWithTableAndObject) {
  // Awake and OnEnable have run by the time Bind returns; Start is left to the first frame. The
  // recorder logs 'bad arguments to ...' for a wrong self or object, so comparing the names checks
  // the arguments as well.
  LuaBehaviourBase* behaviour = Bind<LuaBehaviourBase>("recorder");
  EXPECT_EQ(Calls(), (Names{"Awake", "OnEnable"}));

  ClearCalls();
  player().RunFrame(0.1f);
  const Names frame = Calls();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.front(), "Start");
  // Asks for at least one call, not an exact number, since how many fixed steps fit into a 0.1 s
  // frame depends on the step length. Update, by contrast, must come exactly once.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "FixedUpdate") > 0, true);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "Update"), 1);
  EXPECT_EQ(frame.back(), "LateUpdate");

  // Destroying an object that is still active disables it first, which accounts for the second
  // OnDisable ahead of OnDestroy.
  ClearCalls();
  behaviour->gameObject()->SetActive(false);
  behaviour->gameObject()->SetActive(true);
  behaviour->UpdateAnchors();
  engine::Object::DestroyImmediate(behaviour->gameObject());
  EXPECT_EQ(Calls(), (Names{"OnDisable", "OnEnable", "OnUpdateAnchors", "OnDisable", "OnDestroy"}));
  EXPECT_TRUE(LuaBehaviourBase::list.empty());
}

TEST_F(LuaBehaviourBaseTest, FramePassesVisitOnlyForWhatTheModuleHas) {
  struct Case {
    const char* module;
    bool fixedUpdate, update, lateUpdate;
  };
  // The flags follow from the functions in each module: ticker defines Update alone, giving false,
  // true, false. idle has just a Start, which belongs to none of the frame passes, so all three
  // are false.
  const Case cases[] = {
      {"recorder", true, true, true},
      {"ticker", false, true, false},
      {"selfdispose", false, true, true},
      {"idle", false, false, false},
  };
  for (const Case& c : cases) {
    LuaBehaviourBase* behaviour = Bind<LuaBehaviourBase>(c.module, c.module);
    EXPECT_EQ(behaviour->HasFrameCallback(engine::FrameCallback::FixedUpdate), c.fixedUpdate) << c.module;
    EXPECT_EQ(behaviour->HasFrameCallback(engine::FrameCallback::Update), c.update) << c.module;
    EXPECT_EQ(behaviour->HasFrameCallback(engine::FrameCallback::LateUpdate), c.lateUpdate) << c.module;
    EXPECT_FALSE(behaviour->HasFrameCallback(engine::FrameCallback::OnGUI)) << c.module;
    // A disposed behaviour holds no functions, so no pass needs it.
    behaviour->Dispose();
    EXPECT_FALSE(behaviour->HasFrameCallback(engine::FrameCallback::Update)) << c.module;
    EXPECT_FALSE(behaviour->HasFrameCallback(engine::FrameCallback::LateUpdate)) << c.module;
  }
}

TEST_F(LuaBehaviourBaseTest, PoolSpawBaseAlsoForwardsThePoolSteps) {
  // The pool steps are called by the host directly instead of arriving with a frame. With "panel"
  // they are found through the class, yet the recorder still insists on the instance's own
  // gameObject as the argument.
  PoolSpawBase* behaviour = Bind<PoolSpawBase>("panel");
  behaviour->OnLoad();
  behaviour->OnShow();
  behaviour->OnClose();
  EXPECT_EQ(Calls(), (Names{"Awake", "OnEnable", "OnLoad", "OnShow", "OnClose"}));
}

TEST_F(LuaBehaviourBaseTest, EnablingReenablesTheAnchorsBelowEvenOnInactiveChildren) {
  engine::GameObject* root = engine::GameObject::Create("Holder", nullptr, false);
  // The child's own active flag is off, so it remains inactive while its parent is switched on.
  // The re-enabling has to search inactive objects too in order to find the anchor on it.
  engine::GameObject* child = engine::GameObject::Create("Hidden", root->transform(), false);
  engine::WidgetAnchor* own = root->AddComponent<engine::WidgetAnchor>();
  engine::WidgetAnchor* below = child->AddComponent<engine::WidgetAnchor>();
  root->AddComponent<LuaBehaviourBase>()->SetLuaScriptName("recorder");
  root->SetActive(true);
  // Switched off after the first activation, so that only the off-and-on cycle below can have
  // enabled the two anchors again.
  own->SetEnabled(false);
  below->SetEnabled(false);

  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(below->enabled());
}

// ---- Binding styles and names ---------------------------------------------------------------------

TEST_F(LuaBehaviourBaseTest, ModuleStyleRunsTheFileForEachInstance) {
  LuaBehaviourBase* first = Bind<LuaBehaviourBase>("recorder");
  LuaBehaviourBase* second = Bind<LuaBehaviourBase>("recorder");
  // Two binds, two runs of the file, hence two separate tables: the tag set on the first one is
  // absent from the second.
  EXPECT_EQ(Env().Get<int>("loads"), 2);
  first->GetModule().Set("tag", std::string("first"));
  EXPECT_TRUE(second->GetModule().Get<std::optional<std::string>>("tag") == std::nullopt);
}

TEST_F(LuaBehaviourBaseTest, ClassStyleVariantsMakeInstancesOfOneRequiredClass) {
  // Three component types share one class. The file runs once because require caches its result,
  // so `loads` is 1 where the module style above gives 2.
  const std::vector<LuaBehaviourBase*> bound = {Bind<UILuaBehaviourModule>("panel"), Bind<ViewBase>("panel"),
                                                Bind<PoolSpawBase>("panel")};
  EXPECT_EQ(Env().Get<int>("loads"), 1);
  const lua::Table panel = LuaManager::Instance().GetLuaModule("panel");
  // Metatables and table identity are compared in Lua itself: the chunk returns a function, which
  // is taken from the first result as a typed callable.
  auto sameClass = Env()
                       .DoString(
                           "return function(a, b, c, cls) return getmetatable(a) == cls and "
                           "getmetatable(b) == cls and getmetatable(c) == cls and a ~= b and b ~= c end")
                       .front()
                       .As<lua::Function<bool(lua::Table, lua::Table, lua::Table, lua::Table)>>();
  EXPECT_TRUE(sameClass(bound[0]->GetModule(), bound[1]->GetModule(), bound[2]->GetModule(), panel));
}

TEST_F(LuaBehaviourBaseTest, AnUnnamedBehaviourBindsTheModuleNamedAfterItsObject) {
  // Created active, so AddComponent wakes the behaviour before any name could be set and the
  // object's name is used. It keeps its capitals in GetLuaScriptName, although the packed module
  // is called loginview.
  engine::GameObject* object = engine::GameObject::Create("LoginView");
  LuaBehaviourBase* behaviour = object->AddComponent<LuaBehaviourBase>();
  EXPECT_EQ(behaviour->GetLuaScriptName(), "LoginView");
  EXPECT_EQ(Calls(), (Names{"LoginView"}));
}

TEST_F(LuaBehaviourBaseTest, ATableSetBeforehandStaysBound) {
  engine::GameObject* object = engine::GameObject::Create("Holder", nullptr, false);
  auto* behaviour = object->AddComponent<UILuaBehaviourModule>();
  const lua::Table own = Env()
                             .DoString(
                                 "return { tag = 'own', Awake = function(self) calls[#calls + 1] = "
                                 "self.tag end }")
                             .front()
                             .As<lua::Table>();
  // Has to happen while the object is inactive. Awake then uses this table rather than looking for
  // a module called "Holder", which is not packed; reading 'own' from self.tag shows that self is
  // this very table.
  behaviour->SetModule(own);
  object->SetActive(true);
  EXPECT_EQ(Calls(), (Names{"own"}));
}

TEST_F(LuaBehaviourBaseTest, WithoutATableCreationFailsButTheComponentStaysListedAndSilent) {
  struct Case {
    const char* module;
    bool classStyle;
  };
  // "nothing" returns a number, while "missing" and "bad.name" are not packed. A failed creation
  // is logged instead of thrown, and a round may log more than one such line, hence the lower
  // bound.
  for (const Case& c :
       {Case{"nothing", false}, Case{"missing", false}, Case{"nothing", true}, Case{"bad.name", true}}) {
    SCOPED_TRACE(c.module);
    log().Clear();
    LuaBehaviourBase* behaviour =
        c.classStyle ? Bind<UILuaBehaviourModule>(c.module) : Bind<LuaBehaviourBase>(c.module);
    EXPECT_GE(ErrorCount("Exception in"), 1u);
    // The component is listed even without a table. Every round destroys its object at the end, so
    // the size is 1 again and does not grow from case to case.
    EXPECT_EQ(LuaBehaviourBase::list.size(), 1u);
    behaviour->UpdateAnchors();
    player().RunFrame(0.1f);
    engine::Object::DestroyImmediate(behaviour->gameObject());
    EXPECT_TRUE(LuaBehaviourBase::list.empty());
  }
}

// ---- Dispose and the shutdown ---------------------------------------------------------------------

TEST_F(LuaBehaviourBaseTest, DisposeThenDestructionCallsNothing) {
  LuaBehaviourBase* behaviour = Bind<LuaBehaviourBase>("recorder");
  ClearCalls();
  behaviour->Dispose();
  // A second Dispose must do no harm. Without the disposal, the deactivation and destruction below
  // would record OnDisable and OnDestroy.
  behaviour->Dispose();
  EXPECT_TRUE(behaviour->GetModule().IsNil());
  behaviour->gameObject()->SetActive(false);
  engine::Object::DestroyImmediate(behaviour->gameObject());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LuaBehaviourBaseTest, AfterDisposeAllNoScriptFunctionIsCalledAgain) {
  LuaBehaviourBase* plain = Bind<LuaBehaviourBase>("recorder");
  PoolSpawBase* pooled = Bind<PoolSpawBase>("panel");
  ClearCalls();
  LuaBehaviourBase::DisposeAll();
  // DisposeAll lets go of the scripts but does not unlist the components; they leave the list when
  // their objects are destroyed.
  EXPECT_EQ(LuaBehaviourBase::list.size(), 2u);

  plain->UpdateAnchors();
  pooled->OnLoad();
  pooled->OnShow();
  pooled->OnClose();
  player().RunFrame(0.1f);
  // The environment goes away while both components still exist, so their later destruction must
  // not call into it.
  LuaManager::Instance().Destroy();
  engine::Object::DestroyImmediate(plain->gameObject());
  engine::Object::DestroyImmediate(pooled->gameObject());
  EXPECT_TRUE(LuaBehaviourBase::list.empty());
  // Env() needs an environment again. The new one has no `calls`, since that global was created in
  // the old one.
  LuaManager::Instance().Init();
  EXPECT_TRUE(Env().Get<std::optional<lua::Table>>("calls") == std::nullopt);
}

TEST_F(LuaBehaviourBaseTest, AFailingScriptOnDestroyStillDisposesAndUnlists) {
  LuaBehaviourBase* behaviour = Bind<LuaBehaviourBase>("faildestroy");
  engine::Object::DestroyImmediate(behaviour->gameObject());
  // The error ends up in the log and does not escape from DestroyImmediate; the clean-up after the
  // script call still takes place.
  EXPECT_EQ(ErrorCount("destroy failed on purpose"), 1u);
  EXPECT_TRUE(LuaBehaviourBase::list.empty());
}

// ---- Frames ---------------------------------------------------------------------------------------

TEST_F(LuaBehaviourBaseTest, AScriptMayEndItsOwnBehaviourInsideUpdate) {
  LuaBehaviourBase* disposing = Bind<LuaBehaviourBase>("selfdispose");
  // Set before the first frame because the script's Update calls target:Dispose().
  Env().Set("target", disposing);
  player().RunFrame(0.1f);
  player().RunFrame(0.1f);
  // Two frames give a single Update: the LateUpdate of the first frame is skipped, and the second
  // frame no longer calls the behaviour.
  EXPECT_EQ(Calls(), (Names{"Update"}));
  EXPECT_TRUE(disposing->disposed);

  ClearCalls();
  Bind<LuaBehaviourBase>("selfdestroy");
  player().RunFrame(0.1f);
  player().RunFrame(0.1f);
  EXPECT_EQ(Calls(), (Names{"Update", "OnDestroy"}));
  // The one left is the disposed behaviour from the first half, whose object still exists; the one
  // that destroyed itself is gone.
  EXPECT_EQ(LuaBehaviourBase::list.size(), 1u);
}

TEST_F(LuaBehaviourBaseTest, OnlyAModuleWithUpdateCostsAScriptCallPerFrame) {
  struct Case {
    const char* module;
    bool calledPerFrame;
  };
  for (const Case& c : {Case{"idle", false}, Case{"ticker", true}}) {
    SCOPED_TRACE(c.module);
    LuaBehaviourBase* behaviour = Bind<LuaBehaviourBase>(c.module);
    player().RunFrame(0.1f);  // the first frame's Start
    // Script calls counted by a call hook over `frames` frames; the hook's own set-up and removal cost
    // the same in every run, so a run of no frames is the baseline.
    const auto scriptCalls = [this](int frames) {
      Env().DoString("hooked = 0 debug.sethook(function() hooked = hooked + 1 end, 'c')");
      player().RunFrames(frames, 0.1f);
      Env().DoString("debug.sethook()");
      return Env().Get<int>("hooked");
    };
    const int baseline = scriptCalls(0);
    // Five frames with one Update each make 5 calls above the baseline for ticker, and 0 for idle,
    // whose Start has already run.
    EXPECT_EQ(scriptCalls(5) - baseline, c.calledPerFrame ? 5 : 0);
    // Removed so that the next case counts the calls of its own module alone.
    engine::Object::DestroyImmediate(behaviour->gameObject());
  }
}

}  // namespace

namespace {

TEST_F(LuaBehaviourBaseTest, TheScriptsReachTheBehaviourMembers) {
  PoolSpawBase* pooled = Bind<PoolSpawBase>("panel");
  Env().Set("target", pooled);
  ClearCalls();
  // Trace: the module name, then "false" because Module is bound. Assigning ViewOnShow swaps the
  // bound function, so OnShow records 'replaced' and not 'OnShow'. After DisposeAll, Module reads
  // as nil, giving "true". Booleans go through tostring because Calls() reads strings.
  Env().DoString(R"(
    calls[#calls + 1] = target:GetLuaScriptName()
    calls[#calls + 1] = tostring(target.Module == nil)
    target.ViewOnShow = function() calls[#calls + 1] = 'replaced' end
    target:OnShow()
    target:UpdateAnchors()
    LuaBehaviourBase.DisposeAll()
    calls[#calls + 1] = tostring(target.Module == nil))");
  EXPECT_EQ(Calls(), (Names{"panel", "false", "replaced", "OnUpdateAnchors", "true"}));
}

}  // namespace

namespace {

TEST_F(LuaBehaviourBaseTest, TheContentCanNameEveryVariantAndItsModule) {
  for (const char* name : {"LuaBehaviourBase", "PoolSpawBase", "UILuaBehaviourModule", "ViewBase"}) {
    SCOPED_TRACE(name);
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    // Fatal, since the checks below dereference the type.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("luaScriptName"), nullptr);
    EXPECT_TRUE(type->IsA<LuaBehaviourBase>());
  }
}

}  // namespace

namespace {

TEST_F(LuaBehaviourBaseTest, TheListKeepsCreationOrderAsMembersLeave) {
  std::vector<LuaBehaviourBase*> made;
  for (int i = 0; i < 4; ++i) made.push_back(Bind<LuaBehaviourBase>("ticker"));
  engine::Object::DestroyImmediate(made[1]->gameObject());
  engine::Object::DestroyImmediate(made[3]->gameObject());
  made.push_back(Bind<LuaBehaviourBase>("ticker"));
  // Of the members 0 to 3, 1 and 3 leave, and the new one at index 4 joins at the end: 0, 2, 4.
  // Reusing the freed place of member 1 would put it ahead of 2. The pointers to destroyed
  // components stay in `made` but are not dereferenced.
  EXPECT_EQ(std::vector<LuaBehaviourBase*>(LuaBehaviourBase::list.begin(), LuaBehaviourBase::list.end()),
            (std::vector<LuaBehaviourBase*>{made[0], made[2], made[4]}));
}

}  // namespace
