// The window content of the UI benchmarks, packed by the packer's library like the client's: a window
// template of 200 objects in the bundle "ui/benchwindow" (a root panel and its script view
// "benchview", four sub-panels, two models whose materials come from the dependency bundle
// "ui/benchshared", eight widgets, plain objects in groups), and a Player with the UI manager and
// the Lua host started on it, with any number of windows of that template open.
#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/builtin/EngineContent.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/core/SingleInstance.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIManager.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace bench {

namespace fs = std::filesystem;

// The script view's module, as the bundle holds it.
inline constexpr const char* kViewModule = "return { OnShow = function() end, OnVisible = function() end }";

// One window template: a root panel and view, four sub-panels, two models with two materials each
// and a model keeper, eight widgets, and plain objects up to 200 in all.
inline nlohmann::json WindowTemplate() {
  nlohmann::json children = nlohmann::json::array();
  int objects = 1;
  for (int p = 1; p <= 4; ++p, ++objects)
    children.push_back({{"name", "Panel" + std::to_string(p)},
                        {"components", {{{"type", "WidgetPanel"}, {"fields", {{"depth", p}}}}}}});
  for (int m = 0; m < 2; ++m, ++objects)
    children.push_back(
        {{"name", "Model" + std::to_string(m)},
         {"components",
          {{{"type", "MeshRenderer"},
            {"fields", {{"materials", {{{"asset", "ui/benchshared/a.mat"}}, {{"asset", "ui/benchshared/b.mat"}}}}}}},
           {{"type", "UIModelRenderQueue"}}}}});
  for (int w = 0; w < 8; ++w, ++objects)
    children.push_back(
        {{"name", "Widget" + std::to_string(w)}, {"components", {{{"type", "Widget"}, {"fields", {{"depth", w}}}}}}});
  // The rest in groups of ten under holders, as a window's layout groups are.
  for (int g = 0; objects < 200; ++g) {
    nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
    ++objects;
    for (int i = 0; i < 9 && objects < 200; ++i, ++objects) group["children"].push_back({{"name", "Item"}});
    children.push_back(group);
  }
  return {{"name", "BenchWindow"},
          {"components",
           {{{"type", "WidgetPanel"}, {"fields", {{"depth", 0}}}},
            {{"type", "UIViewBase"}, {"fields", {{"luaScriptName", "benchview"}}}}}},
          {"children", children}};
}

class Content {
 public:
  Content() {
    std::string pattern = (fs::temp_directory_path() / "openui-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    m_root = pattern;
    const fs::path source = m_root / "source";
    bundlepack::WriteFileAtomically(source / "ui/benchwindow/benchwindow.prefab", WindowTemplate().dump());
    bundlepack::WriteFileAtomically(source / "ui/benchshared/a.mat",
                                    std::string_view(R"({"shader": "Unlit", "renderQueue": 2000})"));
    bundlepack::WriteFileAtomically(source / "ui/benchshared/b.mat",
                                    std::string_view(R"({"shader": "Unlit", "renderQueue": 2450})"));
    bundlepack::WriteFileAtomically(source / "lua/parent/benchview.lua", std::string_view(kViewModule));
    const nlohmann::json bundles = {
        {"ui/benchwindow", {{"files", {"ui/benchwindow/**"}}, {"mainAsset", "ui/benchwindow/benchwindow.prefab"}}},
        {"ui/benchshared", {{"files", {"ui/benchshared/**"}}}}};
    bundlepack::WriteFileAtomically(
        source / "bundles.json",
        nlohmann::json{{"appVer", "1.0.0"}, {"version", 1}, {"bundles", bundles}, {"lua", "lua"}}.dump());
    m_packed = bundlepack::Pack(bundlepack::PackOptions{source, {}, m_root / "data"});
  }
  ~Content() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  const fs::path& dataFolder() const { return m_packed.dataFolder; }
  const bundlepack::PackResult& packed() const { return m_packed; }

 private:
  fs::path m_root;
  bundlepack::PackResult m_packed;
};

inline const Content& TheContent() {
  static const Content content;
  return content;
}

// The windows opened on a Player, as a client holds them; everything is taken down again at the end.
class Stack {
 public:
  explicit Stack(int windows)
      : m_player(engine::PlayerOptions{TheContent().dataFolder(), {{"platform", "LinuxPlayer"}}}) {
    engine::RegisterEngineComponents();
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::WidgetRoot>();
    engine::GameObject* camera = engine::GameObject::Create("Camera", root->transform());
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::WidgetCamera>();
    UIManager::Instance().Init();
    LuaManager::Instance().Init();
    for (int i = 0; i < windows; ++i) {
      UIBase::specialUiDir["w" + std::to_string(i)] = "ui/benchwindow";
      if (!ui().OpenUI("W" + std::to_string(i))) throw std::runtime_error("a window did not open");
    }
    // Starts run, so that the model keepers know their widgets, as in a client's later frames.
    m_player.RunFrame(0.02f);
  }
  ~Stack() {
    ui().DelAllUI();
    m_player.RunFrame(0.02f);
  }
  UIManager& ui() { return UIManager::Instance(); }
  void ReopenBottom() {
    const UIManager::Window opened = ui().OpenUI(ui().openUIList.front()->name);
    benchmark::DoNotOptimize(opened.get());
  }

 private:
  engine::Player m_player;
};

// The Lua host and the bundle stack go as between two tests, and then what they left in the process.
inline void ForgetProcessState() {
  SingleInstanceRegistry::DestroyAll();
  ResourceManager::loaderDict.clear();
  UIBase::specialUiDir.clear();
  engine::AssetBundle::UnloadAllAssetBundles(true);
}

}  // namespace bench
