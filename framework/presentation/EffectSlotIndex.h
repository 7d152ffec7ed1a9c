// Where each registered effect unit sits in the registry's list, found by the unit's address alone: an
// open-addressed table (linear probing, deletion by shifting back), so that finding, adding and
// dropping a unit touch only this compact table, never the unit itself, however many effects run.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EffectSlotIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The slot of `key`, or kNone.
  std::size_t Find(const void* key) const;
  // Adds `key` or changes its slot.
  void Set(const void* key, std::size_t slot);
  void Erase(const void* key);
  void Clear();
  std::size_t size() const { return m_count; }

 private:
  struct Cell {
    const void* key = nullptr;
    std::size_t slot = 0;
  };

  std::size_t Home(const void* key) const;
  void Grow();

  std::vector<Cell> m_cells;
  std::size_t m_count = 0;
};
