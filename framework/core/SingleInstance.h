// The lazily made process-wide instance of a plain class: `class ActionList : public
// SingleInstance<ActionList>`, reached as `ActionList::Instance()`.
// Threads: Instance() may be called from any thread. The first call constructs T under T's own lock
// (with a second test inside it); every later call is one atomic load. Destroy() takes no lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace GameCommon::SingleInstance {

// Every instance that Instance() has made, in the order it was made, so that tests and benchmarks can
// start each case from a process in which no singleton exists, without naming every class. The client
// never calls DestroyAll: its code holds singletons everywhere, and only each owner knows when its own
// may go.
// Threads: Add may be called from any thread (Instance() calls it under T's lock; the list's own lock
// is a leaf). DestroyAll is for a moment when no other thread reaches a singleton.
class SingleInstanceRegistry {
 public:
  // Answers whether it destroyed the instance (false once it was forgotten or replaced).
  using DestroyIfCurrent = bool (*)(void* instance);

  // Lists an instance just made, with what destroys it while it is still its class's instance.
  static void Add(void* instance, DestroyIfCurrent destroy);

  // Destroys every listed instance that is still current, newest first, each through its own Destroy:
  // one made later was usually made by, or for, code that uses those made before it. An instance that
  // one of these Destroy calls makes (by reaching a singleton destroyed already) is destroyed in a
  // further round, up to kMaxRounds; whatever is still listed then waits for the next call. Answers how
  // many were destroyed.
  static std::size_t DestroyAll();

  static constexpr int kMaxRounds = 8;
};

namespace detail {
// Player::AddShutdownHook, kept out of this header so that every singleton does not include the Player.
void AddPlayerShutdownHook(const void* key, void (*hook)());
}  // namespace detail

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
    SingleInstanceRegistry::Add(instance, &DestroyListed);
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

  // For a T that holds engine objects, or refs to them, which die with the Player: whatever instance
  // exists when a Player ends is destroyed with it, so the next Player starts with a new one. Called
  // from T's constructor, on the main thread like every Player hook; adding the hook again does nothing.
  static void EndWithPlayer() {
    detail::AddPlayerShutdownHook(&s_instance, [] {
      if (T* instance = s_instance.load(std::memory_order_acquire)) DestroyListed(instance);
    });
  }

 private:
  static bool DestroyListed(void* listed) {
    T* instance = static_cast<T*>(listed);
    if (s_instance.load(std::memory_order_acquire) != instance) return false;
    static_cast<SingleInstance*>(instance)->Destroy();
    return true;
  }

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
using GameCommon::SingleInstance::SingleInstanceRegistry;
