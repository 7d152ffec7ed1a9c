// The data creaters of the path-table stack and their manager. A creater collects the requests for one
// path, starts the path's loader through the loader manager, and answers its requests in the physics
// step once the loader's worker has told it the outcome; the outcome stays, so later requests are
// answered with it. The manager, a persistent component singleton, steps its creaters in each fixed
// step and drops creaters on demand; a creater with no request waiting is not stepped until one comes.
// Main thread only.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/BehaviourSingleInstance.h"
#include "framework/resources/LoaderManager.h"
#include "framework/resources/LoaderRequirement.h"
#include "framework/resources/WalkTable.h"

namespace GameCommon::ResLoader {

class IDataCreaterBase {
 public:
  virtual ~IDataCreaterBase() = default;
  virtual bool IsDone() const = 0;
  virtual void Do() = 0;
  virtual void Release() = 0;
  virtual int GetLoaderCount() const = 0;
  // Requests not answered yet: those added since the last step and those waiting for the loader.
  virtual int GetRequirementCount() const = 0;

  virtual const std::string& GetPath() const = 0;
  // The manager's last step when it drops the creater: the requests still waiting will get no answer,
  // and a request that holds its creater no longer keeps it in a cycle.
  virtual void DropRequirements() = 0;
};

// T: the loader class.
template <class T>
class DataCreaterBase : public IDataCreaterBase, public std::enable_shared_from_this<DataCreaterBase<T>> {
 public:
  template <class TCreater>
  using Action = typename CreaterRequirement<TCreater, T>::Action;

  bool IsDone() const override { return m_isDone; }
  bool IsSuccess() const { return m_isSuccess; }
  void Do() override;
  // Drops the loader's worker. Subclasses may keep it (ResourceCreater).
  void Release() override;
  int GetLoaderCount() const override { return m_loader ? m_loader->GetCount() : 0; }
  int GetRequirementCount() const override { return static_cast<int>(m_list.size() + m_willAdd.size()); }
  const std::string& GetPath() const override { return m_path; }
  void DropRequirements() override {
    m_list.clear();
    m_willAdd.clear();
  }

  virtual void Init(std::string path) { m_path = std::move(path); }
  // Joins (or starts) the path's loader; null without a loader manager.
  void CreaterLoader();
  // The worker's answers: the outcome, kept for every later request.
  virtual void Success(std::any userObject);
  virtual void Error(std::any userObject);
  // TCreater is the most derived creater class, which the callbacks are handed.
  template <class TCreater>
  void AddRequirement(Action<TCreater> success, Action<TCreater> error, std::any userObject);

  const std::shared_ptr<T>& GetLoader() const { return m_loader; }

 protected:
  DataCreaterBase() = default;

  std::shared_ptr<T> m_loader;
  bool m_isDone = false;
  bool m_isSuccess = false;
  std::vector<std::unique_ptr<IRequirement>> m_list;
  std::vector<std::unique_ptr<IRequirement>> m_willAdd;
  std::string m_path;
};

class DataCreaterManager : public BehaviourSingleInstanceDontDestroy<DataCreaterManager> {
  ENGINE_COMPONENT_NAMED(DataCreaterManager, "GameCommon.ResLoader.DataCreaterManager")

 public:
  // The path's creater, made (and its loader started) on the path's first request; the request joins
  // it. A path has one creater class: std::invalid_argument when it is asked for with another.
  template <class T, class U>
  std::shared_ptr<T> CreateDataCreater(const std::string& path, typename DataCreaterBase<U>::template Action<T> success,
                                       typename DataCreaterBase<U>::template Action<T> error, std::any userObject);

  void DelDataCreater(const std::string& path);
  // Drops every creater whose loader counts no instance (0 or less) and that has no request waiting;
  // then the engine unloads the built-in assets nobody holds any more.
  void DelNoUseCreater();
  void Clear();

  std::shared_ptr<IDataCreaterBase> GetCreater(const std::string& path) const;
  std::size_t CreaterCount() const { return m_table.size(); }
  // Creaters the next physics step steps.
  std::size_t PendingCount() const { return m_pending.size(); }
  // The path's creater, when it is `creater`, is stepped from the next physics step on, until it has
  // no request left.
  void MarkPending(const std::string& path, const std::shared_ptr<IDataCreaterBase>& creater);

  // The manager when one lives; unlike Instance, never makes one.
  static DataCreaterManager* Current() { return s_current.Get(); }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<DataCreaterManager> s_current;

  void Drop(const std::string& path);

  detail::WalkTable<std::shared_ptr<IDataCreaterBase>> m_table;
  // The creaters with requests, in the order they got them.
  detail::WalkTable<std::shared_ptr<IDataCreaterBase>> m_pending;
};

template <class T>
void DataCreaterBase<T>::Do() {
  for (auto& request : m_willAdd) m_list.push_back(std::move(request));
  m_willAdd.clear();
  if (!m_isDone || m_list.empty()) return;
  // Emptied before any answer: an answer that adds a request, or raises, cannot have a request
  // answered twice.
  const auto keepAlive = this->shared_from_this();
  std::vector<std::unique_ptr<IRequirement>> answering = std::move(m_list);
  m_list.clear();
  detail::AnswerAll(answering, m_isSuccess, m_path);
}

template <class T>
void DataCreaterBase<T>::Release() {
  if (LoaderManager* loaders = LoaderManager::Current()) loaders->RemoveLoader(m_path);
}

template <class T>
void DataCreaterBase<T>::CreaterLoader() {
  LoaderManager* loaders = LoaderManager::Instance();
  if (!loaders) return;
  // The worker holds the creater only weakly: a creater dropped before its load ends just goes.
  const std::weak_ptr<DataCreaterBase<T>> self = this->weak_from_this();
  m_loader = loaders->AddLoader<T>(
      m_path,
      [self](std::any userObject) {
        if (auto creater = self.lock()) creater->Success(std::move(userObject));
      },
      [self](std::any userObject) {
        if (auto creater = self.lock()) creater->Error(std::move(userObject));
      },
      std::any{});
}

template <class T>
void DataCreaterBase<T>::Success(std::any) {
  m_isDone = true;
  m_isSuccess = true;
}

template <class T>
void DataCreaterBase<T>::Error(std::any) {
  m_isDone = true;
  m_isSuccess = false;
}

template <class T>
template <class TCreater>
void DataCreaterBase<T>::AddRequirement(Action<TCreater> success, Action<TCreater> error, std::any userObject) {
  const std::shared_ptr<DataCreaterBase> shared = this->shared_from_this();
  std::weak_ptr<TCreater> self = std::static_pointer_cast<TCreater>(shared);
  m_willAdd.push_back(std::make_unique<CreaterRequirement<TCreater, T>>(std::move(success), std::move(error),
                                                                        std::move(self), std::move(userObject)));
  if (DataCreaterManager* creaters = DataCreaterManager::Current()) creaters->MarkPending(m_path, shared);
}

template <class T, class U>
std::shared_ptr<T> DataCreaterManager::CreateDataCreater(const std::string& path,
                                                         typename DataCreaterBase<U>::template Action<T> success,
                                                         typename DataCreaterBase<U>::template Action<T> error,
                                                         std::any userObject) {
  std::shared_ptr<T> creater;
  if (const auto* found = m_table.Find(path)) {
    creater = std::dynamic_pointer_cast<T>(*found);
    if (!creater)
      throw std::invalid_argument("DataCreaterManager.CreateDataCreater: \"" + path +
                                  "\" is served by another kind of creater");
  } else {
    creater = std::make_shared<T>();
    creater->Init(path);
    creater->CreaterLoader();
    m_table.Add(path, creater);
  }
  creater->template AddRequirement<T>(std::move(success), std::move(error), std::move(userObject));
  return creater;
}

}  // namespace GameCommon::ResLoader
