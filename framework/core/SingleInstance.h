// The lazily made process-wide instance of a plain class: `class ActionList : public
// SingleInstance<ActionList>`, reached as `ActionList::Instance()`.
// Threads: Instance() may be called from any thread. The first call constructs T under T's own lock
// (with a second test inside it); every later call is one atomic load. Destroy() takes no lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace GameCommon::SingleInstance {

template <class T>
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;

  // Created on first use. An exception from T's constructor reaches the caller with the lock released;
  // nothing is stored, so the next call tries again. Never calls Init: the owner does that.
  static T& Instance() {
    if (T* instance = s_instance.load(std::memory_order_acquire)) return *instance;
    std::lock_guard lock(s_syncObject);
    if (T* instance = s_instance.load(std::memory_order_relaxed)) return *instance;
    auto made = std::make_unique<T>();
    T* instance = made.get();
    Owned().push_back(std::move(made));
    s_instance.store(instance, std::memory_order_release);
    return *instance;
  }

  // Whether an instance exists now, without making one.
  static bool HasInstance() { return s_instance.load(std::memory_order_acquire) != nullptr; }

  virtual void Init() {}

  // Forgets the stored instance; the next Instance() makes a new one. The forgotten object is not told
  // and stays in memory for the life of the process, because callers (this very call, often) may still
  // hold it.
  virtual void Destroy() {
    T* self = static_cast<T*>(this);
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  }

 protected:
  SingleInstance() = default;

 private:
  // Never freed: a singleton's destructor at process exit would run after the engine statics it
  // touches (bundle registries, logs) are gone, in an order nobody controls.
  static std::vector<std::unique_ptr<T>>& Owned() {
    static auto* owned = new std::vector<std::unique_ptr<T>>();
    return *owned;
  }

  static inline std::atomic<T*> s_instance{nullptr};
  static inline std::mutex s_syncObject;
};

}  // namespace GameCommon::SingleInstance

using GameCommon::SingleInstance::SingleInstance;
