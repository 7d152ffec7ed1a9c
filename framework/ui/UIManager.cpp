#include "framework/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/Value.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPopupList.h"
#include "engine/widgets/WidgetRoot.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"
#include "framework/ui/ClickLock.h"
#include "framework/ui/LanguageStrings.h"
#include "framework/ui/UIDefine.h"
#include "framework/ui/UIViewBase.h"

namespace {

bool Contains(const std::vector<UIManager::Window>& list, const UIManager::Window& w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

void Erase(std::vector<UIManager::Window>& list, const UIManager::Window& w) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

}  // namespace

// The root, the camera and every window's object belong to the Player's world, so the registry ends with
// it; a next Player opens its windows afresh.
UIManager::UIManager() { EndWithPlayer(); }
UIManager::~UIManager() = default;

void UIManager::Init() {
  _uiDictionary.clear();
  m_registryOrder.clear();
  openUIList.clear();
  bottomUIList.clear();
  topUIList.clear();
  bottomUINameDict = {{"UIHUDPanel", 0},
                      {"UIMain", 1},
                      {"UIQuickUseBoxItemPanel", 2},
                      {"UIQuickUseItemPanel", 3},
                      {"UIOpenBoxRewardPanel", 4}};
  topUINameDict = {{"UILoading", 0},       {"UIMoBaLoadPanel", 1}, {"UIMessage", 2},   {"UIPopupMessage", 3},
                   {"UIScrollMessage", 4}, {"UIItemGetAnim", 5},   {"UIGuidePanel", 6}};

  // The listeners' gate is the global click lock; their script hooks and the labels' language texts
  // come from the Lua host.
  engine::WidgetEventListener::SetClickGate(
      {[] { return ClickLock::Instance().IsClickLocked(); }, [] { ClickLock::Instance().SetBtnIsCanClick(); }});
  engine::WidgetLabel::SetLanguageLookup([](int key) { return LanguageStrings::GetLanguageString(key); });
  engine::WidgetEventListener::SetSingletonLookup([](std::string_view module) {
    if (!LuaManager::GetUniqueEnv()) return engine::lua::Table();
    // A game without the module simply has no such hook; the start-up goes on and says why.
    try {
      return LuaManager::Instance().GetLuaSingleton(module);
    } catch (const engine::lua::LuaError& e) {
      engine::Debug::LogWarning("UIManager: no script singleton \"" + std::string(module) + "\": " + e.what());
      return engine::lua::Table();
    }
  });

  // A drop-down item's listener carries its option as a Lua string.
  engine::WidgetPopupList::SetParameterMaker([](const std::string& option) {
    engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
    if (!env) return engine::lua::Value();
    lua_State* L = env->State();
    lua_pushlstring(L, option.data(), option.size());
    engine::lua::Value value = engine::lua::Value::At(L, -1);
    lua_pop(L, 1);
    return value;
  });

  engine::GameObject* rootObject = engine::GameObject::Find("UI Root");
  if (!rootObject) throw std::runtime_error("UIManager.Init: the scene has no object \"UI Root\"");
  engine::WidgetRoot* root = rootObject->GetComponent<engine::WidgetRoot>();
  if (!root) throw std::runtime_error("UIManager.Init: \"UI Root\" carries no WidgetRoot");
  engine::Transform* camera = rootObject->transform()->Find("Camera");
  if (!camera) throw std::runtime_error("UIManager.Init: \"UI Root\" has no child \"Camera\"");
  engine::Camera* uiCam = camera->gameObject()->GetComponent<engine::Camera>();
  if (!uiCam) throw std::runtime_error("UIManager.Init: \"UI Root/Camera\" carries no camera");
  engine::Object::DontDestroyOnLoad(rootObject);
  uiroot = root;
  uiParent = camera;
  uiCamera = uiCam;
}

UIManager::Window UIManager::OpenUI(std::string_view ui, engine::Transform* parent, bool bClose) {
  if (ui.empty()) {
    engine::Debug::LogError("UIManager.OpenUI: a window needs a name; nothing was opened");
    return nullptr;
  }
  Window w = GetUI(ui);
  if (!w) {
    w = std::make_shared<UIBase>(std::string(ui), parent ? parent : uiParent.Get(), bClose);
    _uiDictionary.emplace(std::string(ui), w);
    m_registryOrder.push_back(w);
  }
  w->Show();
  // The load or a script called from it may have deleted the window again.
  if (!w->IsLoaded() || !IsRegistered(w)) {
    if (!w->IsLoaded() && IsRegistered(w))
      engine::Debug::LogError("UIManager.OpenUI: the window " + w->name + " could not be loaded from " +
                              w->TemplatePath() + "; it was not opened");
    return nullptr;
  }
  AddOpenUI(w);
  if (!IsRegistered(w)) return nullptr;

  const std::string name(ui);
  // Only the outermost opening of a name takes it off again, so a script that re-opens the window
  // from inside the chain does not lift the guard of the chain around it.
  const bool guarded = m_opening.insert(name).second;
  struct Done {
    std::set<std::string, std::less<>>& opening;
    const std::string& name;
    bool guarded;
    ~Done() {
      if (guarded) opening.erase(name);
    }
  } done{m_opening, name, guarded};
  for (const std::string& child : w->ChildrenView()) {
    // A child that is already being opened further up this chain would open its parent again, forever.
    if (m_opening.count(child) != 0) continue;
    const Window found = GetUI(child);
    if (found && found->IsLoaded() && found->GetActiveState()) OpenUI(child, nullptr, true);
  }
  return w;
}

UIManager::Window UIManager::GetUI(std::string_view ui) const {
  const auto found = _uiDictionary.find(std::string(ui));
  return found != _uiDictionary.end() ? found->second : nullptr;
}

UIManager::Window UIManager::GetPreviousUI() const { return openUIList.empty() ? nullptr : openUIList.back(); }

void UIManager::CloseUI(std::string_view ui) {
  const Window w = GetUI(ui);
  if (!w) return;
  w->Close();
  RemoveOpenUI(w);
}

void UIManager::CloseTopUI() {
  if (openUIList.empty()) throw std::out_of_range("UIManager.CloseTopUI: the window stack is empty");
  const Window top = openUIList.back();
  CloseUI(top->name);
  Erase(openUIList, top);
}

void UIManager::CloseAllUI() {
  // On a copy: a window's OnClose may open, close or delete windows.
  for (const Window& w : RegisteredWindows())
    if (IsRegistered(w) && w->NeedClose()) CloseUI(w->name);
}

void UIManager::CloseAllUINoContainUI(std::string_view ui) {
  for (const Window& w : RegisteredWindows())
    if (IsRegistered(w) && w->name != ui && w->NeedClose()) CloseUI(w->name);
}

void UIManager::DestroyUI(std::string_view ui) {
  const Window w = GetUI(ui);
  if (!w) return;
  RemoveOpenUI(w);
  w->Destroy();
}

void UIManager::DelUI(std::string_view ui) {
  const Window w = GetUI(ui);
  if (!w) return;
  DestroyUI(ui);
  Forget(w);
}

void UIManager::DelAllUI() {
  openUIList.clear();
  bottomUIList.clear();
  topUIList.clear();
  for (const Window& w : RegisteredWindows())
    if (IsRegistered(w)) DestroyUI(w->name);
  _uiDictionary.clear();
  m_registryOrder.clear();
  ResourceManager::UnloadUnusedAssets();
}

void UIManager::DelAllUnusedUI() {
  std::vector<Window> noted;
  for (const Window& w : RegisteredWindows()) {
    if (!IsRegistered(w) || bottomUINameDict.count(w->name) != 0 || topUINameDict.count(w->name) != 0) continue;
    if (w->GetActiveState()) continue;
    DestroyUI(w->name);
    noted.push_back(w);
  }
  // A script told of the walk may have opened a noted window again: it is in use now and stays.
  for (const Window& w : noted)
    if (IsRegistered(w) && !w->IsLoaded()) Forget(w);
}

void UIManager::AddOpenUI(const Window& w) {
  if (!w) return;
  // A script may still hold a window after DelUI: listed again, it could never be removed by its name.
  if (!IsRegistered(w)) {
    engine::Debug::LogError("UIManager.AddOpenUI: the window " + w->name + " was deleted; it was not opened");
    return;
  }
  bool normal = false;
  if (bottomUINameDict.count(w->name) != 0) {
    AddToLayer(bottomUIList, bottomUINameDict, w);
  } else if (topUINameDict.count(w->name) != 0) {
    AddToLayer(topUIList, topUINameDict, w);
  } else {
    Erase(openUIList, w);
    normal = true;
  }
  if (!openUIList.empty()) {
    const Window last = openUIList.back();
    if (last != invisibleUI.lock()) {
      invisibleUI = last;
      Notify(last, "OnInVisible");
    }
  }
  // The script above may have deleted this window: then it has no place in any list.
  if (!IsRegistered(w)) return;
  // The script above may have pushed windows of its own; this one still goes on top, once.
  if (normal) {
    Erase(openUIList, w);
    openUIList.push_back(w);
  }
  if (w != visibleUI.lock()) {
    visibleUI = w;
    Notify(w, "OnVisible");
  }
  RefreshDepth();
}

void UIManager::RemoveOpenUI(const Window& w) {
  if (!w) return;
  if (Contains(openUIList, w)) {
    if (w != invisibleUI.lock()) {
      invisibleUI = w;
      Notify(w, "OnInVisible");
    }
    Erase(openUIList, w);
  }
  if (openUIList.empty()) return;
  const Window last = openUIList.back();
  if (last == visibleUI.lock()) return;
  visibleUI = last;
  Notify(last, "OnVisible");
}

void UIManager::RefreshDepth() {
  std::vector<Window> order;
  order.reserve(bottomUIList.size() + openUIList.size() + topUIList.size());
  order.insert(order.end(), bottomUIList.begin(), bottomUIList.end());
  order.insert(order.end(), openUIList.begin(), openUIList.end());
  order.insert(order.end(), topUIList.begin(), topUIList.end());
  int depthMark = -1;
  int renderSum = 0;
  int zSum = 0;
  for (const Window& w : order) {
    // A window destroyed by name stays in its layer list; it has nothing to place and takes no room.
    if (!w->IsLoaded()) continue;
    w->ChangeDepth(depthMark + 1, UIDefine::BASERENDERQUEUE + renderSum + w->renderQ(), -zSum);
    // A window without panels uses no depth, so the next one starts where this one did.
    if (w->LastLayout().hasPanels) depthMark = w->LastLayout().maxDepth;
    zSum += w->zdepth();
    renderSum += w->renderdepth();
  }
}

void UIManager::AddChangeScreenSizeEvent(const ScreenAction& action) { ChangeScreenDelegate.push_back(action); }

void UIManager::RemoveChangeScreenSizeEvent(const ScreenAction& action) {
  const auto found = std::find(ChangeScreenDelegate.begin(), ChangeScreenDelegate.end(), action);
  if (found != ChangeScreenDelegate.end()) ChangeScreenDelegate.erase(found);
}

int UIManager::RealWidth() const {
  const engine::WidgetRoot* root = uiroot.Get();
  const float adjustment = root ? root->pixelSizeAdjustment() : 1.0f;
  return static_cast<int>(std::lround(static_cast<double>(engine::Screen::width()) * adjustment));
}

engine::WidgetRoot* UIManager::UiRoot() const { return uiroot.Get(); }
engine::Camera* UIManager::UiCamera() const { return uiCamera.Get(); }

bool UIManager::IsRegistered(const Window& w) const {
  const auto found = _uiDictionary.find(w->name);
  return found != _uiDictionary.end() && found->second == w;
}

void UIManager::Forget(const Window& w) {
  Erase(bottomUIList, w);
  Erase(topUIList, w);
  Erase(openUIList, w);
  if (IsRegistered(w)) Unregister(w->name);
}

void UIManager::Unregister(std::string_view ui) {
  const auto found = _uiDictionary.find(std::string(ui));
  if (found == _uiDictionary.end()) return;
  const Window w = found->second;
  _uiDictionary.erase(found);
  Erase(m_registryOrder, w);
}

void UIManager::Notify(const Window& w, const char* function) {
  const engine::lua::Table module = w->LuaModule();
  if (module.IsNil()) return;
  const luaDelegate call = module.GetFunction<LuaDelegateSignature>(std::string(function));
  if (call) call(module, LuaBehaviourObject{});
}

void UIManager::AddToLayer(std::vector<Window>& list, const std::map<std::string, int>& order, const Window& w) {
  if (Contains(list, w)) return;
  list.push_back(w);
  std::stable_sort(list.begin(), list.end(),
                   [&order](const Window& a, const Window& b) { return order.at(a->name) < order.at(b->name); });
}
