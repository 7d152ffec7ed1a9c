// The requests of the path-table stack: what a loader worker answers (a creater's own success and
// error) and what a data creater answers (the callers' callbacks, handed the creater). A request is
// answered once, with one of its two callbacks. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <utility>

namespace GameCommon::ResLoader {

using LoaderSuccess = std::function<void(std::any userInfo)>;
using LoaderError = std::function<void(std::any userInfo)>;

class IRequirement {
 public:
  virtual ~IRequirement() = default;
  virtual void DoSuccess() = 0;
  virtual void DoError() = 0;
};

// T: the loader class of the worker the request waits on.
template <class T>
class LoaderRequirement final : public IRequirement {
 public:
  LoaderRequirement(LoaderSuccess success, LoaderError error, std::any userInfo)
      : m_successFun(std::move(success)), m_errorFun(std::move(error)), m_userInfo(std::move(userInfo)) {}

  void DoSuccess() override {
    if (m_successFun) m_successFun(m_userInfo);
  }
  void DoError() override {
    if (m_errorFun) m_errorFun(m_userInfo);
  }

 private:
  LoaderSuccess m_successFun;
  LoaderError m_errorFun;
  std::any m_userInfo;
};

// T: the creater that answers; U: its loader class.
template <class T, class U>
class CreaterRequirement final : public IRequirement {
 public:
  using Action = std::function<void(std::shared_ptr<T> creater, std::any userObject)>;

  // The creater holds its requests, so a request only observes it.
  CreaterRequirement(Action success, Action error, std::weak_ptr<T> creater, std::any userObject)
      : m_success(std::move(success)), m_error(std::move(error)), m_t(std::move(creater)), m_o(std::move(userObject)) {}

  void DoSuccess() override {
    if (m_success) m_success(m_t.lock(), m_o);
  }
  void DoError() override {
    if (m_error) m_error(m_t.lock(), m_o);
  }

 private:
  Action m_success;
  Action m_error;
  std::weak_ptr<T> m_t;
  std::any m_o;
};

}  // namespace GameCommon::ResLoader
