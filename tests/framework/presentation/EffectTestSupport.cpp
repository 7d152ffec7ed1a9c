/*
 * Builds the content the effect tests play, packs it into asset bundles and loads it ahead of the
 * test body. SetUp writes the templates and the Lua module into one content source, packs that
 * into the player's data path, and then initialises the bundle manager and selects its loader. It
 * creates and destroys each template once, so a later play finds it loaded. The Lua host stays off
 * until a test calls StartScripts, after which ShowCalls reads back the calls the packed module
 * recorded.
 */
#include "EffectTestSupport.h"

#include "CameraTestSupport.h"
#include "engine/builtin/EngineContent.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"

namespace effecttest {
namespace {

// The run of 2.75 s comes from Tail: delay 1.75 + duration 0.5 + longest lifetime 0.5. The root
// system reaches 1 + 0.5 + 0.5 = 2 s and the animator 1.5 s, so a change to Tail's numbers has to
// be matched in kSparkRun.
constexpr const char* kSpark = R"({"name": "Spark",
  "components": [
    {"type": "ParticleSystem", "fields": {"duration": 1, "looping": false, "startLifetime": [0.2, 0.5],
                                          "startDelay": [0, 0.5]}},
    {"type": "Animator", "fields": {"states": ["Burst"], "lengths": [1.5]}},
    {"type": "TrailRenderer"}],
  "children": [
    {"name": "Tail", "components": [
      {"type": "Delay", "fields": {"delayTime": 1.75}},
      {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": false, "startLifetime": [0, 0.5]}}]},
    {"name": "Glow", "active": false, "components": [
      {"type": "ParticleSystem", "fields": {"duration": 0.1, "looping": false, "startLifetime": [0, 0.1]}}]}]})";

constexpr const char* kFine = R"({"name": "Fine",
  "components": [{"type": "EffectQualiay", "fields": {"m_HighQualityList": [{"object": "Extra"}]}}],
  "children": [{"name": "Extra", "active": false, "components": [{"type": "ParticleSystem"}]}]})";

// Sets no fields, so it loops by the particle system's default.
constexpr const char* kLoop = R"({"name": "Loop", "components": [{"type": "ParticleSystem"}]})";

// Records each call with the singleton it was handed, and fails on anything but the singleton.
constexpr const char* kSkillUseCheckManager = R"(
  local M = {}
  local instance
  function M.Instance()
    instance = instance or setmetatable({ calls = {} }, { __index = M })
    return instance
  end
  function M.SetCanShow(self, casterID, skillTime, skillID)
    local line = (rawequal(self, instance) and 'singleton' or tostring(self)) .. ' ' ..
        math.type(casterID) .. ':' .. casterID .. ' ' .. math.type(skillTime) .. ':' .. skillTime .. ' ' .. skillID
    table.insert(self.calls, line)
    print('SetCanShow ' .. line)
  end
  return M)";

}  // namespace

void EffectFixture::SetUp() {
  PlayerFixture::SetUp();
  // The templates author particle systems, animators and trails.
  engine::RegisterEngineComponents();
  nlohmann::json bundles = nlohmann::json::object();
  for (const auto& [name, text] : {std::pair{"spark", kSpark}, std::pair{"empty", R"({"name": "Empty"})"},
                                   std::pair{"fine", kFine}, std::pair{"loop", kLoop}}) {
    const std::string file = std::string("effects/") + name + ".prefab";
    m_source.Write(file, text);
    bundles[std::string("effects/") + name] = {{"files", {file}}};
  }
  m_source.Write("lua/parent/skillusecheckmanager.lua", kSkillUseCheckManager);
  m_source.Describe({{"bundles", bundles}, {"lua", "lua"}});
  m_source.PackInto(dataPath());
  AssetBundleManager::Instance().Init(false);
  LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  engine::GameObject::Create("Timers")->AddComponent<cameratest::TimerDriver>();
  // Loaded once here, every template then reaches its unit at the unit's start, within that frame.
  for (const char* name : {"effects/spark", "effects/empty", "effects/fine", "effects/loop"}) {
    engine::GameObject* made = nullptr;
    ResourceManager::CreateGameObject(name, nullptr, [&made](engine::GameObject* go) { made = go; });
    // If the template does not arrive, the player's log lines are reported along with its name,
    // and the fatal failure in SetUp keeps the test body from running.
    if (!RunUntil([&made] { return made != nullptr; })) {
      for (const auto& line : log().Lines()) ADD_FAILURE() << line.text;
      FAIL() << name;
    }
    engine::Object::DestroyImmediate(made);
  }
}

void EffectFixture::StartScripts() { LuaManager::Instance().Init(); }

std::string EffectFixture::ShowCalls() {
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  if (!env) return "";
  const auto values = env->DoString("return table.concat(require('SkillUseCheckManager').Instance().calls, '\\n')");
  return values.front().As<std::string>();
}

// The holder is recognised by its name alone: a resource name of effects/spark needs a parent
// called Set [effects/spark]. The class is not part of it, so pools of two classes with one effect
// name look alike here. An effect without a parent counts as not pooled.
bool EffectFixture::InPool(const ParticleSystemBase* effect) {
  const engine::Transform* parent = effect->transform()->parent();
  return !effect->gameObject()->activeSelf() && parent &&
         parent->gameObject()->name() == "Set [" + effect->GetResourceName() + "]";
}

engine::GameObject* EffectFixture::MakeObject(const std::string& name, engine::Vector3 localPosition) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetLocalPosition(localPosition);
  return object;
}

}  // namespace effecttest
