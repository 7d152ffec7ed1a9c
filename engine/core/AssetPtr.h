// A hold on a shared asset that reads it the way a Ref does: null once the asset was destroyed
// (DestroyImmediate at once, Destroy at the frame's end) or marked dead, while the memory waits for the
// last holder to let go. Cameras, materials, widgets and the framework keep the textures they are handed
// in these, so that one destroyed while they still hold it reads null everywhere, as it does in the
// scripts. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class AssetPtr {
 public:
  AssetPtr() = default;
  AssetPtr(std::nullptr_t) {}
  // Implicit, so that a holder takes what it is handed without ceremony.
  template <class U>
  requires std::is_convertible_v<U*, T*> AssetPtr(std::shared_ptr<U> object) : m_object(std::move(object)) {}

  T* get() const { return m_object && m_object->IsAlive() ? m_object.get() : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // The asset, or null once it is gone.
  std::shared_ptr<T> lock() const { return get() ? m_object : nullptr; }
  template <class U>
  requires std::is_convertible_v<T*, U*>
  operator std::shared_ptr<U>() const { return lock(); }

  // Lets go of the asset, dead or alive.
  void reset() { m_object.reset(); }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const AssetPtr<U>& other) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
  }
  // A destroyed asset's shared_ptr equals null here too.
  template <class U>
  bool operator==(const std::shared_ptr<U>& other) const {
    const Object* live = other && other->IsAlive() ? static_cast<const Object*>(other.get()) : nullptr;
    return static_cast<const Object*>(get()) == live;
  }

 private:
  std::shared_ptr<T> m_object;
};

}  // namespace engine
