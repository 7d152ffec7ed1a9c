// The loader workers of the path-table stack and their manager: one worker per URL or built-in path,
// holding the loader and the requests waiting for it. The manager, a persistent component singleton,
// steps its workers in each frame's update: a loader runs until it finishes, its requests are answered
// in the next frame's update, and a worker marked no longer used goes once its loader has finished. A
// worker with nothing to do (finished, no request waiting, not marked) is not stepped until a request
// or a mark comes, so that many finished loads cost the frame nothing. Main thread only.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/BehaviourSingleInstance.h"
#include "framework/resources/LoaderRequirement.h"
#include "framework/resources/WalkTable.h"

namespace GameCommon::ResLoader {

class IWorkBase {
 public:
  virtual ~IWorkBase() = default;
  virtual void Release() = 0;
  virtual void Work() = 0;
  virtual int GetCount() const = 0;
  virtual bool IsNeedDelete() const = 0;
  virtual void NoUse() = 0;

  virtual const std::string& GetUrl() const = 0;
  // Work would do nothing: the load finished, no request waits and the loader is not marked.
  virtual bool IsIdle() const = 0;
};

namespace detail {
// Answers the taken requests one by one; an error raised by one is logged with the URL and the rest
// are still answered.
void AnswerAll(std::vector<std::unique_ptr<IRequirement>>& requests, bool success, const std::string& url);
}  // namespace detail

// T: the loader class (ResourceLoader, WWWLoader).
template <class T>
class LoaderWorker final : public IWorkBase {
 public:
  // The load starts here.
  explicit LoaderWorker(std::string url) : m_loader(std::make_shared<T>()) {
    m_loader->SetUrlOrPath(std::move(url));
    m_loader->Init();
  }

  void AddCreater(LoaderSuccess success, LoaderError error, std::any userObject) {
    m_RequiremengtList.push_back(
        std::make_unique<LoaderRequirement<T>>(std::move(success), std::move(error), std::move(userObject)));
  }

  const std::shared_ptr<T>& GetData() const { return m_loader; }
  int GetCount() const override { return m_loader->GetCount(); }
  void NoUse() override { m_loader->NoUse(); }
  void Release() override { m_loader->Release(); }
  bool IsNeedDelete() const override { return m_isNeedDelete; }
  bool IsDone() const { return m_isDone; }
  const std::string& GetUrl() const override { return m_loader->GetUrlOrPath(); }
  bool IsIdle() const override { return m_loader->IsFinish() && m_RequiremengtList.empty() && !m_loader->IsNoUse(); }

  void Work() override {
    if (!m_loader->IsFinish()) {
      m_loader->Update();
      return;
    }
    // The requests that waited for the load are answered even when the worker is about to go: a
    // worker marked no longer used while its load ran would otherwise leave them unanswered for good.
    if (!m_RequiremengtList.empty()) {
      const bool error = m_loader->IsError();
      if (error || m_loader->IsDone()) {
        // Taken out first: an answer may add a request for this URL, which waits for the next Work.
        std::vector<std::unique_ptr<IRequirement>> answering = std::move(m_RequiremengtList);
        m_RequiremengtList.clear();
        m_isDone = true;
        detail::AnswerAll(answering, !error, m_loader->GetUrlOrPath());
      }
    }
    if (m_loader->IsNoUse()) m_isNeedDelete = true;
  }

 private:
  std::vector<std::unique_ptr<IRequirement>> m_RequiremengtList;
  std::shared_ptr<T> m_loader;
  bool m_isDone = false;
  bool m_isNeedDelete = false;
};

class LoaderManager : public BehaviourSingleInstanceDontDestroy<LoaderManager> {
  ENGINE_COMPONENT_NAMED(LoaderManager, "GameCommon.ResLoader.LoaderManager")

 public:
  // Joins the worker of the URL, active or made since the last update, or makes one (its load starts
  // now) that becomes active in the next update. Joining a worker marked no longer used takes the mark
  // back. std::invalid_argument when the URL's worker loads with another loader class.
  template <class T>
  std::shared_ptr<T> AddLoader(const std::string& url, LoaderSuccess success, LoaderError error, std::any userObject);

  // The manager when one lives; unlike Instance, never makes one (for releases during teardown).
  static LoaderManager* Current() { return s_current.Get(); }

  // An active worker of the URL is released and removed at once.
  void RemoveLoader(const std::string& url);
  // Marks every active worker whose loader count is exactly 0; each goes once its loader finished.
  void RemoveNoUseLoader();
  // Marks every active worker.
  void Clear();

  std::size_t ActiveCount() const { return m_table.size(); }
  std::size_t WaitingCount() const { return m_willAdd.size(); }
  // Active workers the next update steps.
  std::size_t BusyCount() const { return m_busy.size(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<LoaderManager> s_current;

  using Workers = detail::WalkTable<std::shared_ptr<IWorkBase>>;

  template <class T>
  static LoaderWorker<T>* WorkerOf(const std::string& url, const std::shared_ptr<IWorkBase>& worker);
  // The URL's active worker is stepped from the next update on.
  void Wake(const std::string& url);

  Workers m_table;
  Workers m_willAdd;
  // The active workers with something to do, in the order they got it.
  Workers m_busy;
};

template <class T>
LoaderWorker<T>* LoaderManager::WorkerOf(const std::string& url, const std::shared_ptr<IWorkBase>& worker) {
  auto* typed = dynamic_cast<LoaderWorker<T>*>(worker.get());
  if (!typed)
    throw std::invalid_argument("LoaderManager.AddLoader: \"" + url + "\" is loaded by another kind of loader");
  return typed;
}

template <class T>
std::shared_ptr<T> LoaderManager::AddLoader(const std::string& url, LoaderSuccess success, LoaderError error,
                                            std::any userObject) {
  LoaderWorker<T>* worker = nullptr;
  if (const auto* active = m_table.Find(url)) {
    worker = WorkerOf<T>(url, *active);
    Wake(url);
  } else if (const auto* waiting = m_willAdd.Find(url)) {
    worker = WorkerOf<T>(url, *waiting);
  } else {
    auto made = std::make_shared<LoaderWorker<T>>(url);
    worker = made.get();
    made->GetData()->SetNoUseHook([url] {
      if (LoaderManager* loaders = LoaderManager::Current()) loaders->Wake(url);
    });
    m_willAdd.Add(url, std::move(made));
  }
  worker->GetData()->InUse();
  worker->AddCreater(std::move(success), std::move(error), std::move(userObject));
  return worker->GetData();
}

}  // namespace GameCommon::ResLoader
