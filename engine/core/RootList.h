// Engine-internal: the objects a scene owns as its roots, or a transform as its children, in the order
// they joined it (creation order, unless one was moved among its siblings). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

namespace detail {

// Taking an object out leaves a hole rather than shifting the objects after it, and each object knows
// its slot, so that unloading a scene of n roots, or destroying n children one by one, costs O(n)
// instead of O(n²). The holes are closed once they are half the list: amortised constant time per
// removal, the order of the rest unchanged. Reading by position closes them first.
class RootList {
 public:
  // Visits the objects in order, skipping the holes; as a vector's, invalid once the list changes.
  class const_iterator {
   public:
    using Slot = std::vector<std::unique_ptr<GameObject>>::const_iterator;
    const_iterator(Slot at, Slot end) : m_at(at), m_end(end) { Skip(); }
    const std::unique_ptr<GameObject>& operator*() const { return *m_at; }
    const_iterator& operator++() {
      ++m_at;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

   private:
    void Skip() {
      while (m_at != m_end && !*m_at) ++m_at;
    }
    Slot m_at;
    Slot m_end;
  };

  RootList();
  ~RootList();
  RootList(const RootList&) = delete;
  RootList& operator=(const RootList&) = delete;

  size_t size() const { return m_slots.size() - m_holes; }
  bool empty() const { return size() == 0; }

  const_iterator begin() const { return const_iterator(m_slots.begin(), m_slots.end()); }
  const_iterator end() const { return const_iterator(m_slots.end(), m_slots.end()); }

  // Appends `root`, which belongs to no other list.
  void Add(std::unique_ptr<GameObject> root);
  // The object at `index` (0 <= index < size()).
  GameObject* At(size_t index) const;
  // Destroys every object, the last first.
  void Clear();
  // Hands `root` back to the caller, or null when it is not one of these roots. Constant time.
  std::unique_ptr<GameObject> Take(const GameObject& root);
  bool Contains(const GameObject& root) const;

  // The roots in order, as a copy: a caller may create and destroy roots while it walks them.
  std::vector<GameObject*> Objects() const;
  // Its position among the roots; -1 when it is not one of them.
  int IndexOf(const GameObject& root) const;
  // Puts `root` at `index` (clamped to the list) and keeps the others in their order.
  void Move(const GameObject& root, int index);

 private:
  void Compact() const;

  // Closing the holes changes no object's place in the order: reading by position may do it.
  mutable std::vector<std::unique_ptr<GameObject>> m_slots;
  mutable size_t m_holes = 0;
};

}  // namespace detail
}  // namespace engine
