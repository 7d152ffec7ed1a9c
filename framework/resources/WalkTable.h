// Values by key in the order their keys were added: the tables of the path-table stack's managers,
// whose frame and physics passes call back into code that adds and removes entries of the very table
// being walked. A walk visits the entries present when it began, in order, and skips those removed
// meanwhile; a value removed during a walk is kept alive until the walk ends, so the entry being
// visited may remove itself. Removals leave holes that are closed once no walk runs. Not thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace GameCommon::ResLoader::detail {

// V is a shared pointer (or another handle that tests false when empty).
template <class V>
class WalkTable {
 public:
  // Null when absent.
  const V* Find(const std::string& key) const {
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_slots[found->second].value;
  }
  bool Contains(const std::string& key) const { return m_index.contains(key); }
  std::size_t size() const { return m_index.size(); }
  bool empty() const { return m_index.empty(); }

  // The key must be absent.
  void Add(std::string key, V value) {
    m_index.emplace(key, m_slots.size());
    m_slots.push_back(Slot{std::move(key), std::move(value)});
  }

  // The removed value; empty when the key was absent.
  V Remove(const std::string& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return V{};
    V removed = TakeSlot(found->second);
    m_index.erase(found);
    Settle();
    return removed;
  }

  void Clear() {
    // An empty map's clear still sweeps all its buckets, and a table that once held many has many.
    if (m_slots.empty()) return;
    if (m_walking == 0) {
      m_slots.clear();
      m_index.clear();
      m_holes = 0;
      return;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].value) TakeSlot(i);
    m_index.clear();
  }

  // Every entry, in order, then none: for moving a whole table into another.
  std::vector<std::pair<std::string, V>> TakeAll() {
    std::vector<std::pair<std::string, V>> taken;
    if (m_slots.empty()) return taken;
    taken.reserve(size());
    for (Slot& slot : m_slots)
      if (slot.value) taken.emplace_back(slot.key, slot.value);
    Clear();
    return taken;
  }

  // visit(const std::string& key, const V& value) for every entry, in order; it must change nothing.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Slot& slot : m_slots)
      if (slot.value) visit(slot.key, slot.value);
  }

  // visit(element&) for every entry present when the walk began, in order, as long as it is still
  // present when its turn comes; it may add and remove entries, itself included. Answering true
  // removes the visited entry, when it is still there.
  template <class Visit>
  void Walk(Visit&& visit) {
    struct Scope {
      WalkTable& table;
      explicit Scope(WalkTable& t) : table(t) { ++table.m_walking; }
      ~Scope() {
        if (--table.m_walking > 0) return;
        // Released after the table is settled, so that what their end does sees a table at rest.
        std::vector<V> dropped = std::move(table.m_dropped);
        table.m_dropped.clear();
        table.Settle();
      }
    } scope(*this);
    const std::size_t count = m_slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      auto* element = m_slots[i].value.get();
      if (!element) continue;
      // The slot may move while the visit adds entries; the element stays, since a removal during a
      // walk keeps it in m_dropped.
      if (!visit(*element)) continue;
      if (m_slots[i].value.get() != element) continue;
      m_index.erase(m_slots[i].key);
      TakeSlot(i);
    }
  }

 private:
  struct Slot {
    std::string key;
    V value;
  };

  V TakeSlot(std::size_t i) {
    V value = std::move(m_slots[i].value);
    m_slots[i].value = V{};
    ++m_holes;
    if (m_walking > 0) m_dropped.push_back(value);
    return value;
  }

  // Closes the holes once they are half the slots, outside walks: removals cost amortised O(1).
  void Settle() {
    if (m_walking > 0 || m_holes == 0) return;
    if (m_holes == m_slots.size()) {
      m_slots.clear();
      m_holes = 0;
      return;
    }
    if (m_holes * 2 < m_slots.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
      if (!m_slots[i].value) continue;
      if (kept != i) {
        m_slots[kept] = std::move(m_slots[i]);
        m_index[m_slots[kept].key] = kept;
      }
      ++kept;
    }
    m_slots.resize(kept);
    m_holes = 0;
  }

  std::vector<Slot> m_slots;
  std::unordered_map<std::string, std::size_t> m_index;
  std::size_t m_holes = 0;
  int m_walking = 0;
  std::vector<V> m_dropped;
};

}  // namespace GameCommon::ResLoader::detail
