#include "app/DemoComponents.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "framework/core/DebugHelper.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/scripting/LuaManager.h"

namespace client {
namespace {

// The demo logs through the system's own log, under its start-up category.
void Print(const std::string& text) {
  GameCommon::DebugTools::DebugHelper::Log(GameCommon::DebugTools::DebugTypeEnum::Start, text);
}

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

std::string Stamp() {
  char text[48];
  std::snprintf(text, sizeof text, "[frame %d, t=%.3f] ", engine::Time::frameCount(), engine::Time::time());
  return text;
}

// Waits `waitTime` seconds of game time after it starts, then loads `nextScene` in place of its own.
class DemoSplash : public engine::Behaviour {
  ENGINE_COMPONENT(DemoSplash)

 public:
  float waitTime = 0.0f;
  std::string nextScene = "Scenes/Start";

 protected:
  void Start() override {
    m_startTime = engine::Time::time();
    Print(Stamp() + "splash: showing for " + Seconds(waitTime));
  }
  void Update() override {
    if (m_loading || engine::Time::time() - m_startTime <= waitTime) return;
    m_loading = true;
    Print(Stamp() + "splash: loading " + nextScene);
    engine::SceneManager::LoadScene(nextScene);
  }
  void OnDestroy() override { Print(Stamp() + "splash: gone with its scene"); }

 private:
  float m_startTime = 0.0f;
  bool m_loading = false;
};

// Logs its life for a few frames, runs a routine that waits, and quits the client after `quitAfter`
// seconds of game time (never when it is 0).
class DemoLogger : public engine::Behaviour {
  ENGINE_COMPONENT(DemoLogger)

 public:
  std::string label = "logger";
  int logFrames = 3;
  float quitAfter = 1.0f;
  engine::Ref<engine::GameObject> partner;
  std::shared_ptr<engine::Texture2D> icon;

 protected:
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override {
    Say(std::string("Start; partner is ") + (partner ? partner->name() : "none"));
    if (icon)
      Say("icon " + std::to_string(icon->width()) + "x" + std::to_string(icon->height()) + " from " + icon->name());
    if (quitAfter > 0) StartCoroutine(Countdown(quitAfter));
  }
  void Update() override {
    if (m_updates++ < logFrames) Say("Update");
  }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void OnApplicationQuit() override { Say("OnApplicationQuit"); }

 private:
  void Say(const std::string& what) const { Print(Stamp() + label + ": " + what); }

  static engine::Routine Countdown(float seconds) {
    Print(Stamp() + "routine: waiting " + Seconds(seconds) + " of game time");
    co_await engine::WaitForSeconds{seconds * 0.5f};
    Print(Stamp() + "routine: half way");
    co_await engine::WaitForSeconds{seconds * 0.5f};
    co_await engine::WaitForEndOfFrame{};
    Print(Stamp() + "routine: done, quitting");
    engine::Application::Quit();
  }

  int m_updates = 0;
};

// Loads a window template from a bundle (its dependency, the shared texture
// bundle, opens with it) and instantiates it; unloads the bundle when it is destroyed.
class DemoBundleLoader : public engine::Behaviour {
  ENGINE_COMPONENT(DemoBundleLoader)

 public:
  std::string bundle = "ui/banner";

 protected:
  void Start() override {
    // The entry behaviour's start-up has opened the manager and its manifest.
    auto& manager = AssetBundleManager::Instance();
    auto asset = std::dynamic_pointer_cast<engine::Template>(manager.LoadMainAsset(bundle));
    if (!asset) {
      Print(Stamp() + "bundles: " + bundle + " has no template to show");
      return;
    }
    engine::GameObject* shown = engine::Instantiate(*asset, transform());
    Print(Stamp() + "bundles: " + bundle + " opened, showing " + shown->name());
  }
  void OnDestroy() override { AssetBundleManager::Instance().Unload(bundle, true); }
};

}  // namespace

void RegisterDemoComponents() {
  engine::ComponentRegistry::Register<DemoSplash>()
      .Field("waitTime", &DemoSplash::waitTime)
      .Field("nextScene", &DemoSplash::nextScene);
  engine::ComponentRegistry::Register<DemoLogger>()
      .Field("label", &DemoLogger::label)
      .Field("logFrames", &DemoLogger::logFrames)
      .Field("quitAfter", &DemoLogger::quitAfter)
      .Field("partner", &DemoLogger::partner)
      .Field("icon", &DemoLogger::icon);
  engine::ComponentRegistry::Register<DemoBundleLoader>().Field("bundle", &DemoBundleLoader::bundle);
}

}  // namespace client
