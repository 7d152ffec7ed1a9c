// A weak handle to any engine Object: the "is null or destroyed" test of the system. A Ref reads null
// once its object is destroyed or marked dead, never as freed memory. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Implicit, so that a raw pointer handed in by the engine can be kept as a Ref without ceremony.
  Ref(T* object) : m_object(object) {
    if (object) m_anchor = static_cast<const Object*>(object)->Anchor();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : m_object(other.m_object), m_anchor(other.m_anchor) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& object) : Ref(static_cast<T*>(object.get())) {}

  static Ref From(T* object) { return Ref(object); }

  T* Get() const { return m_anchor && m_anchor->object ? m_object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // A checked downcast: null when the object is gone or of another type.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  void Reset() {
    m_object = nullptr;
    m_anchor.reset();
  }

  // Refs compare by the object they reach now: every Ref to a dead object equals null.
  bool operator==(const Ref& other) const { return Target() == other.Target(); }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Target() == other.Target();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;

  // The object as its most-base class, so that Refs through different bases of one object compare equal.
  const Object* Target() const { return m_anchor ? m_anchor->object : nullptr; }

  T* m_object = nullptr;
  std::shared_ptr<detail::ObjectAnchor> m_anchor;
};

}  // namespace engine
