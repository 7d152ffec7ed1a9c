// An operation that finishes later on the main thread: bundle opens, asset loads, web requests, scene
// loads, thread-pool tasks. Routines wait on one with `co_await`; other code adds a completion handler.
// Main thread only, except where a subclass says otherwise.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return m_done; }
  float Progress() const { return m_done ? 1.0f : m_progress; }

  // Runs `handler` once the operation is done; at once when it already is.
  void OnCompleted(std::function<void()> handler) {
    if (m_done) {
      handler();
      return;
    }
    m_handlers.push_back(std::move(handler));
  }

 protected:
  void SetProgress(float progress) { m_progress = progress; }

  // Marks the operation done and runs its handlers in the order they were added. Later calls do nothing.
  void Complete() {
    if (m_done) return;
    m_done = true;
    auto keepAlive = weak_from_this().lock();
    auto handlers = std::move(m_handlers);
    m_handlers.clear();
    for (auto& handler : handlers) handler();
  }

 private:
  bool m_done = false;
  float m_progress = 0.0f;
  std::vector<std::function<void()>> m_handlers;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
