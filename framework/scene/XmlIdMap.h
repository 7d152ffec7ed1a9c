// A map from record id to record that remembers the order in which ids were first added: the file
// order of a map's NPCs and portals. Records are shared, so that the scripts' writes land in the one
// record the config holds. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

template <class Record>
class XmlIdMap {
 public:
  using Pointer = std::shared_ptr<Record>;

  // False, and nothing changes, when the id is there already: the first record of an id wins.
  bool Add(int id, Pointer record) {
    if (!m_index.emplace(id, m_order.size()).second) return false;
    m_order.push_back(Entry{id, std::move(record)});
    return true;
  }
  bool Contains(int id) const { return m_index.count(id) != 0; }
  // Null when absent.
  Pointer Find(int id) const {
    const auto found = m_index.find(id);
    return found == m_index.end() ? nullptr : m_order[found->second].record;
  }
  std::size_t size() const { return m_order.size(); }
  bool empty() const { return m_order.empty(); }
  void clear() {
    m_index.clear();
    m_order.clear();
  }
  void reserve(std::size_t count) {
    m_index.reserve(count);
    m_order.reserve(count);
  }

  // The records in the order their ids were added.
  std::vector<Pointer> Values() const {
    std::vector<Pointer> values;
    values.reserve(m_order.size());
    for (const Entry& entry : m_order) values.push_back(entry.record);
    return values;
  }
  // By id, for the scripts (a Lua table has no order anyway).
  std::map<int, Pointer> ToMap() const {
    std::map<int, Pointer> map;
    for (const Entry& entry : m_order) map.emplace(entry.id, entry.record);
    return map;
  }
  // Replaces the contents; ids are added in increasing order.
  void Assign(const std::map<int, Pointer>& map) {
    clear();
    for (const auto& [id, record] : map) Add(id, record);
  }

  template <class F>
  void ForEach(F&& visit) const {
    for (const Entry& entry : m_order) visit(entry.id, entry.record);
  }

 private:
  struct Entry {
    int id;
    Pointer record;
  };
  std::vector<Entry> m_order;
  std::unordered_map<int, std::size_t> m_index;
};
