/*
 * Collects instantiation requests for one template and serves them from the loaded asset. Load and
 * LoadAsync queue a request before they start loading, so that it is in the list when completion
 * serves it; addLoadSuccess serves a request at once if the asset is already there. LoadSuccessOne
 * makes each instance, and UnLoad uses the recorded instances to decide whether the load is still
 * needed.
 */
#include "framework/resources/GameObectLoader.h"

#include <exception>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/resources/LoadManager.h"

namespace {

// The search resumes where the last piece was cut, so "Hero(Clone)(Clone)" becomes "Hero". The
// part must not be empty: an empty one is found again at the same place and the loop would not
// end.
void RemoveAll(std::string& text, std::string_view part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

void GameObectLoader::Load(std::string_view requestedPath, engine::Transform* parent, Action action, LoaderType type) {
  BeginLoad(requestedPath, type);
  addLoadSuccess(parent, std::move(action), {});
  std::shared_ptr<engine::Object> loaded = LoadManager::Instance().Load(path, loaderType);
  m_holdsLoad = true;
  PackLoadSuccess(std::move(loaded));
}

engine::GameObject* GameObectLoader::LoadSync(std::string_view requestedPath, engine::Transform* parent, Action action,
                                              LoaderType type) {
  Load(requestedPath, parent, std::move(action), type);
  // The front entry is the oldest one, so it is the request queued just now only if the list was
  // empty before.
  return loadedInfos.empty() ? nullptr : loadedInfos.front()->GetGo();
}

void GameObectLoader::LoadAsync(std::string_view requestedPath, engine::Transform* parent, Action action,
                                LoaderType type, ProgressAction onProgressChange) {
  BeginLoad(requestedPath, type);
  addLoadSuccess(parent, std::move(action), std::move(onProgressChange));
  // The bundle manager counts the bundle when the open starts, so the hold exists from here on. The
  // callbacks keep the loader alive: a loader dropped from the cache while loading still completes.
  m_loading = true;
  m_holdsLoad = true;
  auto self = std::static_pointer_cast<GameObectLoader>(shared_from_this());
  // For LoaderType::Resources the success callback runs inside this call. m_loading therefore has
  // to be set beforehand: set afterwards it would stay true, and UnLoad would keep refusing.
  LoadManager::Instance().LoadAsync(
      path,
      [self](std::shared_ptr<engine::Object> loaded) {
        self->m_loading = false;
        self->PackLoadSuccess(std::move(loaded));
      },
      loaderType, [self](float progress) { self->OnProgressChange(progress); },
      [self] {
        // A load that yields nothing completes without a template, so a sweep can drop the loader.
        self->m_loading = false;
        self->PackLoadSuccess(nullptr);
      });
}

engine::GameObject* GameObectLoader::addLoadSuccess(engine::Transform* parent, Action action,
                                                    ProgressAction onProgressChange) {
  auto info = std::make_shared<LoadedInfo>();
  info->parentWRF = parent;
  info->action = std::move(action);
  info->onProgressChange = std::move(onProgressChange);
  loadedInfos.push_back(info);
  // Null here means the request is waiting; null from the lines below means that no instance could
  // be made.
  if (!loadSuccess) return nullptr;
  // The parameter was moved into the entry above, so the action must be read from there.
  engine::GameObject* go = LoadSuccessOne(parent, info->action);
  info->SetGo(go);
  return go;
}

// A missing asset returns null without a log. An asset that is not a template leaves go null and
// is reported by the check after the cast. Pose and name are set before the action runs, so the
// action sees the finished instance and may change both.
engine::GameObject* GameObectLoader::LoadSuccessOne(engine::Transform* parent, const Action& action) {
  if (!asset) return nullptr;
  engine::GameObject* go = nullptr;
  if (const auto original = std::dynamic_pointer_cast<engine::Template>(asset)) {
    try {
      // A template whose bundle was closed is dead: its assets went with the bundle.
      if (!original->IsAlive()) throw std::runtime_error("the template was unloaded with its bundle");
      go = engine::Instantiate(*original, parent);
    } catch (const std::exception& e) {
      engine::Debug::LogError(asset->name() + ":Instantiate Failed" + e.what());
      go = nullptr;
    }
  }
  if (!go) {
    engine::Debug::LogError("Instantiate Failed,go is null");
    return nullptr;
  }
  go->transform()->SetLocalPosition(engine::Vector3::zero);
  go->transform()->SetLocalRotation(engine::Quaternion::identity);
  std::string name = go->name();
  RemoveAll(name, "(Clone)");
  go->SetName(std::move(name));
  if (action) {
    try {
      // A throwing action is logged and goes no further, so the requests behind it are still
      // served and the instance is still returned and recorded.
      action(go);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("GameObectLoader ") + path + ": the instance's action failed: " + e.what());
    } catch (...) {
      engine::Debug::LogError(std::string("GameObectLoader ") + path + ": the instance's action failed");
    }
  }
  return go;
}

void GameObectLoader::OnProgressChange(float progress) {
  // A callback may add a request and make loadedInfos reallocate; iterating over a copy stays
  // valid.
  const std::vector<std::shared_ptr<LoadedInfo>> infos = loadedInfos;
  for (const auto& info : infos)
    if (info->onProgressChange) info->onProgressChange(progress);
}

void GameObectLoader::LoadSuccess() {
  const std::vector<std::shared_ptr<LoadedInfo>> infos = loadedInfos;
  // Entries that already have an instance are not skipped, so a second call would instantiate them
  // again and record the newer instance.
  for (const auto& info : infos) info->SetGo(LoadSuccessOne(info->GetParent(), info->action));
}

bool GameObectLoader::UnLoad() {
  // This test has to come before the erase: requests waiting for a load have no instance yet and
  // would be dropped as if theirs were gone.
  if (m_loading) return false;
  std::erase_if(loadedInfos, [](const std::shared_ptr<LoadedInfo>& info) { return info->GetGo() == nullptr; });
  if (!loadedInfos.empty()) return false;
  ReleaseLoad(nullptr);
  return true;
}
