// A map from text to a value that walks its entries in the order their keys were first inserted: the
// content tools write their MD5 tables so (version diffs are listed in that order), and a form's fields
// go out in the order they were set. Setting a key again replaces its value in place. Not thread-safe.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  InsertionOrderedMap() = default;
  InsertionOrderedMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  void Set(std::string key, V value) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
      m_entries[found->second].second = std::move(value);
      return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(value));
  }
  // Null when the key is absent.
  const V* Find(const std::string& key) const {
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_entries[found->second].second;
  }
  bool Contains(const std::string& key) const { return m_index.contains(key); }
  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  void clear() {
    m_entries.clear();
    m_index.clear();
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries) keys.push_back(entry.first);
    return keys;
  }

  typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};
