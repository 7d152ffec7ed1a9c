#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Pool {
  std::mutex mutex;
  std::unique_ptr<boost::asio::thread_pool> pool;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// The pool a pool thread belongs to. Work posted from a pool thread stays in that pool, so a Shutdown
// that is joining it also waits for the work it spawns, and Shutdown can refuse to join its own thread.
thread_local boost::asio::thread_pool* t_ownPool = nullptr;

}  // namespace

unsigned ThreadPool::WorkerCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 8u); }

void ThreadPool::Post(std::function<void()> work) {
  if (!work) return;
  auto guarded = [work = std::move(work)](boost::asio::thread_pool* own) {
    t_ownPool = own;
    try {
      work();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in thread-pool work: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in thread-pool work: unknown exception");
    }
  };
  // A pool thread's own pool lives at least until this work returns, even while it is being joined.
  if (t_ownPool) {
    boost::asio::post(*t_ownPool, [guarded = std::move(guarded), own = t_ownPool] { guarded(own); });
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (!pool.pool) pool.pool = std::make_unique<boost::asio::thread_pool>(WorkerCount());
  boost::asio::post(*pool.pool, [guarded = std::move(guarded), own = pool.pool.get()] { guarded(own); });
}

void ThreadPool::Shutdown() {
  if (t_ownPool) {
    Debug::LogError("ThreadPool: Shutdown called from a pool thread, which would wait for itself; ignored");
    return;
  }
  std::unique_ptr<boost::asio::thread_pool> retired;
  {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    retired = std::move(pool.pool);
  }
  // Joined outside the lock so that other threads' Posts meanwhile start the next pool instead of
  // waiting; the retiring pool's own follow-up work still runs before join returns.
  if (retired) retired->join();
}

}  // namespace engine
