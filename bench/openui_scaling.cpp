// UIManager::OpenUI over a stack of windows of 200 objects, 5 panels and 2 models each: the window at
// the bottom of n + 1 stacked windows is opened again, which lifts it to the top and lays every window
// out anew (depths, render queues, z, the models' materials). Goal: the cost at n = 64 at most 2.2x
// the cost at n = 32, the layout growing linearly with the windows.
#include <stdlib.h>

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
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIManager.h"
#include "support/Ratio.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace {

namespace fs = std::filesystem;

// One window template: a root panel and view, four sub-panels, two models with two materials each
// and a model keeper, eight widgets, and plain objects up to 200 in all.
nlohmann::json WindowTemplate() {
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
    bundlepack::WriteFileAtomically(source / "lua/parent/benchview.lua",
                                    std::string_view("return { OnShow = function() end, OnVisible = function() end }"));
    const nlohmann::json bundles = {
        {"ui/benchwindow", {{"files", {"ui/benchwindow/**"}}, {"mainAsset", "ui/benchwindow/benchwindow.prefab"}}},
        {"ui/benchshared", {{"files", {"ui/benchshared/**"}}}}};
    bundlepack::WriteFileAtomically(
        source / "bundles.json",
        nlohmann::json{{"appVer", "1.0.0"}, {"version", 1}, {"bundles", bundles}, {"lua", "lua"}}.dump());
    m_dataFolder = bundlepack::Pack(bundlepack::PackOptions{source, {}, m_root / "data"}).dataFolder;
  }
  ~Content() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  const fs::path& dataFolder() const { return m_dataFolder; }

 private:
  fs::path m_root;
  fs::path m_dataFolder;
};

const Content& TheContent() {
  static const Content content;
  return content;
}

void BM_OpenUI(benchmark::State& state) {
  const int stacked = static_cast<int>(state.range(0));
  {
    engine::Player player(engine::PlayerOptions{TheContent().dataFolder(), {{"platform", "LinuxPlayer"}}});
    engine::RegisterEngineComponents();
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::WidgetRoot>();
    engine::GameObject* camera = engine::GameObject::Create("Camera", root->transform());
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::WidgetCamera>();
    UIManager& ui = UIManager::Instance();
    ui.Init();
    LuaManager::Instance().Init();
    for (int i = 0; i <= stacked; ++i) {
      const std::string name = "W" + std::to_string(i);
      UIBase::specialUiDir["w" + std::to_string(i)] = "ui/benchwindow";
      if (!ui.OpenUI(name)) state.SkipWithError("a window did not open");
    }
    for (auto _ : state) {
      if (ui.openUIList.empty()) break;
      const UIManager::Window opened = ui.OpenUI(ui.openUIList.front()->name);
      benchmark::DoNotOptimize(opened.get());
    }
    ui.DelAllUI();
    player.RunFrame(0.02f);
  }
  // The UI manager ended with the Player; the Lua host and the bundle stack go as between two tests,
  // and then what they left in the process.
  SingleInstanceRegistry::DestroyAll();
  ResourceManager::loaderDict.clear();
  UIBase::specialUiDir.clear();
  engine::AssetBundle::UnloadAllAssetBundles(true);
}
BENCHMARK(BM_OpenUI)->Arg(32)->Arg(64)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "openui_scaling", "BM_OpenUI/64/repeats:5", "BM_OpenUI/32/repeats:5");
}
