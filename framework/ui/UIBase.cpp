#include "framework/ui/UIBase.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/resources/ResourceManager.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIModelRenderQueue.h"
#include "framework/ui/UIPanelDepth.h"
#include "framework/ui/UIViewBase.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

UIBase::UIBase(std::string uiname, engine::Transform* parent, bool needClose)
    : name(std::move(uiname)),
      uiParent(parent),
      bNeedClose(needClose),
      startingRenderQueue(UIDefine::BASERENDERQUEUE) {}

UIBase::~UIBase() = default;

std::string UIBase::TemplatePath() const {
  const auto special = specialUiDir.find(Lower(name));
  return special != specialUiDir.end() ? special->second : uiDir + name;
}

void UIBase::Show() {
  if (IsLoaded()) {
    SetActive();
    return;
  }
  const std::string path = TemplatePath();
  // Held weakly: a load still in flight for the path completes later, maybe after the window was
  // deleted, and then its instance has no window to go to.
  std::weak_ptr<UIBase> weak = weak_from_this();
  UIBase* unowned = weak.expired() ? this : nullptr;
  // Whether an instance came: a script called from OnLoad or OnShow may have destroyed it again, and
  // a template that loaded is no failure to forget.
  const auto served = std::make_shared<bool>(false);
  ResourceManager::CreateGameObject(
      path, uiParent.Get(),
      [weak, unowned, served](engine::GameObject* go) {
        *served = true;
        if (unowned) return unowned->LoadSuccess(go);
        if (const std::shared_ptr<UIBase> self = weak.lock())
          self->LoadSuccess(go);
        else
          engine::Object::Destroy(go);
      },
      LoaderType::None);
  if (*served || IsLoaded()) return;
  // The loader keeps a failed path cached as failed; dropping it lets a later opening try again (the
  // bundle may have arrived by then).
  try {
    ResourceManager::UnLoadAsset(path);
  } catch (const std::out_of_range&) {
  }
}

void UIBase::SetActive() {
  engine::GameObject* go = uiObject.Get();
  if (!go) return;
  if (!go->activeSelf()) go->SetActive(true);
  if (UIViewBase* view = viewBase.Get()) view->OnShow();
}

void UIBase::LoadSuccess(engine::GameObject* go) {
  uiObject = go;
  UIViewBase* view = go->GetComponent<UIViewBase>();
  if (!view) view = go->AddComponent<UIViewBase>();
  viewBase = view;
  if (view) view->OnLoad();
  SetActive();
}

void UIBase::Close() {
  engine::GameObject* go = uiObject.Get();
  if (!go || !go->activeInHierarchy()) return;
  go->SetActive(false);
  if (UIViewBase* view = viewBase.Get()) view->OnClose();
}

void UIBase::Destroy() {
  engine::GameObject* go = uiObject.Get();
  // The engine destroys at the end of the frame; forgetting the object now makes a Show within the same
  // frame load a fresh one instead of reviving the dying one.
  uiObject.Reset();
  viewBase.Reset();
  if (go) engine::Object::Destroy(go);
}

bool UIBase::IsLoaded() const {
  const engine::GameObject* go = uiObject.Get();
  return go && !go->IsBeingDestroyed();
}

bool UIBase::GetActiveState() const {
  const engine::GameObject* go = uiObject.Get();
  if (!go) {
    engine::Debug::LogError(name + ",ui is null");
    return false;
  }
  return go->activeInHierarchy();
}

int UIBase::GetMaxDepth() const {
  const engine::GameObject* go = uiObject.Get();
  if (!go) return 0;
  const std::vector<engine::WidgetPanel*> panels = go->GetComponentsInChildren<engine::WidgetPanel>(true);
  if (panels.empty()) return 0;
  int most = panels.front()->depth();
  for (const engine::WidgetPanel* panel : panels) most = std::max(most, panel->depth());
  return most;
}

int UIBase::GetMaxRenderQueue() const { return startingRenderQueue + UIDefine::MAXRENDERQUEUE - 1; }

void UIBase::ChangeDepth(int depth, int renderQueue, int Z) {
  m_layout = Layout{};
  engine::GameObject* go = uiObject.Get();
  if (go) {
    engine::Transform* t = go->transform();
    const engine::Vector3 at = t->localPosition();
    t->SetLocalPosition(engine::Vector3(at.x, at.y, static_cast<float>(Z)));
    if (engine::WidgetPanel* root = go->GetComponent<engine::WidgetPanel>()) {
      root->SetRenderQueue(engine::WidgetPanel::RenderQueue::StartAt);
      root->SetStartingRenderQueue(renderQueue);
    }
    // By index: were a keeper to lay this window out again from inside, the lists would be found anew.
    const LaidOut& laidOut = FindLaidOut(*go);
    for (std::size_t i = 0; i < laidOut.panels.size(); ++i) {
      engine::WidgetPanel* panel = laidOut.panels[i];
      panel->SetDepth(depth + panel->initDepth());
      m_layout.maxDepth = m_layout.hasPanels ? std::max(m_layout.maxDepth, panel->depth()) : panel->depth();
      m_layout.hasPanels = true;
    }
    for (std::size_t i = 0; i < laidOut.panelKeepers.size(); ++i) laidOut.panelKeepers[i]->SetDepth(renderQueue);
    for (std::size_t i = 0; i < laidOut.modelKeepers.size(); ++i) laidOut.modelKeepers[i]->Set();
  }
  startingRenderQueue = renderQueue;
}

const UIBase::LaidOut& UIBase::FindLaidOut(engine::GameObject& go) {
  if (m_laidOut.root == &go && m_laidOut.treeVersion == go.treeVersion()) return m_laidOut;
  m_laidOut = LaidOut{&go, go.treeVersion(), {}, {}, {}};
  // One walk of the window for all three kinds.
  for (engine::Behaviour* behaviour : go.GetComponentsInChildren<engine::Behaviour>(true)) {
    if (auto* panel = engine::ComponentAs<engine::WidgetPanel>(behaviour))
      m_laidOut.panels.push_back(panel);
    else if (auto* keeper = engine::ComponentAs<UIPanelDepth>(behaviour))
      m_laidOut.panelKeepers.push_back(keeper);
    else if (auto* model = engine::ComponentAs<UIModelRenderQueue>(behaviour))
      m_laidOut.modelKeepers.push_back(model);
  }
  return m_laidOut;
}

UIViewBase* UIBase::GetViewBase() const { return viewBase.Get(); }

int UIBase::zdepth() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->zdepth : 300;
}

int UIBase::renderdepth() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->renderdepth : 100;
}

int UIBase::renderQ() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->renderQ : 0;
}

bool UIBase::manageDepth() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->manageDepth : true;
}

std::vector<std::string> UIBase::ChildrenView() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->childrenView : std::vector<std::string>();
}

engine::lua::Table UIBase::LuaModule() const {
  const UIViewBase* view = viewBase.Get();
  return view ? view->table : engine::lua::Table();
}
