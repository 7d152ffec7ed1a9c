#include "framework/presentation/EffectSlotIndex.h"

#include <utility>

std::size_t EffectSlotIndex::Home(const void* key) const {
  // Fibonacci hashing of the address; the table size is a power of two.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (m_cells.size() - 1);
}

std::size_t EffectSlotIndex::Find(const void* key) const {
  if (!key || m_cells.empty()) return kNone;
  for (std::size_t at = Home(key);; at = (at + 1) & (m_cells.size() - 1)) {
    if (m_cells[at].key == key) return m_cells[at].slot;
    if (!m_cells[at].key) return kNone;
  }
}

void EffectSlotIndex::Set(const void* key, std::size_t slot) {
  if (!key) return;
  // At most half full, so that every probe ends soon at an empty cell.
  if ((m_count + 1) * 2 > m_cells.size()) Grow();
  for (std::size_t at = Home(key);; at = (at + 1) & (m_cells.size() - 1)) {
    if (m_cells[at].key == key) {
      m_cells[at].slot = slot;
      return;
    }
    if (!m_cells[at].key) {
      m_cells[at] = Cell{key, slot};
      ++m_count;
      return;
    }
  }
}

void EffectSlotIndex::Erase(const void* key) {
  if (!key || m_cells.empty()) return;
  const std::size_t mask = m_cells.size() - 1;
  std::size_t hole = Home(key);
  while (m_cells[hole].key != key) {
    if (!m_cells[hole].key) return;
    hole = (hole + 1) & mask;
  }
  m_cells[hole] = Cell();
  --m_count;
  // Shift back every cell of the run after the hole that the hole would otherwise cut off from its home.
  for (std::size_t at = (hole + 1) & mask; m_cells[at].key; at = (at + 1) & mask) {
    const std::size_t home = Home(m_cells[at].key);
    const bool homeAfterHole = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (homeAfterHole) continue;
    m_cells[hole] = m_cells[at];
    m_cells[at] = Cell();
    hole = at;
  }
}

void EffectSlotIndex::Clear() {
  m_cells.clear();
  m_count = 0;
}

void EffectSlotIndex::Grow() {
  std::vector<Cell> old = std::move(m_cells);
  m_cells.assign(old.empty() ? 64 : old.size() * 2, Cell());
  m_count = 0;
  for (const Cell& cell : old)
    if (cell.key) Set(cell.key, cell.slot);
}
