/*
 * Builds the world the camera tests share and, on demand, brings up the Lua host. The order there
 * matters: the scripts are packed into the data path, the bundle manager is initialised, loading
 * is switched to bundles, and only then does the Lua manager start. HeadCalls later reads the
 * counter back through that manager's environment.
 */
#include "CameraTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaManager.h"

namespace cameratest {

void CameraFixture::SetUp() {
  PlayerFixture::SetUp();
  // Created during SetUp, ahead of the objects a test adds, so that the timers step before the
  // behaviours under test.
  engine::GameObject::Create("Timers")->AddComponent<TimerDriver>();
}

void CameraFixture::StartScripts(const char* characterManager) {
  if (characterManager) m_source.Write("lua/parent/charactermanager.lua", characterManager);
  // A module besides, so that the game has a module map without one.
  m_source.Write("lua/parent/unused.lua", "return {}");
  m_source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
  m_source.PackInto(dataPath());
  AssetBundleManager::Instance().Init(false);
  LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  LuaManager::Instance().Init();
}

int CameraFixture::HeadCalls() {
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  // Without a Lua environment the answer is 0, the same as when pcall finds no module to require.
  if (!env) return 0;
  const auto values = env->DoString(
      "local ok, m = pcall(require, 'CharacterManager') if not ok then return 0 end return m.Instance().calls");
  return values.front().As<int>();
}

engine::Camera* CameraFixture::MakeMainCamera(const std::string& name) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->SetTag("MainCamera");
  return object->AddComponent<engine::Camera>();
}

engine::GameObject* CameraFixture::MakeObject(const std::string& name, engine::Vector3 position) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetPosition(position);
  return object;
}

}  // namespace cameratest
