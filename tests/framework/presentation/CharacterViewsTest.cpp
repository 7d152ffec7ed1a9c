// [CharacterViewBase] [CharacterMeshControl] [WeaponViewBase] [WeaponMeshControl] class-style binding,
// bone hooks and animation events; [CharacterBones] [CharacterEvent].
#include "framework/presentation/CharacterViews.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaManager.h"
#include "support/LuaSnippet.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace lua = engine::lua;
using Names = std::vector<std::string>;

// A class module whose instances log their creation and their bone hook as "<Class> ...".
std::string ClassModule(const std::string& name) {
  // The name is spliced between raw string pieces to give one Lua source. The bone hook counts
  // with select('#'), which includes nil arguments, and starts at 2 to skip the instance: (self,
  // Hit, nil, Wing) has n = 4 and logs "Hit,nil,Wing". A call with no argument at all, not even
  // the instance, logs "none". The module appends to a global "calls", which must exist before an
  // instance is made.
  return "local " + name + " = {} " + name + ".__index = " + name + R"(
    function )" +
         name + R"(.new() calls[#calls + 1] = ')" + name + R"( new' return setmetatable({}, )" + name + R"() end
    function )" +
         name + R"(.OnSetBoneObj(...)
      local n = select('#', ...)
      local parts = {}
      for i = 2, n do local bone = select(i, ...) parts[#parts + 1] = bone and bone.name or 'nil' end
      calls[#calls + 1] = ')" +
         name + R"( bones ' .. (n == 0 and 'none' or table.concat(parts, ',')) end
    function )" +
         name + R"(.OnEvent(self, text) calls[#calls + 1] = ')" + name + R"( event ' .. text end
    return )" +
         name;
}

// The module map keys modules by their lower-cased names.
std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Packs small Lua modules as real content and starts the managers on it, so that behaviours find
// their modules the way they do in the player. What the modules do is read back from the global
// Lua list "calls".
class CharacterViewsTest : public test::PlayerFixture {
 protected:
  // The order matters: the modules are written and described first, then packed into the data
  // path, and only then do the bundle manager, the loader choice and the Lua host start on that
  // content.
  void SetUp() override {
    PlayerFixture::SetUp();
    // Four of these are the names the behaviours bind by themselves, spelled exactly as the
    // expectations below spell them. "Hero" is the name a test sets by hand.
    for (const char* name :
         {"CharacterViewBaseControl", "CharacterMeshControlControl", "Weapon", "WeaponControll", "Hero"})
      m_source.Write("lua/parent/" + Lower(name) + ".lua", ClassModule(name));
    // Its new() gives a number, so creation succeeds in Lua but leaves nothing a behaviour could
    // bind.
    m_source.Write("lua/parent/notable.lua", "return { new = function() return 42 end }");
    // The handler sits on the class and not on the instance, so a lookup has to go through __index
    // to find it.
    m_source.Write("lua/parent/clickable.lua",
                   "local C = {} C.__index = C function C.new() return setmetatable({}, C) end "
                   "function C.OnClick() end return C");
    // OnClick exists here but is a number, which tells a check for a function apart from a check
    // for any value.
    m_source.Write("lua/parent/pointy.lua",
                   "local P = {} P.__index = P P.OnClick = 5 function P.new() return setmetatable({}, P) end return P");
    m_source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_packed = m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    LuaManager::Instance().Init();
    // The list must be there before the first instance is made, since the modules take its length
    // when they log.
    Env().DoString("calls = {}");
  }
  static lua::LuaEnv& Env() { return *LuaManager::Instance().luaEnv; }
  // Copies the Lua list into a vector in order. Lua lists count from 1, so the loop runs from 1 up
  // to and including the length.
  static Names Calls() {
    Names calls;
    const lua::Table table = Env().Get<lua::Table>("calls");
    for (size_t i = 1; i <= table.Length(); ++i) calls.push_back(table.Get<std::string>(static_cast<int>(i)));
    return calls;
  }

  // The object is created inactive so that the behaviour does not wake inside AddComponent. The
  // name is set next, and SetActive(true) then wakes the behaviour with its name already in place;
  // setting the name after activation would be too late for binding.
  template <class T>
  static T* Bind(const std::string& presetName) {
    engine::GameObject* object = engine::GameObject::Create("Model", nullptr, false);
    T* behaviour = object->AddComponent<T>();
    behaviour->luaScriptName = presetName;
    object->SetActive(true);
    return behaviour;
  }

  test::ContentSource m_source;
  bundlepack::PackResult m_packed;
};

// Binds two behaviours per row and looks at the name they end up with, at their tables and at the
// first logged call.
TEST_F(CharacterViewsTest, EachKindNamesItsModuleAndBindsItsOwnInstance) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each one fixes the
    // behaviour class and returns it as the common base, so the loop can treat all kinds alike.
    LuaBehaviourBase* (*bind)(const std::string&);
    const char* preset;
    const char* bound;
  };
  const Case cases[] = {
      {"a view without a name", [](const std::string& n) -> LuaBehaviourBase* { return Bind<CharacterViewBase>(n); },
       "", "CharacterViewBaseControl"},
      {"a view keeps a name set before",
       [](const std::string& n) -> LuaBehaviourBase* { return Bind<CharacterViewBase>(n); }, "Hero", "Hero"},
      {"a mesh without a name", [](const std::string& n) -> LuaBehaviourBase* { return Bind<CharacterMeshControl>(n); },
       "", "CharacterMeshControlControl"},
      {"a weapon view overrides a name set before",
       [](const std::string& n) -> LuaBehaviourBase* { return Bind<WeaponViewBase>(n); }, "Hero", "Weapon"},
      {"a weapon mesh", [](const std::string& n) -> LuaBehaviourBase* { return Bind<WeaponMeshControl>(n); }, "",
       "WeaponControll"},
  };
  for (const Case& c : cases) {
    // Starts the row with an empty list; otherwise front() below would still show the first row's
    // creation.
    Env().DoString("calls = {}");
    LuaBehaviourBase* first = c.bind(c.preset);
    LuaBehaviourBase* second = c.bind(c.preset);
    EXPECT_EQ(first->luaScriptName, c.bound) << c.what;
    // Stops here when nothing was bound, because comparing two nil tables below would say nothing
    // about separate instances.
    ASSERT_FALSE(first->table.IsNil()) << c.what;
    EXPECT_NE(first->table, second->table) << c.what << ": each holds its own instance";
    // Only the first entry is compared, as the mesh kind also logs its bone hook after its
    // creation.
    EXPECT_EQ(Calls().front(), std::string(c.bound) + " new") << c.what;
  }
}

TEST_F(CharacterViewsTest, MeshesGetTheirBonesAndTheirEventsWeaponsAHookWithoutArguments) {
  // Sets the first and the last of the bones the hook receives and leaves the middle one out, so
  // the log must show "nil" in its place and not a shorter list.
  dataFolder().Write("Resources/Hero.prefab", R"({"name": "Hero", "components": [
      {"type": "CharacterMeshControl", "fields": {"m_hitBone": {"object": "Hit"}, "m_wingBone": {"object": "Wing"}}},
      {"type": "CharacterEvent"}],
    "children": [{"name": "Hit"}, {"name": "Wing"},
                 {"name": "Sword", "components": [{"type": "WeaponViewBase"}]}]})");
  engine::GameObject* hero = engine::Instantiate(*engine::Resources::Load<engine::Template>("Hero"));
  ASSERT_NE(hero, nullptr);
  // The parent's behaviour is created and gets its bones before the child's weapon is created.
  // "none" proves that the weapon's hook is called without even its own table.
  EXPECT_EQ(Calls(), (Names{"CharacterMeshControlControl new", "CharacterMeshControlControl bones Hit,nil,Wing",
                            "Weapon new", "Weapon bones none"}));

  // DoString returns the chunk's results; the first is the function, converted here to the
  // callback type that takes just the text.
  hero->GetComponent<CharacterEvent>()->SetOnEvent(
      Env().DoString("return function(text) seen = text end").front().As<LuaAnimationEvent>());
  // The two receivers are the mesh control and the CharacterEvent, which sit on the same object.
  // The weapon on the child object is not counted.
  EXPECT_EQ(engine::SendAnimationEvent(*hero, {"OnEvent", "swing", 0, 0, 0.5f}), 2);
  EXPECT_EQ(Calls().back(), "CharacterMeshControlControl event swing");
  EXPECT_EQ(Env().Get<std::string>("seen"), "swing");
}

// A view hands its callback the whole event record, where the mesh control and CharacterEvent hand
// on the text alone.
TEST_F(CharacterViewsTest, AViewPassesTheRecordOnceTheScriptsGaveItACallback) {
  CharacterViewBase* view = Bind<CharacterViewBase>("");
  // The view counts as a receiver even before it has a callback, and the event then passes without
  // effect.
  EXPECT_EQ(engine::SendAnimationEvent(*view->gameObject(), {"OnEvent", "early", 0, 0, 0}), 1);
  Env().Set("view", view);
  EXPECT_EQ(test::RunSnippet(Env(),
                             "view:SetOnEvent(function(e) got = e.functionName .. ':' .. e.stringParameter .. ':' "
                             ".. e.intParameter end) view:SetID(7) return 'ok'"),
            "ok");
  engine::SendAnimationEvent(*view->gameObject(), {"OnEvent", "late", 0.5f, 3, 0.25f});
  // The integer parameter prints as "3". Had it reached Lua as a float, the text would end in
  // "3.0".
  EXPECT_EQ(Env().Get<std::string>("got"), "OnEvent:late:3");
  EXPECT_EQ(view->GetID(), 7);
}

// The two callback types differ only in the case of their first letter: luaAnimationEvent takes
// the record, LuaAnimationEvent the text. The direct call sets "said" to "hello", then Invoke
// appends the table's tag "+" and the text "!", which gives "hello+!".
TEST_F(CharacterViewsTest, TheCallbackTypesAreMadeFromFunctionsAndCallLikeThem) {
  CharacterViewBase* view = Bind<CharacterViewBase>("");
  Env().Set("view", view);
  EXPECT_EQ(test::RunSnippet(Env(), R"(
      view:SetOnEvent(luaAnimationEvent(function(e) got = e.stringParameter end))
      local direct = LuaAnimationEvent(function(text) said = text end)
      direct('hello')
      CharacterMeshControl.luaDelegateString(function(t, text) said = said .. t.tag .. text end):Invoke({ tag = '+' }, '!')
      return said)"),
            "hello+!");
  engine::SendAnimationEvent(*view->gameObject(), {"OnEvent", "wrapped", 0, 0, 0});
  EXPECT_EQ(Env().Get<std::string>("got"), "wrapped");
}

// The table is handed over while the object is still inactive, so at activation the behaviour
// finds it has one and creates none. The empty list shows that no module's new() ran.
TEST_F(CharacterViewsTest, ATableSetBeforeCreationStaysAndNoInstanceIsMade) {
  engine::GameObject* object = engine::GameObject::Create("Model", nullptr, false);
  auto* mesh = object->AddComponent<CharacterMeshControl>();
  const lua::Table preset = Env().DoString("return { tag = 'preset' }").front().As<lua::Table>();
  mesh->SetModule(preset);
  object->SetActive(true);
  EXPECT_EQ(mesh->table, preset);
  EXPECT_TRUE(Calls().empty());
}

// "Hero.sub" has a dot and so is no plain name, although "Hero" itself exists. "NoTable" is found
// under its lower-cased file name, but its new() returns 42. Both must leave the table nil.
TEST_F(CharacterViewsTest, AModuleThatIsNoPlainNameOrGivesNoTableBindsNothing) {
  for (const char* name : {"Hero.sub", "NoTable"}) {
    Env().DoString("calls = {}");
    CharacterMeshControl* mesh = Bind<CharacterMeshControl>(name);
    EXPECT_TRUE(mesh->table.IsNil()) << name;
    EXPECT_TRUE(Calls().empty()) << name << ": no bone hook without a table";
    // Has no expectation of its own: an event sent to a behaviour without a table simply has to
    // return.
    mesh->OnEvent("ignored");
  }
}

TEST_F(CharacterViewsTest, BonesReadThroughTheScripts) {
  dataFolder().Write("Resources/Rig.prefab", R"({"name": "Rig",
    "components": [{"type": "CharacterBones", "fields": {"bones": [{"object": "Hip"}, {"object": "Head"}]}}],
    "children": [{"name": "Hip"}, {"name": "Head"}]})");
  engine::GameObject* rig = engine::Instantiate(*engine::Resources::Load<engine::Template>("Rig"));
  Env().Set("bones", rig->GetComponent<CharacterBones>());
  // The script sees the bones as a list counted from 1, in the prefab's order. The length 2 and
  // the two names join to "2HipHead".
  EXPECT_EQ(test::RunSnippet(Env(), "local b = bones.Bones return #b .. b[1].name .. b[2].name"), "2HipHead");
}

// A tap picks the nearest character whose script takes clicks, whatever order the colliders came in.
TEST_F(CharacterViewsTest, GetControlPicksTheNearestViewWhoseTableTakesClicks) {
  // Asked before any camera exists, so this has to stay ahead of the camera's creation below.
  EXPECT_EQ(CharacterViewBase::GetControl(640, 360, 0, 100, -1), nullptr) << "no main camera";
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  // With the camera at z -10 and every object on the z axis in front of it, an object's distance
  // is its z plus 10: the crate is 10 away, "near" 20 and "far" 30.
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>();
  const auto place = [](engine::GameObject* object, const char* name, float z) {
    object->SetName(name);
    object->transform()->SetPosition({0, 0, z});
    object->AddComponent<engine::BoxCollider>();
  };
  // "far" is created before "near", so taking the first match in creation order would give the
  // wrong one.
  place(Bind<CharacterViewBase>("Clickable")->gameObject(), "far", 20);
  place(Bind<CharacterViewBase>("Clickable")->gameObject(), "near", 10);
  place(Bind<CharacterViewBase>("Hero")->gameObject(), "no handler", 5);
  place(Bind<CharacterViewBase>("Pointy")->gameObject(), "a number for a handler", 2);
  place(engine::GameObject::Create("Crate"), "no view", 0);

  // Three objects stand in front of "near" on the same line: the crate without a view, the view
  // whose handler is a number and the view without a handler. All three are passed over and do not
  // block the tap.
  EXPECT_EQ(test::RunSnippet(Env(), "return LuaClickCheck.GetControl(640, 360, 0, 100, -1).gameObject.name"), "near");
  // The reach is 15, while "near" has its centre 20 away and its front face only slightly closer.
  EXPECT_EQ(CharacterViewBase::GetControl(640, 360, 0, 15, -1), nullptr) << "the clickable ones lie beyond the reach";
  // The mask -1 above has every bit set and lets all layers through. 1 << 3 leaves only layer 3,
  // where none of these objects was put.
  EXPECT_EQ(CharacterViewBase::GetControl(640, 360, 0, 100, 1 << 3), nullptr) << "none on that layer";
}

}  // namespace
