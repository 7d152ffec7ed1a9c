// The callback lists of the widgets (a listener's onClick, an anchor's onAnchor, ...). Callers add a
// callback and get a token back; a callback may also carry a key that finds it again, which is how a
// script function added twice is found for its removal (its registry reference compares by raw
// equality) and how an owner adds one callback at most (an instance id).
// Invoking runs a snapshot, so callbacks may add or remove callbacks; one removed meanwhile is not run.
// The snapshot's removal check reads the list itself, so a callback that may destroy the list's owner
// (a script destroying its widget at once) is raised either on a copy of the delegate, or through
// InvokeWhile, which asks whether the owner still lives before each callback.
// Unlike engine::Event, an exception from a callback stops the dispatch and reaches the caller: a click
// whose handler failed must not go on to play its sound and lock the other buttons. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/lua/Function.h"

namespace engine {

template <class... Args>
class WidgetDelegate {
 public:
  using Callback = std::function<void(Args...)>;
  using Script = lua::Function<void(Args...)>;

  int Add(Callback callback) { return Push(std::move(callback), 0, {}); }
  // At most one callback per key: false (and nothing added) when the key is there already. Key 0 is
  // "no key".
  bool AddKeyed(int key, Callback callback) {
    if (key != 0 && ContainsKey(key)) return false;
    Push(std::move(callback), key, {});
    return true;
  }
  // A script's function, found again by `script` for removal; the same function may be added twice,
  // as the scripts' delegates allow.
  int AddScript(const Script& script, Callback callback) { return Push(std::move(callback), 0, script); }
  // The script function itself as the callback.
  int AddScript(const Script& script) {
    return Push([script](Args... args) { script(args...); }, 0, script);
  }

  bool Remove(int token) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      if (it->token == token) {
        m_entries.erase(it);
        return true;
      }
    return false;
  }
  // Removes the last one added with that key / that script function.
  bool RemoveKey(int key) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
      if (key != 0 && it->key == key) {
        m_entries.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  bool RemoveScript(const Script& script) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
      if (!it->script.IsNil() && it->script == script) {
        m_entries.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  bool ContainsKey(int key) const {
    for (const Entry& entry : m_entries)
      if (key != 0 && entry.key == key) return true;
    return false;
  }
  bool ContainsScript(const Script& script) const {
    for (const Entry& entry : m_entries)
      if (!entry.script.IsNil() && entry.script == script) return true;
    return false;
  }
  // The script function of the first callback, when it has one (what a script reading the field gets).
  Script FirstScript() const { return m_entries.empty() ? Script() : m_entries.front().script; }

  void Clear() { m_entries.clear(); }
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }
  explicit operator bool() const { return !m_entries.empty(); }

  void Invoke(Args... args) const {
    if (m_entries.empty()) return;
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& entry : snapshot) {
      if (!Holds(entry.token)) continue;
      (*entry.callback)(args...);
    }
  }
  // Invoke for a list whose owner a callback may destroy: `ownerLives` is asked before each callback,
  // and once it answers false the dispatch ends, since the list and its callbacks went with the owner.
  template <class Lives>
  void InvokeWhile(const Lives& ownerLives, Args... args) const {
    if (m_entries.empty()) return;
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& entry : snapshot) {
      if (!ownerLives()) return;
      if (!Holds(entry.token)) continue;
      (*entry.callback)(args...);
    }
  }

 private:
  struct Entry {
    int token;
    int key;
    Script script;
    std::shared_ptr<Callback> callback;
  };

  int Push(Callback callback, int key, Script script) {
    m_entries.push_back(Entry{++m_lastToken, key, std::move(script), std::make_shared<Callback>(std::move(callback))});
    return m_lastToken;
  }
  bool Holds(int token) const {
    for (const Entry& entry : m_entries)
      if (entry.token == token) return true;
    return false;
  }

  std::vector<Entry> m_entries;
  int m_lastToken = 0;
};

}  // namespace engine
