// The cached loader of one object template path: the template is loaded once and instantiated for
// every request, under the requester's parent at a zero local pose. Requests made before the load
// completes are served at completion, in request order. Exported to the scripts. Main thread only;
// asynchronous loads complete from the bundle manager's routines, on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/resources/LoaderBase.h"

// One instantiation request. The parent and the instance are observed, never owned.
class LoadedInfo {
 public:
  using Action = std::function<void(engine::GameObject* go)>;
  using ProgressAction = std::function<void(float)>;

  engine::Transform* GetParent() const { return parentWRF.Get(); }
  engine::GameObject* GetGo() const { return goWRF.Get(); }
  // A failed instantiation must not forget an instance made before.
  void SetGo(engine::GameObject* go) {
    if (go) goWRF = go;
  }

  engine::Ref<engine::Transform> parentWRF;
  engine::Ref<engine::GameObject> goWRF;
  Action action;
  ProgressAction onProgressChange;
};

class GameObectLoader : public LoaderBase {
 public:
  using Action = LoadedInfo::Action;
  using ProgressAction = LoadedInfo::ProgressAction;

  void Load(std::string_view requestedPath, engine::Transform* parent, Action action, LoaderType type);
  void LoadAsync(std::string_view requestedPath, engine::Transform* parent, Action action, LoaderType type,
                 ProgressAction onProgressChange);
  // Load, then the instance of the first request (null when it could not be made).
  engine::GameObject* LoadSync(std::string_view requestedPath, engine::Transform* parent, Action action,
                               LoaderType type);

  // Adds a request: served now when the load has completed (its instance is returned), else at completion.
  engine::GameObject* addLoadSuccess(engine::Transform* parent, Action action, ProgressAction onProgressChange);
  // One instance of the template under `parent`, or null (logged) when none could be made; the action
  // runs only for an instance.
  engine::GameObject* LoadSuccessOne(engine::Transform* parent, const Action& action);
  void OnProgressChange(float progress);

  // Serves every request made so far.
  void LoadSuccess() override;
  // Forgets requests whose instance is gone; with none left, gives the load back. A load still in
  // flight is never given back: its bundle is about to be used, and its requesters wait for it.
  bool UnLoad() override;

  bool IsLoading() const { return m_loading; }

  // Shared, so that serving a copy of the list (a request's action may add requests) still records
  // each instance in the loader's own entry.
  std::vector<std::shared_ptr<LoadedInfo>> loadedInfos;

 private:
  bool m_loading = false;
};
