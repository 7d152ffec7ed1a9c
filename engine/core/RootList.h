// Engine-internal: the roots a scene owns, in the order they joined it (creation order, unless a root
// was moved among its siblings). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

namespace detail {

// Taking a root out leaves a hole rather than shifting the roots after it, and each root knows its
// slot, so that unloading a scene of n roots costs O(n) instead of O(n²). The holes are closed once
// they are half the list: amortised constant time per removal, the order of the rest unchanged.
class RootList {
 public:
  RootList();
  ~RootList();
  RootList(const RootList&) = delete;
  RootList& operator=(const RootList&) = delete;

  size_t size() const { return m_slots.size() - m_holes; }
  bool empty() const { return size() == 0; }

  // Appends `root`, which belongs to no other list.
  void Add(std::unique_ptr<GameObject> root);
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
  void Compact();

  std::vector<std::unique_ptr<GameObject>> m_slots;
  size_t m_holes = 0;
};

}  // namespace detail
}  // namespace engine
