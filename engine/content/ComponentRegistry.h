// The engine's reflection: every component type content can name registers a factory and its
// authored fields here, once, at start-up:
//
//   ComponentRegistry::Register<Mover>()                 // named by Mover::TypeName
//       .Field("speed", &Mover::speed)
//       .Field("target", &Mover::target)                 // Ref<GameObject>
//       .Field("mode", &Mover::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
//
// The member pointer picks how the field reads and writes JSON (FieldCodecs.h lists the types).
// Private members register from inside the class: give it a static `Reflect(ComponentRegistry::Builder<T>&)`,
// which Register<T>() calls first; if Reflect is private too, add `friend class engine::ComponentRegistry;`.
//
// Registering also puts the factory in the core's ComponentFactory, so GameObject::AddComponent("Mover")
// works. Registering a type again is harmless (its repeated fields are ignored); registering a name
// that another type holds throws std::logic_error. Lookups are safe from any thread; registration
// belongs to start-up, before templates are parsed on workers.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/AnimationEvent.h"
#include "engine/content/FieldBinding.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFactory.h"

namespace engine {

// A registered component type: its name, its fields in registration order and a way to test whether
// it derives from a given type. Lives as long as the process.
class ComponentType {
 public:
  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  const std::string& name() const { return m_name; }
  std::type_index type() const { return m_type; }

  // Null for a name the type did not register.
  const detail::FieldBinding* FindField(std::string_view name) const;
  std::vector<const detail::FieldBinding*> Fields() const;

  // What takes an animation event named after it (AnimationEvent.h). Null for a name not registered.
  using Receiver = std::function<void(Component&, const AnimationEvent&)>;
  const Receiver* FindReceiver(std::string_view functionName) const;

  // True when components of this type are T's (T itself or a subclass).
  template <class T>
  bool IsA() const {
    return detail::ProbeIsA<T>(m_probe);
  }
  detail::TypeProbe probe() const { return m_probe; }

 private:
  friend class ComponentRegistry;

  ComponentType(std::string name, std::type_index type, detail::TypeProbe probe)
      : m_name(std::move(name)), m_type(type), m_probe(probe) {}

  std::string m_name;
  std::type_index m_type;
  detail::TypeProbe m_probe;
  std::vector<std::unique_ptr<detail::FieldBinding>> m_fields;
  // Owned one by one, so that a found receiver stays where it is while others are added.
  std::vector<std::pair<std::string, std::unique_ptr<Receiver>>> m_receivers;
};

namespace detail {

// One member of T (declared in T or a base C of it) with the codec that moves it to and from JSON.
template <class T, class C, class FieldCodec>
class MemberBinding final : public FieldBinding {
 public:
  using Value = typename FieldCodec::Value;

  MemberBinding(std::string name, Value C::*member, FieldCodec codec)
      : FieldBinding(std::move(name)), m_member(member), m_codec(std::move(codec)) {}

  std::unique_ptr<PreparedField> Prepare(const nlohmann::json& value, const JsonPath& at,
                                         ReadContext& context) const override {
    return std::make_unique<Prepared>(*this, m_codec.Read(value, at, context));
  }

  nlohmann::json Write(const Component& component, WriteContext& context) const override {
    return m_codec.Write(static_cast<const T&>(component).*m_member, context);
  }

 private:
  class Prepared final : public PreparedField {
   public:
    Prepared(const MemberBinding& binding, typename FieldCodec::Prepared value)
        : m_binding(binding), m_value(std::move(value)) {}

    void Apply(Component& component, const InstanceContext& instance) const override {
      static_cast<T&>(component).*(m_binding.m_member) = m_binding.m_codec.Resolve(m_value, instance);
    }

   private:
    const MemberBinding& m_binding;
    typename FieldCodec::Prepared m_value;
  };

  Value C::*m_member;
  FieldCodec m_codec;
};

template <class V>
inline constexpr bool kIsEnumVector = false;
template <class E>
inline constexpr bool kIsEnumVector<std::vector<E>> = std::is_enum_v<E>;

}  // namespace detail

class ComponentRegistry {
 public:
  template <class T>
  class Builder;

  template <class T>
  static Builder<T> Register();

  // Null for a name nobody registered.
  static const ComponentType* Find(std::string_view typeName);
  static std::vector<std::string> RegisteredNames();

 private:
  static ComponentType& RegisterType(std::string_view typeName, std::type_index type, detail::TypeProbe probe,
                                     ComponentFactory::Factory factory);
  static void AddField(ComponentType& type, std::unique_ptr<detail::FieldBinding> field);
  static void AddReceiver(ComponentType& type, std::string_view functionName, ComponentType::Receiver receiver);
};

template <class T>
class ComponentRegistry::Builder {
 public:
  template <class C, class V>
  requires std::is_base_of_v<C, T> Builder& Field(std::string_view name, V C::*member) {
    static_assert(!std::is_enum_v<V> && !detail::kIsEnumVector<V>,
                  "an enum field needs its names: .Field(name, &T::member, {{\"Walk\", Mode::Walk}, ...})");
    static_assert(detail::AuthoredFieldType<V>, "content cannot author fields of this type (see FieldCodecs.h)");
    return Add(
        std::make_unique<detail::MemberBinding<T, C, detail::Codec<V>>>(std::string(name), member, detail::Codec<V>{}));
  }

  template <class C, class E>
  requires(std::is_base_of_v<C, T>&& std::is_enum_v<E>) Builder& Field(
      std::string_view name, E C::*member, std::type_identity_t<detail::EnumNames<E>> names) {
    using FieldCodec = detail::EnumCodec<E>;
    return Add(std::make_unique<detail::MemberBinding<T, C, FieldCodec>>(std::string(name), member, FieldCodec(names)));
  }

  template <class C, class E>
  requires(std::is_base_of_v<C, T>&& std::is_enum_v<E>) Builder& Field(
      std::string_view name, std::vector<E> C::*member, std::type_identity_t<detail::EnumNames<E>> names) {
    using FieldCodec = detail::VectorCodec<detail::EnumCodec<E>>;
    return Add(std::make_unique<detail::MemberBinding<T, C, FieldCodec>>(std::string(name), member,
                                                                         FieldCodec{detail::EnumCodec<E>(names)}));
  }

  // An animation event named `functionName` reaches `receive` with the component. A name registered
  // again keeps its first receiver.
  Builder& Receiver(std::string_view functionName, std::function<void(T&, const AnimationEvent&)> receive) {
    ComponentRegistry::AddReceiver(*m_type, functionName,
                                   [receive = std::move(receive)](Component& component, const AnimationEvent& event) {
                                     receive(static_cast<T&>(component), event);
                                   });
    return *this;
  }

  const ComponentType& type() const { return *m_type; }

 private:
  friend class ComponentRegistry;

  explicit Builder(ComponentType& type) : m_type(&type) {}

  Builder& Add(std::unique_ptr<detail::FieldBinding> field) {
    ComponentRegistry::AddField(*m_type, std::move(field));
    return *this;
  }

  ComponentType* m_type;
};

template <class T>
ComponentRegistry::Builder<T> ComponentRegistry::Register() {
  static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must be a Component");
  static_assert(std::is_same_v<typename T::EngineComponentSelf, T>,
                "the component type needs its own ENGINE_COMPONENT(...) line");
  static_assert(!std::is_abstract_v<T>, "Register<T>: an abstract type cannot be made from content");
  ComponentType& type =
      RegisterType(T::TypeName, typeid(T), &detail::ThrowNullOf<T>, [] { return std::make_unique<T>(); });
  Builder<T> builder(type);
  if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
  return builder;
}

}  // namespace engine
