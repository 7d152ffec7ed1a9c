// Ours: UIManager::OpenUI of the bottom window of 64 stacked windows of 200 objects, 5 panels and 2
// models each (under a root panel, with a script view): the window is lifted to the top, the script
// views hear OnInVisible and OnVisible, and every window is laid out anew (depths, render queues, z,
// the models' materials). Peer: a loop over the same windows in the same new order that sets the same
// depth, starting render queue and z on each, from lists of the windows' panels and model keepers
// gathered beforehand, and has the same keepers set their models' queues. Fair: the same objects and
// the same values written, one thread; ours also finds the components, keeps the lists and calls the
// scripts. Before timing, the peer's values are checked to equal ours for the same step. Goal: at most
// 2x the peer's time.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/builtin/EngineContent.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/core/SingleInstance.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIModelRenderQueue.h"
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

constexpr int kWindows = 64;

// What a layout writes, window by window in the order of their names: z, the root's starting render
// queue, each panel's depth and each model material's queue.
using Values = std::vector<int>;

Values Snapshot(const UIManager& ui) {
  Values values;
  std::vector<UIManager::Window> windows = ui.openUIList;
  std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
  for (const UIManager::Window& w : windows) {
    engine::GameObject* go = w->uiObject.Get();
    values.push_back(static_cast<int>(go->transform()->localPosition().z));
    values.push_back(go->GetComponent<engine::WidgetPanel>()->startingRenderQueue());
    for (const engine::WidgetPanel* panel : go->GetComponentsInChildren<engine::WidgetPanel>(true))
      values.push_back(panel->depth());
    for (const engine::MeshRenderer* renderer : go->GetComponentsInChildren<engine::MeshRenderer>(true))
      for (const auto& material : renderer->sharedMaterials()) values.push_back(material->renderQueue());
  }
  return values;
}

// The peer: what a layout of windows in a known order must do, with every component found beforehand.
class DirectLayout {
 public:
  struct Window {
    engine::Transform* transform;
    engine::WidgetPanel* root;
    std::vector<engine::WidgetPanel*> panels;
    std::vector<int> initDepths;
    std::vector<UIModelRenderQueue*> models;
    int zdepth, renderdepth, renderQ;
  };

  explicit DirectLayout(const UIManager& ui) {
    for (const UIManager::Window& w : ui.openUIList) {
      engine::GameObject* go = w->uiObject.Get();
      Window window{go->transform(), go->GetComponent<engine::WidgetPanel>(), {}, {}, {}, w->zdepth(), w->renderdepth(),
                    w->renderQ()};
      window.panels = go->GetComponentsInChildren<engine::WidgetPanel>(true);
      for (engine::WidgetPanel* panel : window.panels) window.initDepths.push_back(panel->initDepth());
      window.models = go->GetComponentsInChildren<UIModelRenderQueue>(true);
      m_order.push_back(std::move(window));
    }
  }
  // The bottom window goes on top, and all are laid out.
  void ReopenBottom() {
    std::rotate(m_order.begin(), m_order.begin() + 1, m_order.end());
    int depthMark = -1, renderSum = 0, zSum = 0;
    for (Window& w : m_order) {
      const engine::Vector3 at = w.transform->localPosition();
      w.transform->SetLocalPosition(engine::Vector3(at.x, at.y, static_cast<float>(-zSum)));
      const int queue = UIDefine::BASERENDERQUEUE + renderSum + w.renderQ;
      w.root->SetRenderQueue(engine::WidgetPanel::RenderQueue::StartAt);
      w.root->SetStartingRenderQueue(queue);
      int maxDepth = depthMark;
      for (std::size_t p = 0; p < w.panels.size(); ++p) {
        w.panels[p]->SetDepth(depthMark + 1 + w.initDepths[p]);
        maxDepth = std::max(maxDepth, w.panels[p]->depth());
      }
      for (UIModelRenderQueue* model : w.models) model->Set();
      if (!w.panels.empty()) depthMark = maxDepth;
      zSum += w.zdepth;
      renderSum += w.renderdepth;
    }
  }

 private:
  std::vector<Window> m_order;
};

// The windows opened on a Player, as a client holds them; everything is taken down again at the end.
class Stack {
 public:
  Stack() : m_player(engine::PlayerOptions{TheContent().dataFolder(), {{"platform", "LinuxPlayer"}}}) {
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
    for (int i = 0; i < kWindows; ++i) {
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
void ForgetProcessState() {
  SingleInstanceRegistry::DestroyAll();
  ResourceManager::loaderDict.clear();
  UIBase::specialUiDir.clear();
  engine::AssetBundle::UnloadAllAssetBundles(true);
}

void BM_OpenUI(benchmark::State& state) {
  {
    Stack stack;
    for (auto _ : state) stack.ReopenBottom();
  }
  ForgetProcessState();
}
BENCHMARK(BM_OpenUI)->Repetitions(7)->Unit(benchmark::kMicrosecond);

void BM_DirectLayout(benchmark::State& state) {
  {
    Stack stack;
    DirectLayout direct(stack.ui());
    for (auto _ : state) direct.ReopenBottom();
  }
  ForgetProcessState();
}
BENCHMARK(BM_DirectLayout)->Repetitions(7)->Unit(benchmark::kMicrosecond);

// From one state, the peer's step and ours must write the same values.
bool LayoutsAgree() {
  bool same = false;
  {
    Stack stack;
    stack.ReopenBottom();
    DirectLayout direct(stack.ui());
    direct.ReopenBottom();
    const Values peer = Snapshot(stack.ui());
    stack.ReopenBottom();
    const Values ours = Snapshot(stack.ui());
    same = ours == peer;
  }
  ForgetProcessState();
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterFrameworkComponents();
  if (!LayoutsAgree()) {
    std::fprintf(stderr, "openui_vs_direct: the direct layout writes other values than OpenUI\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "openui_vs_direct", "BM_OpenUI/repeats:7", "BM_DirectLayout/repeats:7");
}
