// Ours: UIManager::OpenUI of the bottom window of 64 stacked windows of 200 objects, 5 panels and 2
// models each (under a root panel, with a script view): the window is lifted to the top, the script
// views hear OnInVisible and OnVisible, and every window is laid out anew (depths, render queues, z,
// the models' materials). Peer: a loop over the same windows in the same new order that sets the same
// depth, starting render queue and z on each, from lists of the windows' panels and model keepers
// gathered beforehand, and has the same keepers set their models' queues. Fair: the same objects and
// the same values written, one thread; ours also finds the components, keeps the lists and calls the
// scripts. Before timing, the peer's values are checked to equal ours for the same step. Goal: at most
// 2x the peer's time.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/entry/Framework.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "support/Ratio.h"
#include "support/WindowContent.h"

namespace {

using bench::ForgetProcessState;
using bench::Stack;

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

void BM_OpenUI(benchmark::State& state) {
  {
    Stack stack(kWindows);
    for (auto _ : state) stack.ReopenBottom();
  }
  ForgetProcessState();
}
BENCHMARK(BM_OpenUI)->Repetitions(7)->Unit(benchmark::kMicrosecond);

void BM_DirectLayout(benchmark::State& state) {
  {
    Stack stack(kWindows);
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
    Stack stack(kWindows);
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
