// The root of everything the engine hands out: a name, an instance id and a life that can end before
// the memory does. Scene objects (GameObjects and their components) are owned by the engine and freed
// when destroyed; assets are shared and only marked dead, so that every Ref to them reads null.
// Main thread only (the instance counter alone is atomic, because assets may be built on workers).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Object;

namespace detail {

// The one block every Ref to an object shares. The object clears it when it dies, so that a Ref
// outliving the object reads null instead of pointing at freed memory.
struct ObjectAnchor {
  Object* object = nullptr;
};

}  // namespace detail

// What tools may do with an object: hidden objects are left out of hierarchy listings, unsaved ones out
// of saved scenes. The running engine keeps the rest as set; of a GameObject's, HideInHierarchy also
// keeps it and its tree from GameObject::Find and the tag look-ups.
enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return m_name; }
  virtual void SetName(std::string name) { m_name = std::move(name); }

  // The kind of object as content and logs name it: an asset's type name ("Template", "Texture2D"), a
  // component's registered type name, "GameObject".
  virtual std::string_view GetTypeName() const { return "Object"; }

  // Unique for the run and increasing in creation order.
  int GetInstanceID() const { return m_instanceId; }

  // False once the object was destroyed or marked dead; a dead asset may still be in memory.
  bool IsAlive() const { return !m_dead; }

  HideFlags hideFlags = HideFlags::None;

  // Takes effect at the end of the current frame (step 6); the object answers until then. Destroying a
  // GameObject destroys its children and components; null, dead or already queued objects are ignored.
  static void Destroy(Object* object);
  // At once. Safe from inside the object's own callbacks: the engine never touches it again.
  static void DestroyImmediate(Object* object);
  // Keeps a root object (and so its tree) alive across single-mode scene loads.
  static void DontDestroyOnLoad(GameObject* gameObject);

  // The shared block Refs hold; made on first use, so objects nobody refers to never pay for it.
  const std::shared_ptr<detail::ObjectAnchor>& Anchor() const;

 protected:
  // For shared assets whose owner (a bundle's Unload(true)) ends them while others still hold them.
  void MarkDead();

  // What destroying means for this kind of object. Scene objects run their callbacks and leave their
  // owner; everything else is only marked dead.
  virtual void DestroyNow();

 private:
  friend class Player;

  std::string m_name;
  int m_instanceId;
  bool m_dead = false;
  bool m_destroyQueued = false;
  mutable std::shared_ptr<detail::ObjectAnchor> m_anchor;
};

}  // namespace engine
