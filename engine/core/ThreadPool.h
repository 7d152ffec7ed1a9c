// The shared worker pool for hashing, extraction and other work that must not hold up a frame.
// Threads: Post() and Run() may be called from any thread; the work runs on a pool thread; a
// TaskOperation completes on the main thread, in the MainThreadQueue drain after its work finished.
// Shutdown() is called from any thread but a pool thread (it would wait for itself).
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

class ThreadPool;

// What a TaskOperation holds whatever its result type: the captured failure.
class TaskOperationBase : public AsyncOperation {
 public:
  bool Failed() const { return IsDone() && m_error != nullptr; }
  // The failure's message ("" while running or after success).
  const std::string& Error() const {
    static const std::string none;
    return IsDone() ? m_errorMessage : none;
  }
  std::exception_ptr Exception() const { return IsDone() ? m_error : nullptr; }
  // Throws the captured exception again; does nothing when the work succeeded.
  void Rethrow() const {
    if (Failed()) std::rethrow_exception(m_error);
  }

 protected:
  // Called on the pool thread. The main thread reads the fields only once the operation is done, and it
  // gets there through the MainThreadQueue lock, which orders these writes before that read.
  void CaptureCurrentException() {
    m_error = std::current_exception();
    try {
      std::rethrow_exception(m_error);
    } catch (const std::exception& e) {
      m_errorMessage = e.what();
    } catch (...) {
      m_errorMessage = "unknown exception";
    }
  }

  void RequireDone() const {
    if (!IsDone()) throw std::logic_error("TaskOperation: the result was asked for before the task completed");
    Rethrow();
  }

 private:
  std::exception_ptr m_error;
  std::string m_errorMessage;
};

template <class T>
class TaskOperation : public TaskOperationBase {
 public:
  // The work's value. Throws the work's exception when it failed, std::logic_error before completion.
  T& Result() {
    RequireDone();
    return *m_result;
  }
  const T& Result() const {
    RequireDone();
    return *m_result;
  }

 private:
  friend class ThreadPool;

  void Execute(const std::function<T()>& work) {
    try {
      m_result.emplace(work());
    } catch (...) {
      CaptureCurrentException();
    }
  }

  std::optional<T> m_result;
};

template <>
class TaskOperation<void> : public TaskOperationBase {
 public:
  void Result() const { RequireDone(); }

 private:
  friend class ThreadPool;

  void Execute(const std::function<void()>& work) {
    try {
      work();
    } catch (...) {
      CaptureCurrentException();
    }
  }
};

class ThreadPool {
 public:
  // Queues `work` on the shared pool, making the pool first if there is none. An exception escaping
  // `work` is logged, never passed on.
  static void Post(std::function<void()> work);

  // Waits for every queued and running piece of work, and for what that work posts in turn, then joins
  // the workers. The next Post makes a new pool.
  static void Shutdown();

  // Runs `work` on the pool; the returned operation completes on the main thread with its value or
  // its exception.
  template <class T>
  static std::shared_ptr<TaskOperation<T>> Run(std::function<T()> work) {
    auto operation = std::make_shared<TaskOperation<T>>();
    Post([operation, work = std::move(work)] {
      operation->Execute(work);
      MainThreadQueue::Post([operation] { operation->Complete(); });
    });
    return operation;
  }

  // The same for any callable, with the result type taken from it.
  template <class F>
  requires std::invocable<F&>
  static auto Run(F work) -> std::shared_ptr<TaskOperation<std::invoke_result_t<F&>>> {
    return Run(std::function<std::invoke_result_t<F&>()>(std::move(work)));
  }

  // The number of workers a new pool gets: the hardware's concurrency clamped to 2..8.
  static unsigned WorkerCount();
};

}  // namespace engine
