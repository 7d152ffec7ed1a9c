// A data folder for the bundle benchmarks, packed by the packer's library like the client's content:
// the bundle `main` holds its main asset (a short text, `main` + ".txt") and a material that uses one
// texture of each dependency bundle, which is what makes them its dependencies. The folder goes with
// the object.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/core/Player.h"
#include "framework/resources/AssetBundleManager.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace bench {

class BundleContent {
 public:
  BundleContent(std::string_view prefix, const std::string& main, const std::vector<std::string>& dependencies) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    m_root = pattern;
    const std::filesystem::path source = m_root / "source";
    nlohmann::json bundles = nlohmann::json::object();
    nlohmann::json textures = nlohmann::json::object();
    for (size_t i = 0; i < dependencies.size(); ++i) {
      const std::string file = dependencies[i] + ".png";
      bundlepack::WriteFileAtomically(source / file, TinyPng());
      bundles[dependencies[i]] = {{"files", {file}}};
      textures["_Tex" + std::to_string(i)] = {{"asset", file}};
    }
    bundlepack::WriteFileAtomically(source / (main + ".txt"), std::string_view("the main asset"));
    bundlepack::WriteFileAtomically(source / (main + "_skin.mat"),
                                    nlohmann::json{{"shader", "AlphaTexture"}, {"textures", textures}}.dump());
    bundles[main] = {{"files", {main + ".txt", main + "_skin.mat"}}};
    bundlepack::WriteFileAtomically(source / "bundles.json",
                                    nlohmann::json{{"appVer", "1.0.0"}, {"version", 1}, {"bundles", bundles}}.dump());
    m_result = bundlepack::Pack(bundlepack::PackOptions{source, {}, m_root / "data"});
  }
  ~BundleContent() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  BundleContent(const BundleContent&) = delete;
  BundleContent& operator=(const BundleContent&) = delete;

  const bundlepack::PackResult& result() const { return m_result; }

  // A Player on the packed data folder, reading packaged files straight from the folder.
  engine::PlayerOptions PlayerOptions() const {
    engine::PlayerOptions options;
    options.dataPath = m_result.dataFolder;
    options.settings = {{"platform", "LinuxPlayer"}};
    return options;
  }

 private:
  // A 1x1 PNG, spelt out so that the benchmarks need no image encoder.
  static std::vector<std::uint8_t> TinyPng() {
    return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
            0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
            0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
            0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  }

  std::filesystem::path m_root;
  bundlepack::PackResult m_result;
};

// A Player on the content and a started bundle manager that no longer lists what it registers, as
// in a game past its start-up. Every bundle is closed again at the end.
struct StartedManager {
  explicit StartedManager(const BundleContent& content) : player(content.PlayerOptions()) {
    manager.emplace();
    manager->Init(false);
    manager->StopAssetsLoad();
  }
  ~StartedManager() { engine::AssetBundle::UnloadAllAssetBundles(true); }

  engine::Player player;
  std::optional<AssetBundleManager> manager;
};

}  // namespace bench
