// A data folder holding effect templates, each in a bundle named after the effect, packed by the
// packer's library like the client's content, and a Player on it with the asset-bundle loader and the
// component registry ready; every template is loaded once, so that later instances are made at once.
// The folder goes with the object. One per process: the framework's managers it starts live as long.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/builtin/EngineContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace bench {

class EffectContent {
 public:
  // `templates`: effect name (a bundle path) → template JSON.
  EffectContent(std::string_view prefix, const std::map<std::string, std::string>& templates) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    m_root = pattern;
    const std::filesystem::path source = m_root / "source";
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& [name, text] : templates) {
      bundlepack::WriteFileAtomically(source / (name + ".prefab"), std::string_view(text));
      bundles[name] = {{"files", {name + ".prefab"}}};
    }
    bundlepack::WriteFileAtomically(source / "bundles.json",
                                    nlohmann::json{{"appVer", "1.0.0"}, {"version", 1}, {"bundles", bundles}}.dump());
    bundlepack::Pack(bundlepack::PackOptions{source, {}, m_root / "data"});
    m_player = std::make_unique<engine::Player>(engine::PlayerOptions{m_root / "data"});
    engine::RegisterEngineComponents();
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    for (const auto& entry : templates) {
      engine::GameObject* made = nullptr;
      ResourceManager::CreateGameObject(entry.first, nullptr, [&made](engine::GameObject* go) { made = go; });
      // The bundle opens on the engine's thread pool, which needs real time.
      for (int frame = 0; frame < 5000 && !made; ++frame) {
        m_player->RunFrame(0.001f);
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (!made) throw std::runtime_error("the effect template " + entry.first + " did not load");
      engine::Object::DestroyImmediate(made);
    }
  }
  ~EffectContent() {
    m_player.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  EffectContent(const EffectContent&) = delete;
  EffectContent& operator=(const EffectContent&) = delete;

  engine::Player& player() { return *m_player; }

 private:
  std::filesystem::path m_root;
  std::unique_ptr<engine::Player> m_player;
};

}  // namespace bench
