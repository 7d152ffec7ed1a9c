// One window of the UI: its name, its loaded scene object and the depth, render queue and z position
// the UI manager gives it. Owned by the manager's registry; the scene object it loads carries the
// window's script-backed view (UIViewBase). Exported to the scripts. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/lua/Table.h"

class UIModelRenderQueue;
class UIPanelDepth;
class UIViewBase;

namespace engine {
class WidgetPanel;
}

class UIBase : public std::enable_shared_from_this<UIBase> {
 public:
  UIBase(std::string uiname, engine::Transform* parent, bool needClose);
  virtual ~UIBase();
  UIBase(const UIBase&) = delete;
  UIBase& operator=(const UIBase&) = delete;

  // Deactivates the object and calls the view's OnClose, only when the object is active in the
  // hierarchy.
  virtual void Close();
  // Loaded: SetActive. Not loaded: loads the template, which binds the view and calls OnLoad, OnShow.
  virtual void Show();
  // Destroys the window object; the window itself stays and the next Show loads a fresh object.
  virtual void Destroy();

  // Activates the object when it is not active itself, then calls the view's OnShow.
  void SetActive();
  // The load callback: keeps the instance, gives it a view when the template has none, then OnLoad and
  // SetActive.
  void LoadSuccess(engine::GameObject* go);

  // Whether the object is active in the hierarchy; a window never loaded logs "<name>,ui is null".
  bool GetActiveState() const;
  // Whether a live window object exists (a load failed or the object was destroyed when not).
  bool IsLoaded() const;
  // The greatest depth among the window's panels, inactive ones included; 0 without panels.
  int GetMaxDepth() const;
  int GetStartingRenderQueue() const { return startingRenderQueue; }
  int GetMaxRenderQueue() const;
  // Places the window: local z, the root panel's starting render queue, every panel's depth at
  // `depth` + its authored depth, and the render-queue keepers inside.
  void ChangeDepth(int depth, int renderQueue, int Z);
  // What the last ChangeDepth found, so that the manager's layout need not walk the window again.
  struct Layout {
    bool hasPanels = false;
    int maxDepth = 0;
  };
  const Layout& LastLayout() const { return m_layout; }

  // The template path: a special path for the lower-case name when the scripts gave one, else
  // uiDir + name.
  std::string TemplatePath() const;

  const std::string& GetName() const { return name; }
  bool NeedClose() const { return bNeedClose; }
  void SetNeedClose(bool value) { bNeedClose = value; }
  engine::GameObject* GetUIObject() const { return uiObject.Get(); }
  UIViewBase* GetViewBase() const;

  // The view's numbers. Without a view (never loaded, failed or destroyed) they answer the view's own
  // defaults, so that layering treats such a window like an empty default one.
  int zdepth() const;
  int renderdepth() const;
  int renderQ() const;
  bool manageDepth() const;
  std::vector<std::string> ChildrenView() const;
  engine::lua::Table LuaModule() const;

  static inline std::string uiDir = "ui/";
  // Lower-case window name → template path that replaces uiDir + name. Filled by the scripts.
  static inline std::map<std::string, std::string> specialUiDir;

  engine::Ref<engine::GameObject> uiObject;
  std::string name;
  engine::Ref<engine::Transform> uiParent;
  engine::Ref<UIViewBase> viewBase;
  bool bNeedClose = false;
  int startingRenderQueue;

 private:
  Layout m_layout;
  // What the layout sets in the window, found by one walk of its tree and kept while the tree is as it
  // was (the layout runs over every window after every opening, and big windows hold hundreds of
  // objects).
  struct LaidOut {
    const engine::GameObject* root = nullptr;
    std::uint64_t treeVersion = 0;
    std::vector<engine::WidgetPanel*> panels;
    std::vector<UIPanelDepth*> panelKeepers;
    std::vector<UIModelRenderQueue*> modelKeepers;
  };
  const LaidOut& FindLaidOut(engine::GameObject& go);
  LaidOut m_laidOut;
};
