// The hand-over point from worker threads to the main thread: producers queue actions, the frame loop
// runs them.
// Threads:
//   - both Add forms: any thread (socket worker, zip extractor, thread-pool tasks, the main thread);
//   - Update, SetLoginServer, ExeLoginServer, SetGameServer, ExeGameServer: main thread only.
// The queue's lock is a leaf in the lock order: it is held only to test, insert and move entries out,
// never while an action runs, so an action may queue further actions and a thread holding a socket lock
// may queue without risk.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/core/SingleInstance.h"

// Names "the same action" for the one-argument form. C++ callables cannot be compared, so the poster
// hands in the identity itself: usually the address of the object whose function it posts, plus a slot
// number when one object posts several distinct actions. The poster owns the object, so the address
// stays unique for as long as the action can be pending.
class ActionKey {
 public:
  constexpr explicit ActionKey(const void* owner, std::size_t slot = 0) : m_owner(owner), m_slot(slot) {}

  constexpr const void* Owner() const { return m_owner; }
  constexpr std::size_t Slot() const { return m_slot; }
  friend constexpr bool operator==(const ActionKey&, const ActionKey&) = default;

  struct Hash {
    std::size_t operator()(const ActionKey& key) const noexcept;
  };

 private:
  const void* m_owner;
  std::size_t m_slot;
};

class ActionList : public SingleInstance<ActionList> {
 public:
  using Action = std::function<void()>;

  ActionList() = default;
  ActionList(const ActionList&) = delete;
  ActionList& operator=(const ActionList&) = delete;

  // Queues a plain action; an empty one is ignored.
  void Add(Action action);

  // Queues `action(argument)` under `key` unless the action is empty or `key` is already pending; a
  // pending key keeps its first argument until it has run, later ones are dropped silently. The
  // argument is deduced from `argument` alone, so a lambda may be passed for `action`.
  template <class Arg>
  void Add(ActionKey key, std::function<void(std::type_identity_t<Arg>)> action, Arg argument) {
    if (!action) return;
    // The call is bound before the lock is taken, so producers never wait on each other's allocations.
    // A bound call runs at most once, hence the argument is moved into it.
    AddPair(key,
            [action = std::move(action), argument = std::move(argument)]() mutable { action(std::move(argument)); });
  }

  // Runs everything queued: the plain actions (including those they queue) first, then the pairs that
  // were pending when the plain actions were done. An error raised by an action ends the drain and
  // reaches the caller; the erroring action is consumed, the ones not yet run stay queued, in order,
  // for the next drain.
  void Update();

  void SetLoginServer(Action action);
  // Runs the stored login-server action, which stays stored.
  void ExeLoginServer();
  void SetGameServer(Action action);
  // Runs the stored game-server action once: it is taken out before it runs.
  void ExeGameServer();

 private:
  struct PendingPair {
    ActionKey key;
    Action call;
  };

  void AddPair(ActionKey key, Action call);
  void RunPlainActions();
  void RunPairs();
  // Puts the entries a failed drain did not reach back in front of whatever was queued meanwhile.
  void RequeuePlain(std::vector<Action>&& unrun);
  void RequeuePairs(std::vector<PendingPair>&& unrun);

  std::mutex m_lock;
  std::vector<Action> m_action;
  // The pending pairs in the order their keys were first queued, and the set of those keys.
  std::vector<PendingPair> m_actionArgs;
  std::unordered_set<ActionKey, ActionKey::Hash> m_pendingKeys;
  Action m_loginServer;
  Action m_gameServer;
};
