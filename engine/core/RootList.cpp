/*
 * Owns root objects in a vector where each object's m_rootSlot mirrors its position. Add and Take
 * maintain that link in constant time, apart from an occasional Compact, while Move and Compact
 * rewrite it when they shift objects. Contains relies on it, and Take, IndexOf and Move check
 * Contains first.
 */
#include "engine/core/RootList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::detail {
namespace {

// Below this many holes a list is left as it is: compacting a handful of slots saves nothing.
constexpr size_t kCompactAfterHoles = 32;

}  // namespace

RootList::RootList() = default;

RootList::~RootList() = default;

void RootList::Add(std::unique_ptr<GameObject> root) {
  root->m_rootSlot = m_slots.size();
  m_slots.push_back(std::move(root));
}

bool RootList::Contains(const GameObject& root) const {
  // The slot number alone proves nothing, since a taken root keeps its old one; the pointer must
  // match too.
  return root.m_rootSlot < m_slots.size() && m_slots[root.m_rootSlot].get() == &root;
}

std::unique_ptr<GameObject> RootList::Take(const GameObject& root) {
  if (!Contains(root)) return nullptr;
  std::unique_ptr<GameObject> taken = std::move(m_slots[root.m_rootSlot]);
  // The newest root leaves no hole.
  if (root.m_rootSlot + 1 == m_slots.size()) {
    m_slots.pop_back();
    return taken;
  }
  ++m_holes;
  // With 40 slots, 32 holes are enough to compact; with 100 slots it takes 50.
  if (m_holes >= kCompactAfterHoles && m_holes * 2 >= m_slots.size()) Compact();
  return taken;
}

std::vector<GameObject*> RootList::Objects() const {
  std::vector<GameObject*> roots;
  roots.reserve(size());
  for (const auto& slot : m_slots)
    if (slot) roots.push_back(slot.get());
  return roots;
}

int RootList::IndexOf(const GameObject& root) const {
  if (!Contains(root)) return -1;
  const auto first = m_slots.begin();
  const auto at = first + static_cast<std::ptrdiff_t>(root.m_rootSlot);
  // Holes are not counted: in [A, hole, B], B has slot 2 but index 1.
  return static_cast<int>(std::count_if(first, at, [](const auto& slot) { return slot != nullptr; }));
}

void RootList::Move(const GameObject& root, int index) {
  if (!Contains(root)) return;
  // Positions and slots agree once there are no holes.
  Compact();
  const auto current = static_cast<std::ptrdiff_t>(root.m_rootSlot);
  const auto target = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(m_slots.size()) - 1));
  const auto first = m_slots.begin();
  // Moving A to 2 in [A, B, C, D] gives [B, C, A, D], so only slots 0 to 2 need renumbering.
  if (target < current)
    std::rotate(first + target, first + current, first + current + 1);
  else if (target > current)
    std::rotate(first + current, first + current + 1, first + target + 1);
  for (auto slot = std::min(current, target); slot <= std::max(current, target); ++slot)
    m_slots[static_cast<size_t>(slot)]->m_rootSlot = static_cast<size_t>(slot);
}

void RootList::Compact() {
  if (m_holes == 0) return;
  size_t kept = 0;
  for (size_t slot = 0; slot < m_slots.size(); ++slot) {
    if (!m_slots[slot]) continue;
    m_slots[slot]->m_rootSlot = kept;
    // kept never passes slot, so the target is a hole or an already vacated slot.
    if (kept != slot) m_slots[kept] = std::move(m_slots[slot]);
    ++kept;
  }
  m_slots.resize(kept);
  m_holes = 0;
}

}  // namespace engine::detail
