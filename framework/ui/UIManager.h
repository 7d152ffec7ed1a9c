// The one place where windows are opened, closed and destroyed by name. It keeps every window it ever
// made in a registry and lists the shown ones in three layers (bottom, the normal stack, top); after
// every opening it lays all listed windows out again, so that a higher window draws over a lower one
// in the toolkit's depth order and in the render queues of the models and effects inside windows.
// Exported to the scripts. Main thread only: scripts, load callbacks and view callbacks all run there,
// and the visibility calls into the scripts are made synchronously.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/lua/Function.h"
#include "framework/core/SingleInstance.h"
#include "framework/ui/UIBase.h"

namespace engine {
class Camera;
class WidgetRoot;
}  // namespace engine

class UIManager : public SingleInstance<UIManager> {
 public:
  using Window = std::shared_ptr<UIBase>;
  // A script function: handlers are removed by the function they were added with.
  using ScreenAction = engine::lua::Function<void()>;

  UIManager();
  ~UIManager() override;
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // Fills the layer tables and finds the UI scene contract: the object "UI Root" with the toolkit's
  // root (kept across scene loads) and its child "Camera" with the UI camera, which parents the
  // windows. Throws std::runtime_error naming what is missing.
  void Init() override;

  // Opens or re-shows the window and puts it into its layer. Null, with an error line, for an empty
  // name or a window whose object could not be loaded; such a window stays registered, so that a later
  // opening tries again. Null too when a script called during the opening deleted the window.
  Window OpenUI(std::string_view ui, engine::Transform* parent = nullptr, bool bClose = false);
  Window GetUI(std::string_view ui) const;
  // The top of the normal stack, null when it is empty.
  Window GetPreviousUI() const;
  void CloseUI(std::string_view ui);
  // Throws std::out_of_range, changing nothing, when the normal stack is empty.
  void CloseTopUI();
  void CloseAllUI();
  void CloseAllUINoContainUI(std::string_view ui);
  // Off the normal stack, then the window object goes; the registry entry stays.
  void DestroyUI(std::string_view ui);
  // DestroyUI, then the window leaves the registry and every layer list.
  void DelUI(std::string_view ui);
  void DelAllUI();
  // Deletes the inactive windows outside the fixed layers. One that a script opened again while they
  // were being destroyed is in use and stays.
  void DelAllUnusedUI();
  // A window no longer registered (deleted, though a script still holds it) is refused with an error.
  void AddOpenUI(const Window& w);
  void RemoveOpenUI(const Window& w);
  void RefreshDepth();
  void AddChangeScreenSizeEvent(const ScreenAction& action);
  void RemoveChangeScreenSizeEvent(const ScreenAction& action);

  // Screen width × the root's pixel-size adjustment, rounded.
  int RealWidth() const;
  engine::WidgetRoot* UiRoot() const;
  engine::Camera* UiCamera() const;
  engine::Transform* UIParent() const { return uiParent.Get(); }

  // The registry's windows in the order they were first opened.
  std::vector<Window> RegisteredWindows() const { return m_registryOrder; }
  const std::vector<Window>& OpenUIList() const { return openUIList; }
  const std::vector<Window>& BottomUIList() const { return bottomUIList; }
  const std::vector<Window>& TopUIList() const { return topUIList; }
  Window VisibleUI() const { return visibleUI.lock(); }
  Window InvisibleUI() const { return invisibleUI.lock(); }

  std::map<std::string, Window> _uiDictionary;
  std::vector<Window> openUIList;
  std::vector<Window> bottomUIList;
  std::vector<Window> topUIList;
  std::map<std::string, int> bottomUINameDict;
  std::map<std::string, int> topUINameDict;
  engine::Ref<engine::Transform> uiParent;
  engine::Ref<engine::WidgetRoot> uiroot;
  engine::Ref<engine::Camera> uiCamera;
  // Weak: a deleted window must not be kept alive, nor be taken for a new window of the same name.
  std::weak_ptr<UIBase> visibleUI;
  std::weak_ptr<UIBase> invisibleUI;
  std::vector<ScreenAction> ChangeScreenDelegate;

 private:
  // Whether `w` is still the registered window of its name (a script callback may have deleted it).
  bool IsRegistered(const Window& w) const;
  void Unregister(std::string_view ui);
  // Takes the window out of every layer list and, while it is registered, out of the registry.
  void Forget(const Window& w);
  // Calls "OnVisible" / "OnInVisible" of the window's module with (table, nil), looked up now.
  static void Notify(const Window& w, const char* function);
  // Adds `w` to a layer list once, keeping the list in the order of `order`.
  static void AddToLayer(std::vector<Window>& list, const std::map<std::string, int>& order, const Window& w);

  std::vector<Window> m_registryOrder;
  // Names whose OpenUI is running: a window's children re-open each other only once per chain.
  std::set<std::string, std::less<>> m_opening;
};
