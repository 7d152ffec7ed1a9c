// Threads: Add and AddPair run on any thread; everything else here runs on the main thread (see the
// header).
#include "framework/core/ActionList.h"

#include <iterator>

std::size_t ActionKey::Hash::operator()(const ActionKey& key) const noexcept {
  const std::size_t owner = std::hash<const void*>{}(key.Owner());
  return owner ^ (key.Slot() + 0x9e3779b97f4a7c15ull + (owner << 6) + (owner >> 2));
}

void ActionList::Add(Action action) {
  if (!action) return;
  std::lock_guard lock(m_lock);
  m_action.push_back(std::move(action));
}

void ActionList::AddPair(ActionKey key, Action call) {
  // A dropped call dies with this parameter, after the lock is released: its bound argument may own
  // something whose destructor takes another lock.
  std::lock_guard lock(m_lock);
  if (!m_pendingKeys.insert(key).second) return;
  m_actionArgs.push_back(PendingPair{key, std::move(call)});
}

void ActionList::Update() {
  RunPlainActions();
  RunPairs();
}

void ActionList::RunPlainActions() {
  std::vector<Action> batch;
  for (;;) {
    {
      std::lock_guard lock(m_lock);
      if (m_action.empty()) return;
      // Swapping hands the batch's spare capacity back to the producers.
      batch.swap(m_action);
    }
    std::size_t next = 0;
    try {
      while (next < batch.size()) {
        Action action = std::move(batch[next++]);
        if (action) action();
      }
    } catch (...) {
      batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(next));
      RequeuePlain(std::move(batch));
      throw;
    }
    batch.clear();
  }
}

void ActionList::RunPairs() {
  std::vector<PendingPair> batch;
  {
    std::lock_guard lock(m_lock);
    if (m_actionArgs.empty()) return;
    batch.swap(m_actionArgs);
    m_pendingKeys.clear();
  }
  std::size_t next = 0;
  try {
    while (next < batch.size()) {
      Action call = std::move(batch[next++].call);
      call();
    }
  } catch (...) {
    batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(next));
    RequeuePairs(std::move(batch));
    throw;
  }
}

void ActionList::RequeuePlain(std::vector<Action>&& unrun) {
  if (unrun.empty()) return;
  std::lock_guard lock(m_lock);
  unrun.insert(unrun.end(), std::make_move_iterator(m_action.begin()), std::make_move_iterator(m_action.end()));
  m_action.swap(unrun);
}

void ActionList::RequeuePairs(std::vector<PendingPair>&& unrun) {
  if (unrun.empty()) return;
  // The unrun pairs were posted before anything queued during the drain, so for a key queued in both
  // places theirs is the first value and survives; the later duplicate is dropped once the lock is
  // released.
  std::vector<PendingPair> dropped;
  std::lock_guard lock(m_lock);
  std::unordered_set<ActionKey, ActionKey::Hash> keys;
  for (const PendingPair& pair : unrun) keys.insert(pair.key);
  for (PendingPair& pair : m_actionArgs) {
    if (keys.insert(pair.key).second)
      unrun.push_back(std::move(pair));
    else
      dropped.push_back(std::move(pair));
  }
  m_actionArgs.swap(unrun);
  m_pendingKeys.swap(keys);
}

void ActionList::SetLoginServer(Action action) { m_loginServer = std::move(action); }

void ActionList::ExeLoginServer() {
  // Run a copy: the action may store a new login-server action, which would destroy the running one.
  if (Action run = m_loginServer) run();
}

void ActionList::SetGameServer(Action action) { m_gameServer = std::move(action); }

void ActionList::ExeGameServer() {
  if (Action run = std::exchange(m_gameServer, nullptr)) run();
}
