// Threads: AddWork runs on the caller's thread; the queued callbacks on pool threads.
#include "framework/core/ThreadWorkPool.h"

#include <utility>

#include "engine/core/ThreadPool.h"
#include "framework/core/DebugHelper.h"

namespace {

void RefuseEmpty() {
  GameCommon::DebugTools::DebugHelper::LogError(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                                "ThreadWorkPool.AddWork: the callback is empty; nothing was queued");
}

}  // namespace

void ThreadWorkPool::AddWork(std::function<void(std::any)> callback, std::any o) {
  // Tested before queuing, because an empty std::function throws only when called, which would be
  // on a pool thread.
  if (!callback) return RefuseEmpty();
  // The lambda owns both values, so nothing refers to the caller's stack; `mutable` lets its
  // single run move `o` into the callback.
  engine::ThreadPool::Post([callback = std::move(callback), o = std::move(o)]() mutable { callback(std::move(o)); });
}

void ThreadWorkPool::AddWork(std::function<void()> callback) {
  if (!callback) return RefuseEmpty();
  engine::ThreadPool::Post(std::move(callback));
}
