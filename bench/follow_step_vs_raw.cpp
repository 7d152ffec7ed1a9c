// 10,000 calls of the follow camera's after-frame step made directly (no frame runs), the target moved
// before each so that every step places the camera and calls the scripts' empty
// "CharacterManager"."UpdateAllHead", against its peer BM_RawFollow: the same placement math on glm
// values (the place behind the target, the look rotation) and a raw Lua C API call of that function
// with its table and a traceback handler, the target moved alike, in the same run. The two are checked
// to agree (the camera's place and view after the same moves) before anything is timed.
// Goal: at most 2x the peer.
#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/render/Camera.h"
#include "framework/core/SingleInstance.h"
#include "framework/presentation/CameraFollow.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 10000;
constexpr const char* kCharacterManager = R"(
  local CharacterManager = {}
  local instance
  function CharacterManager.Instance()
    instance = instance or setmetatable({}, { __index = CharacterManager })
    return instance
  end
  function CharacterManager.UpdateAllHead(self) end
  return CharacterManager)";

const glm::vec3 kDir(0.0f, 0.6f, -0.8f);
constexpr float kLength = 14.0f;
const glm::vec3 kLookAtHeight(0.0f, 1.0f, 0.0f);

// Where the target stands before step `i`: every step half a unit on, so that each one moves the camera.
glm::vec3 TargetAt(int i) { return glm::vec3(static_cast<float>(i % 200) * 0.5f, 0.0f, static_cast<float>(i % 7)); }

// The packed module map with the one script module; the folder goes with the object.
class Content {
 public:
  Content() : m_root("follow-bench") {
    const fs::path source = m_root.path() / "source";
    bundlepack::WriteFileAtomically(source / "lua/parent/charactermanager.lua", std::string_view(kCharacterManager));
    bundlepack::WriteFileAtomically(
        source / "bundles.json",
        nlohmann::json{{"appVer", "1.0.0"}, {"version", 1}, {"bundles", nlohmann::json::object()}, {"lua", "lua"}}
            .dump());
    m_dataFolder = bundlepack::Pack(bundlepack::PackOptions{source, {}, m_root.path() / "data"}).dataFolder;
  }
  const fs::path& dataFolder() const { return m_dataFolder; }

 private:
  bench::TempDataFolder m_root;
  fs::path m_dataFolder;
};

const Content& TheContent() {
  static const Content content;
  return content;
}

// The framework's side: a player, the Lua host with the module, and a follow camera on its target.
class FollowWorld {
 public:
  FollowWorld() : m_player(engine::PlayerOptions{TheContent().dataFolder(), {{"platform", "LinuxPlayer"}}}) {
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    LuaManager::Instance().Init();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    follow = camera->AddComponent<CameraFollow>();
    target = engine::GameObject::Create("Hero")->transform();
    follow->SetDir(engine::Vector3(kDir.x, kDir.y, kDir.z));
    follow->SetLength(kLength);
    follow->SetTag(target);
  }
  ~FollowWorld() {
    // The Lua host and the bundle stack go as between two tests.
    LuaManager::Instance().Destroy();
  }

  void Step(int i) {
    const glm::vec3 at = TargetAt(i);
    target->SetPosition(engine::Vector3(at.x, at.y, at.z));
    follow->LateUpdate();
  }
  engine::Transform& cameraTransform() const { return *follow->transform(); }

  CameraFollow* follow = nullptr;
  engine::Transform* target = nullptr;

 private:
  engine::Player m_player;
};

void ForgetFrameworkState() {
  SingleInstanceRegistry::DestroyAll();
  ResourceManager::loaderDict.clear();
  engine::AssetBundle::UnloadAllAssetBundles(true);
}

int RawTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

// The peer: glm values and the script function through registry references.
class RawFollow {
 public:
  RawFollow() {
    m_env.DoString("CharacterManager = (function() " + std::string(kCharacterManager) + " end)()");
    lua_State* L = m_env.State();
    lua_getglobal(L, "CharacterManager");
    lua_getfield(L, -1, "Instance");
    lua_call(L, 0, 1);
    lua_getfield(L, -1, "UpdateAllHead");
    m_function = luaL_ref(L, LUA_REGISTRYINDEX);
    m_table = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, 0);
  }

  // False when the script call failed.
  bool Step(int i) {
    const glm::vec3 target = TargetAt(i);
    const glm::vec3 place = target + kDir * kLength;
    const glm::vec3 moved = place - position;
    if (glm::dot(moved, moved) <= 0.001f) return true;
    position = place;
    const glm::vec3 z = glm::normalize(target + kLookAtHeight - position);
    const glm::vec3 x = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), z));
    const glm::vec3 y = glm::cross(z, x);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
    lua_State* L = m_env.State();
    lua_pushcfunction(L, &RawTraceback);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_function);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_table);
    const bool ok = lua_pcall(L, 1, 0, -3) == LUA_OK;
    lua_settop(L, 0);
    return ok;
  }

  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

 private:
  engine::lua::LuaEnv m_env;
  int m_function = LUA_NOREF;
  int m_table = LUA_NOREF;
};

void BM_FollowStep(benchmark::State& state) {
  {
    FollowWorld world;
    for (auto _ : state)
      for (int i = 0; i < kSteps; ++i) world.Step(i);
  }
  ForgetFrameworkState();
}
BENCHMARK(BM_FollowStep)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_RawFollow(benchmark::State& state) {
  RawFollow raw;
  for (auto _ : state)
    for (int i = 0; i < kSteps; ++i)
      if (!raw.Step(i)) state.SkipWithError("the script call failed");
  benchmark::DoNotOptimize(raw.position);
}
BENCHMARK(BM_RawFollow)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The same moves give the same place and view on both sides.
bool Agree() {
  bool agree = true;
  {
    FollowWorld world;
    RawFollow raw;
    for (int i = 0; i < 500; ++i) {
      world.Step(i);
      if (!raw.Step(i)) agree = false;
    }
    const engine::Vector3 place = world.cameraTransform().position();
    const engine::Vector3 forward = world.cameraTransform().forward();
    const glm::vec3 rawForward = raw.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float placeGap = glm::length(glm::vec3(place.x, place.y, place.z) - raw.position);
    const float viewGap = glm::length(glm::vec3(forward.x, forward.y, forward.z) - rawForward);
    if (!(placeGap < 1e-4f && viewGap < 1e-4f)) {
      std::fprintf(stderr, "follow_step_vs_raw: the peer disagrees: place %g apart, view %g apart\n", placeGap,
                   viewGap);
      agree = false;
    }
  }
  ForgetFrameworkState();
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterFrameworkComponents();
  if (!Agree()) return 1;
  return bench::RunWithRatio(argc, argv, "follow_step_vs_raw", "BM_FollowStep/repeats:9", "BM_RawFollow/repeats:9");
}
