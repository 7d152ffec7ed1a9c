// Shared by the scene-loading tests: scene bundles packed by the packer and a bundle manager started on
// them.
//   parent/scenes/city   City (roots CityGate, CityHall)
//   parent/scenes/town   Town (root TownSquare)
//   parent/scenes/ghost  holds only Phantom, so the scene "Ghost" is unknown to the engine
//   parent/scenes/lost   Lost, whose file is removed after packing
//   scenes/login         Login (LoginRoot and SecondLogin with a Login finder, RoleRoot with a Role one)
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/BuiltinContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/scene/CacheScene.h"
#include "framework/scene/CacheSceneFinder.h"
#include "framework/scene/SceneLoader.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace scene_test {

class SceneLoadingFixture : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    PlayerFixture::SetUp();
    auto root = [](const char* name) { return nlohmann::json{{"name", name}}; };
    auto finder = [](const char* name, const char* type) {
      return nlohmann::json{{"name", name},
                            {"components", {{{"type", "CacheSceneFinder"}, {"fields", {{"m_type", type}}}}}}};
    };
    auto scene = [](const char* name, nlohmann::json roots) {
      return nlohmann::json{{"name", name}, {"roots", std::move(roots)}}.dump();
    };
    m_source.Write("scenes/City.scene", scene("City", nlohmann::json::array({root("CityGate"), root("CityHall")})));
    m_source.Write("scenes/Town.scene", scene("Town", nlohmann::json::array({root("TownSquare")})));
    m_source.Write("scenes/Phantom.scene", scene("Phantom", nlohmann::json::array({root("Nothing")})));
    m_source.Write("scenes/Lost.scene", scene("Lost", nlohmann::json::array({root("Nothing")})));
    m_source.Write("scenes/Login.scene",
                   scene("Login", nlohmann::json::array({finder("LoginRoot", "Login"), finder("RoleRoot", "Role"),
                                                         finder("SecondLogin", "Login")})));
    m_source.Describe({{"bundles",
                        {{"parent/scenes/city", {{"files", {"scenes/City.scene"}}}},
                         {"parent/scenes/town", {{"files", {"scenes/Town.scene"}}}},
                         {"parent/scenes/ghost", {{"files", {"scenes/Phantom.scene"}}}},
                         {"parent/scenes/lost", {{"files", {"scenes/Lost.scene"}}}},
                         {"scenes/login", {{"files", {"scenes/Login.scene"}}}}}}});
    m_source.PackInto(dataPath());
    std::filesystem::remove(dataPath() / "StreamingAssets/Android/AssetBundles/parent/scenes/lost");
    AssetBundleManager::Instance().Init(false);
    engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode) { m_loadedScenes.push_back(scene.name()); });
  }

  void TearDown() override {
    // A failing case shows what the console said.
    if (HasFailure())
      for (const auto& line : log().Lines()) std::fprintf(stderr, "  console: %s\n", line.text.c_str());
    PlayerFixture::TearDown();
    ApplicationSettings::debugMode = false;
  }

  Scene::SceneLoader& loader() { return Scene::SceneLoader::Instance(); }
  AssetBundleManager& manager() { return AssetBundleManager::Instance(); }

  // Lets what is under way finish.
  void Settle() {
    RunUntil([] { return false; }, 40);
  }

  // The roots of the active scene, each with its active flag ("LoginRoot:on").
  static std::vector<std::string> ActiveRoots() {
    std::vector<std::string> roots;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      roots.push_back(root->name() + (root->activeSelf() ? ":on" : ":off"));
    return roots;
  }

  test::ContentSource m_source;
  // Every scene-loaded event of the test, in order.
  std::vector<std::string> m_loadedScenes;
};

}  // namespace scene_test
