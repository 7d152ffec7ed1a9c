// What crosses the Java bridge: the tagged value (JavaValue) and the handle of a Java object
// (JavaObject). They share a header because each needs the other: a value may hold an object, and
// calling an object takes and gives values.
//
// The kinds follow Java's types exactly, so a call never widens or narrows behind the caller's back:
// int and long are different kinds, java.lang.Integer (boxed) is a kind of its own, and "no result"
// (void) is not the same as a null reference. A C++ type with no Java counterpart (unsigned, short,
// size_t, ...) does not compile as an argument.
// Values are plain data; a JavaObject may be copied to any thread, but calls belong to the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JavaValue;

// In the order of JavaValue's alternatives.
enum class JavaKind {
  Void,
  Null,
  Boolean,
  Int,
  Long,
  Float,
  Double,
  Integer,
  String,
  Bytes,
  StringArray,
  ObjectArray,
  Object
};

// Java's spelling ("int", "java.lang.String", "byte[]"); "void" and "null" for the two empty kinds.
std::string_view JavaKindName(JavaKind kind);

struct JavaNull {
  bool operator==(const JavaNull&) const = default;
};

// java.lang.Integer, which Java signatures tell apart from int.
struct JavaInteger {
  std::int32_t value = 0;
  bool operator==(const JavaInteger&) const = default;
};

using JavaBytes = std::vector<std::uint8_t>;
using JavaStringArray = std::vector<std::string>;
// Object[]: any values, nulls included.
using JavaObjectArray = std::vector<JavaValue>;

// A reference to a Java object, or null. Calls on it go to the implementation registered for its
// class at the time of the call (see JavaBridge.h).
class JavaObject {
 public:
  JavaObject() = default;

  // A new object of `className`: how implementations make their instances.
  static JavaObject Create(std::string className);

  bool IsNull() const { return !m_instance; }
  explicit operator bool() const { return m_instance != nullptr; }
  // Empty for null.
  const std::string& className() const;
  // Unique for the run, 0 for null; only for log lines ("com.example.Activity@3").
  std::uint64_t id() const;

  // The typed call: R is the Java result type (void discards any result), the arguments convert to
  // JavaValue. A result of another kind is a JavaException naming the method and both kinds.
  template <class R = void, class... Args>
  R Call(std::string_view method, Args&&... args) const;
  // The untyped call, for bindings that forward arguments as they came. A call on null throws
  // java.lang.NullPointerException.
  JavaValue CallValue(std::string_view method, std::vector<JavaValue> args) const;

  // Java's ==: the same object, not an equal one.
  bool operator==(const JavaObject& other) const { return m_instance == other.m_instance; }

 private:
  struct Instance {
    std::string className;
    std::uint64_t id = 0;
  };

  std::shared_ptr<const Instance> m_instance;
};

std::ostream& operator<<(std::ostream& out, const JavaObject& object);

namespace detail {

template <class T>
concept JavaIntType = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 4 && !std::is_same_v<T, wchar_t>;
template <class T>
concept JavaLongType = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8;
template <class T>
concept JavaTextType = std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>;

template <class U>
concept JavaArgumentType = std::is_same_v<U, bool> || JavaIntType<U> || JavaLongType<U> || std::is_same_v<U, float> ||
    std::is_same_v<U, double> || std::is_same_v<U, std::nullptr_t> || std::is_same_v<U, JavaNull> ||
    std::is_same_v<U, JavaInteger> || std::is_same_v<U, JavaBytes> || std::is_same_v<U, JavaStringArray> ||
    std::is_same_v<U, JavaObjectArray> || std::is_same_v<U, JavaObject> || JavaTextType<U>;

}  // namespace detail

class JavaValue {
 public:
  using Variant = std::variant<std::monostate, JavaNull, bool, std::int32_t, std::int64_t, float, double, JavaInteger,
                               std::string, JavaBytes, JavaStringArray, JavaObjectArray, JavaObject>;

  // Void: what a method without a result answers.
  JavaValue() = default;
  // Implicit, so that arguments and results read as the values they are: `return true;`, `{"a", 7}`.
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, JavaValue> && detail::JavaArgumentType<std::remove_cvref_t<T>>)
      JavaValue(T&& value)
      : m_value(ToVariant(std::forward<T>(value))) {}

  JavaKind kind() const { return static_cast<JavaKind>(m_value.index()); }
  bool IsVoid() const { return kind() == JavaKind::Void; }
  bool IsNull() const { return kind() == JavaKind::Null; }
  // "int", "java.lang.String", ...; an object answers its own class name.
  std::string TypeName() const;

  // T is one of the Variant's alternatives; null when the value holds another kind.
  template <class T>
  const T* TryGet() const {
    return std::get_if<T>(&m_value);
  }
  template <class T>
  T* TryGet() {
    return std::get_if<T>(&m_value);
  }
  const Variant& variant() const { return m_value; }

  // Same kind and equal contents; objects compare by identity.
  bool operator==(const JavaValue& other) const;

  // Readable form for log lines and test failures: "abc" quoted, 7L, Integer(7), byte[3], ...
  std::string ToString() const;

 private:
  template <class T>
  static Variant ToVariant(T&& value);

  Variant m_value;
};

std::ostream& operator<<(std::ostream& out, const JavaValue& value);

template <class T>
JavaValue::Variant JavaValue::ToVariant(T&& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return Variant(std::in_place_type<bool>, value);
  } else if constexpr (detail::JavaIntType<U>) {
    return Variant(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
  } else if constexpr (detail::JavaLongType<U>) {
    return Variant(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double> || std::is_same_v<U, JavaNull> ||
                       std::is_same_v<U, JavaInteger> || std::is_same_v<U, JavaBytes> ||
                       std::is_same_v<U, JavaStringArray> || std::is_same_v<U, JavaObjectArray> ||
                       std::is_same_v<U, JavaObject> || std::is_same_v<U, std::string>) {
    return Variant(std::in_place_type<U>, std::forward<T>(value));
  } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
    return Variant(std::in_place_type<JavaNull>);
  } else {
    // A null C string is Java's null String, not an empty one.
    if constexpr (std::is_pointer_v<U>)
      if (value == nullptr) return Variant(std::in_place_type<JavaNull>);
    return Variant(std::in_place_type<std::string>, std::string_view(value));
  }
}

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The alternative a typed result is read from: int and long accept their C++ spellings.
template <class R>
struct JavaResultStorage {
  using type = R;
};
template <JavaIntType R>
struct JavaResultStorage<R> {
  using type = std::int32_t;
};
template <JavaLongType R>
struct JavaResultStorage<R> {
  using type = std::int64_t;
};

template <class T, class... Alternatives>
constexpr std::size_t IndexOfAlternative(const std::variant<Alternatives...>*) {
  constexpr bool matches[] = {std::is_same_v<T, Alternatives>...};
  for (std::size_t i = 0; i < sizeof...(Alternatives); ++i)
    if (matches[i]) return i;
  return sizeof...(Alternatives);
}

template <class T>
constexpr JavaKind JavaKindOf() {
  constexpr std::size_t index = IndexOfAlternative<T>(static_cast<const JavaValue::Variant*>(nullptr));
  static_assert(index < std::variant_size_v<JavaValue::Variant>, "no Java type for this C++ result type");
  return static_cast<JavaKind>(index);
}

// References may be null in Java; these read a null result as their empty value.
template <class T>
constexpr bool kNullDefaults =
    std::is_same_v<T, std::string> || std::is_same_v<T, JavaBytes> || std::is_same_v<T, JavaStringArray> ||
    std::is_same_v<T, JavaObjectArray> || std::is_same_v<T, JavaObject>;

[[noreturn]] void ThrowWrongResult(std::string_view className, std::string_view member, JavaKind wanted,
                                   const JavaValue& got);
[[noreturn]] void ThrowNullUnboxed(std::string_view className, std::string_view member);

// Reads a call's result as R. Plain reference types take null as their empty value; std::optional<T>
// tells null apart (nullopt); a null java.lang.Integer read as plain JavaInteger is Java's unboxing
// NullPointerException.
template <class R>
R TakeJavaResult(JavaValue&& value, std::string_view className, std::string_view member) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, JavaValue>) {
    return std::move(value);
  } else if constexpr (IsOptional<R>::value) {
    using T = typename R::value_type;
    static_assert(kNullDefaults<T> || std::is_same_v<T, JavaInteger>,
                  "only reference types can be null: std::optional<T> needs a Java reference type");
    if (value.IsNull()) return std::nullopt;
    return R(TakeJavaResult<T>(std::move(value), className, member));
  } else {
    using Storage = typename JavaResultStorage<R>::type;
    constexpr JavaKind wanted = JavaKindOf<Storage>();
    static_assert(wanted != JavaKind::Void && wanted != JavaKind::Null, "void and null are not result types");
    if (auto* stored = value.TryGet<Storage>()) return static_cast<R>(std::move(*stored));
    if (value.IsNull()) {
      if constexpr (kNullDefaults<Storage>) return R{};
      if constexpr (std::is_same_v<Storage, JavaInteger>) ThrowNullUnboxed(className, member);
    }
    ThrowWrongResult(className, member, wanted, value);
  }
}

template <class... Args>
std::vector<JavaValue> MakeJavaArguments(Args&&... args) {
  std::vector<JavaValue> values;
  values.reserve(sizeof...(Args));
  (values.emplace_back(std::forward<Args>(args)), ...);
  return values;
}

}  // namespace detail

template <class R, class... Args>
R JavaObject::Call(std::string_view method, Args&&... args) const {
  JavaValue result = CallValue(method, detail::MakeJavaArguments(std::forward<Args>(args)...));
  return detail::TakeJavaResult<R>(std::move(result), className(), method);
}

}  // namespace engine
