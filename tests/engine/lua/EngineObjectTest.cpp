// Engine objects as userdata: one per live object, their most derived exported class, and what a
// script sees once an object is destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LuaTestSupport.h"
#include "engine/core/Core.h"
#include "engine/lua/Lua.h"
#include "engine/math/Vector.h"
#include "support/PlayerFixture.h"

namespace engine::lua {
namespace {

// A behaviour of the game's own that is not exported: scripts see it as a Behaviour.
class Pet : public Behaviour {
  ENGINE_COMPONENT(Pet)
};

// A shared asset, as bundles hand them out; Unload(true) marks such assets dead.
class Clip : public Object {
 public:
  Clip() : Object("clip") { ++alive; }
  ~Clip() override { --alive; }
  // Marks the asset dead without destroying it, so a Clip can read as null in scripts while its
  // owners still hold it and alive still counts it.
  void Unload() { MarkDead(); }
  static inline int alive = 0;
};

class EngineObjectTest : public test::PlayerFixture {
 protected:
  // The player fixture starts first and is torn down last, so the engine exists for the
  // environment's whole life. Object is named as a base but not registered here; its members, such
  // as name, still answer in scripts.
  void SetUp() override {
    PlayerFixture::SetUp();
    m_env = std::make_unique<LuaEnv>();
    LuaEnv& lua = *m_env;
    lua.Class<Vector3>("Vector3")
        .Constructor<float, float, float>()
        .Property("x", &Vector3::x)
        .Property("y", &Vector3::y);
    lua.Class<Component, Object>("Component")
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform);
    lua.Class<Behaviour, Component>("Behaviour").Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    lua.Class<Transform, Component>("Transform")
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("parent", &Transform::parent)
        .Method("SetParent", [](Transform& self, Transform* parent) { self.SetParent(parent); });
    // The two destroy functions take an Object pointer, which lets a destroyed userdata arrive as
    // null. SetActive needs a live GameObject as its self and raises an error instead.
    lua.Class<GameObject, Object>("GameObject")
        .Static("Create", [](std::string name) { return GameObject::Create(std::move(name)); })
        .Static("Find", [](std::string_view name) { return GameObject::Find(name); })
        .Static("DestroyImmediate", [](Object* object) { Object::DestroyImmediate(object); })
        .Static("Destroy", [](Object* object) { Object::Destroy(object); })
        .Property("transform", &GameObject::transform)
        .Method("SetActive", &GameObject::SetActive);
    lua.Class<Clip, Object>("Clip");
    // An empty Ref is what both nil and a destroyed object turn into, so one test covers both.
    lua.ExportFunction("Helpers.IsNull", [](Ref<Object> object) { return !object; });
    // The declared return type is Component*, although the object is a Transform. Tests use this
    // to push one object under two static types.
    lua.ExportFunction("Helpers.AsComponent", [](GameObject& go) -> Component* { return go.transform(); });
  }
  void TearDown() override {
    // A disposed environment is not asked for its stack. Otherwise a top other than zero means
    // that some call in the test left values behind.
    if (!m_env->IsDisposed()) {
      EXPECT_EQ(lua_gettop(m_env->State()), 0);
    }
    m_env.reset();
    PlayerFixture::TearDown();
  }

  LuaEnv& env() { return *m_env; }
  template <class T>
  T Eval(const std::string& code) {
    // The chunk must return at least one value, since at(0) reads the first. The top is compared
    // after the temporary results are gone.
    const int top = lua_gettop(env().State());
    T result = env().DoString(code).at(0).As<T>();
    EXPECT_EQ(lua_gettop(env().State()), top) << code;
    return result;
  }
  std::string ErrorOf(const std::string& code) { return test::ErrorOf(env(), code); }

 private:
  std::unique_ptr<LuaEnv> m_env;
};

TEST_F(EngineObjectTest, OneObjectIsOneUserdataWhicheverWayItIsPushed) {
  GameObject* go = GameObject::Create("Hero");
  env().Set("hero", go);
  EXPECT_TRUE(Eval<bool>("return rawequal(hero, GameObject.Find('Hero'))"));
  EXPECT_TRUE(Eval<bool>("return rawequal(hero.transform, Helpers.AsComponent(hero))"))
      << "a Transform pushed as a Component* is the same userdata";
  // Table keys compare by raw identity and ignore __eq, so the lookup succeeds only if Find yields
  // the very same userdata.
  EXPECT_TRUE(Eval<bool>("local seen = { [hero] = true } return seen[GameObject.Find('Hero')]"));
  EXPECT_TRUE(Eval<bool>("return rawequal(hero.transform.gameObject, hero)"));
  EXPECT_EQ(env().Get<GameObject*>("hero"), go);
}

TEST_F(EngineObjectTest, AnObjectShowsItsMostDerivedExportedClass) {
  GameObject* go = GameObject::Create("Dog");
  Pet* pet = go->AddComponent<Pet>();
  // Declared as Component*, while Pet itself is not exported. The nearest exported ancestor is
  // Behaviour, so enabled works and tostring gives "Dog (Behaviour)".
  env().ExportFunction("Pets.Get", [pet]() -> Component* { return pet; });
  // Component does not export localPosition, so reading it here shows that the object's real class
  // was used rather than the declared one.
  EXPECT_TRUE(Eval<bool>("return Helpers.AsComponent(GameObject.Find('Dog')).localPosition.x == 0"))
      << "the Transform's properties";
  EXPECT_TRUE(Eval<bool>("local p = Pets.Get() p.enabled = false return p.enabled == false"));
  EXPECT_FALSE(pet->enabled());
  EXPECT_EQ(Eval<std::string>("return tostring(Pets.Get())"), "Dog (Behaviour)");
  EXPECT_EQ(Eval<std::string>("return Pets.Get().name"), "Dog") << "members of engine.Object";
}

TEST_F(EngineObjectTest, ADestroyedObjectPushesAsNilAndItsHeldUserdataAnswersOnlyTheNullTest) {
  GameObject* go = GameObject::Create("Doomed");
  const Ref<GameObject> ref(go);
  env().Set("held", go);
  // The method is fetched while the object lives, because held.SetActive would fail at the field
  // access later, before the argument check could be reached.
  env().DoString("SetActive = held.SetActive");
  EXPECT_FALSE(Eval<bool>("return held:IsNull() or Helpers.IsNull(held)"));

  Object::DestroyImmediate(go);
  // A Ref to a destroyed object is pushed as plain nil, unlike held, which stays a userdata and
  // must be asked with IsNull.
  env().Set("again", ref);
  EXPECT_TRUE(Eval<bool>("return again == nil"));
  EXPECT_TRUE(Eval<bool>("return held:IsNull() and Helpers.IsNull(held) and Helpers.IsNull(nil)"));
  EXPECT_EQ(Eval<std::string>("return tostring(held)"), "null");
  const test::ErrorCase cases[] = {
      {"return held.transform", "attempt to access 'transform' of a destroyed GameObject"},
      {"held.name = 'x'", "attempt to access 'name' of a destroyed GameObject"},
      {"SetActive(held, true)", "bad argument #1 to 'GameObject.SetActive' (destroyed GameObject)"},
  };
  test::ExpectErrors(env(), cases);
  EXPECT_TRUE(Eval<bool>("GameObject.DestroyImmediate(held) return true")) << "a pointer parameter reads it as null";
}

TEST_F(EngineObjectTest, ADeferredDestroyStillAnswersUntilTheEndOfTheFrame) {
  env().DoString("go = GameObject.Create('Later') GameObject.Destroy(go)");
  EXPECT_FALSE(Eval<bool>("return go:IsNull()"));
  // Destroy only schedules the object; running one frame carries the destruction out.
  player().RunFrame(0.02f);
  EXPECT_TRUE(Eval<bool>("return go:IsNull()"));
}

TEST_F(EngineObjectTest, ASharedAssetLivesWhileHeldAndReadsNullOnceUnloaded) {
  Clip::alive = 0;
  auto clip = std::make_shared<Clip>();
  // The weak pointer lets the test reach the clip later without owning a share that would keep it
  // alive.
  std::weak_ptr<Clip> watch = clip;
  env().Set("clip", clip);
  clip.reset();
  EXPECT_EQ(Clip::alive, 1) << "the script shares it";
  EXPECT_EQ(Eval<std::string>("return clip.name"), "clip");
  // The shared pointer from lock() is gone at the end of this statement, so it does not prolong
  // the clip's life.
  watch.lock()->Unload();
  EXPECT_TRUE(Eval<bool>("return clip:IsNull()"));
  EXPECT_NE(ErrorOf("return clip.name").find("destroyed Clip"), std::string::npos);
  // Collecting the userdata does not yet drop the script's share. ReleaseUnreferenced does that,
  // and only then can the count fall to zero.
  env().DoString("clip = nil collectgarbage() collectgarbage()");
  env().ReleaseUnreferenced();
  EXPECT_EQ(Clip::alive, 0);
}

}  // namespace
}  // namespace engine::lua
