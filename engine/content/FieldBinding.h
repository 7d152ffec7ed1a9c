// The machinery behind authored fields, shared by the registry and the template loader: a field is
// read from JSON once, when a template is parsed, into a PreparedField that any number of instances
// apply without looking at JSON again; and it writes itself back to JSON for cloning live objects.
//
// References inside a tree are resolved at parse time to a node or component slot of the tree, so an
// instance only indexes into the objects it just built. That includes the type check of component
// references, which has to ask "does registered type X derive from the field's T" with nothing but a
// type id in hand; see TypeProbe.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonPath.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {

// Throws a null pointer of one type. A handler `catch (T*)` matches it exactly when that type is T or
// derives from it, which is the one standard way to test derivation between a type known only at run
// time and a type known only at compile time, without an instance. Only parsing uses it.
using TypeProbe = void (*)();

template <class C>
[[noreturn]] void ThrowNullOf() {
  throw static_cast<C*>(nullptr);
}

template <class T>
bool ProbeIsA(TypeProbe probe) {
  try {
    probe();
  } catch (T*) {
    return true;
  } catch (...) {
  }
  return false;
}

// For messages: the registered name where the type has one.
template <class T>
std::string_view TypeDisplayName() {
  if constexpr (std::is_same_v<T, GameObject>)
    return "GameObject";
  else if constexpr (requires { T::TypeName; })
    return T::TypeName;
  else
    return "the field's component type";
}

// What a reference field can hold; made by ReferenceQueryFor<T>.
struct ReferenceQuery {
  // False for Ref<GameObject>.
  bool wantsComponent = false;
  std::string_view typeName;
  // Whether components of a registered type fit the field.
  bool (*fits)(TypeProbe probe) = nullptr;
  // Whether a live object (a clone's reference out of its tree) fits the field.
  bool (*accepts)(const Object& object) = nullptr;
};

template <class T>
ReferenceQuery ReferenceQueryFor() {
  ReferenceQuery query;
  query.wantsComponent = !std::is_same_v<T, GameObject>;
  query.typeName = TypeDisplayName<T>();
  query.fits = &ProbeIsA<T>;
  query.accepts = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
  return query;
}

// A reference resolved at parse time: to the tree being built, or to an object outside it.
struct ReferenceTarget {
  int node = -1;
  int slot = -1;
  Ref<Object> outside;
};

// Assets declare `static constexpr std::string_view AssetTypeName`; without one a field asks for any
// Object at the path and relies on the type check of what comes back.
template <class A>
std::string_view AssetTypeNameOf() {
  if constexpr (requires { A::AssetTypeName; })
    return A::AssetTypeName;
  else
    return "Object";
}

struct AssetQuery {
  std::string_view typeName;
  bool (*accepts)(const Object& asset) = nullptr;
};

template <class A>
AssetQuery AssetQueryFor() {
  AssetQuery query;
  query.typeName = AssetTypeNameOf<A>();
  query.accepts = [](const Object& asset) { return dynamic_cast<const A*>(&asset) != nullptr; };
  return query;
}

}  // namespace detail

// The parse side: what a field's reader needs from the loader beyond the value itself.
class ReadContext {
 public:
  virtual ~ReadContext() = default;

  // What errors name: the file or bundle entry being read.
  virtual const std::string& sourceName() const = 0;
  // Throws the ContentError naming the source and `at`.
  [[noreturn]] void Fail(const JsonPath& at, std::string detail) const {
    throw ContentError(sourceName(), at.ToString(), std::move(detail));
  }
  // `value` is null, or {"object": "Body/Head"} with an optional "component": "Camera".
  virtual detail::ReferenceTarget ReadReference(const nlohmann::json& value, const JsonPath& at,
                                                const detail::ReferenceQuery& query) = 0;
  // `value` is null, or {"asset": "ui/icons/hero.png"}; null for JSON null.
  virtual std::shared_ptr<Object> ReadAsset(const nlohmann::json& value, const JsonPath& at,
                                            const detail::AssetQuery& query) = 0;
};

// The write side, used when a live object is cloned.
class WriteContext {
 public:
  virtual ~WriteContext() = default;

  virtual const std::string& sourceName() const = 0;
  // The JSON path of the field being written, as the template of the copy would have it.
  virtual const std::string& currentPath() const = 0;
  // Throws the ContentError naming the object and field being written.
  [[noreturn]] void Fail(std::string detail) const {
    throw ContentError(sourceName(), currentPath(), std::move(detail));
  }
  virtual nlohmann::json WriteReference(const Object* target) = 0;
  virtual nlohmann::json WriteAsset(const std::shared_ptr<Object>& asset) = 0;
};

// What one instance being built offers the references of its fields: its objects by node, its
// components by slot (a node's Transform, then its authored components in order).
class InstanceContext {
 public:
  InstanceContext(const std::vector<GameObject*>& objects, const std::vector<Component*>& components)
      : m_objects(objects), m_components(components) {}

  GameObject* ObjectAt(int node) const { return m_objects[static_cast<size_t>(node)]; }
  Component* ComponentAt(int slot) const { return m_components[static_cast<size_t>(slot)]; }

 private:
  const std::vector<GameObject*>& m_objects;
  const std::vector<Component*>& m_components;
};

namespace detail {

// One field value of one component of a template, ready to be set on each instance.
class PreparedField {
 public:
  virtual ~PreparedField() = default;
  virtual void Apply(Component& component, const InstanceContext& instance) const = 0;
};

// One registered field of one component type. Lives as long as the process (templates point at it).
class FieldBinding {
 public:
  explicit FieldBinding(std::string name) : m_name(std::move(name)) {}
  virtual ~FieldBinding() = default;
  FieldBinding(const FieldBinding&) = delete;
  FieldBinding& operator=(const FieldBinding&) = delete;

  const std::string& name() const { return m_name; }

  // Throws ContentError (through the context) for a value the field cannot hold.
  virtual std::unique_ptr<PreparedField> Prepare(const nlohmann::json& value, const JsonPath& at,
                                                 ReadContext& context) const = 0;
  // `component` is of the type the field was registered with.
  virtual nlohmann::json Write(const Component& component, WriteContext& context) const = 0;

 private:
  std::string m_name;
};

}  // namespace detail
}  // namespace engine
