// How each authored field type reads from and writes to JSON. A codec has
//   Value     the C++ type of the field
//   Prepared  what parsing keeps per template (the value itself, or a reference target to resolve)
//   Read(json, at, ReadContext&) -> Prepared      throws ContentError through the context
//   Resolve(Prepared, InstanceContext) -> Value   per instance, cannot fail
//   Write(Value, WriteContext&) -> json
// Codec<V> is the codec a plain `.Field(name, &T::m)` picks; enums need their names and use EnumCodec.
//
// Accepted JSON:
//   bool                 true / false
//   integers             whole numbers within the type's range (2.0 counts, 2.5 does not)
//   float, double        numbers, or "Infinity", "-Infinity", "NaN" (what JSON cannot spell)
//   std::string          strings
//   Vector2/3/4          arrays of exactly 2/3/4 numbers
//   Quaternion           [x, y, z] Euler degrees or [x, y, z, w]
//   Color                [r, g, b] or [r, g, b, a] (a defaults to 1), or "#RRGGBB" / "#RRGGBBAA"
//   AnimationCurve       {"keys": [[time, value, inTangent, outTangent], ...]}, a key may also be
//                        {"time": t, "value": v, "inTangent": i, "outTangent": o} (tangents default 0)
//   enums                the registered name, as a string
//   std::vector<T>       an array of T
//   Ref<GameObject>      {"object": "Body/Head"}: a path from the tree's root ("" is the root), or null
//   Ref<T>, T component  {"object": "Body/Head", "component": "Camera"}; without "component", the first
//                        component there that is a T
//   std::shared_ptr<A>   {"asset": "ui/icons/hero.png"}, through the loader's AssetResolver, or null
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/FieldBinding.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::detail {

// A short rendering of a JSON value for messages: "fast" (with quotes), 12, true, null, an array of 2,
// an object.
std::string DescribeJson(const nlohmann::json& value);

// Fails on a key of `value` (an object) that is not among `known`, so that a typo is an error rather
// than a silently ignored value.
void CheckKeys(const nlohmann::json& value, const JsonPath& at, const ReadContext& context,
               std::initializer_list<std::string_view> known);

// The non-template parts of the codecs; each fails through the context.
bool ReadBool(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
std::string ReadString(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
double ReadNumber(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
float ReadFloat(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
nlohmann::json WriteNumber(double value);
// Exactly `count` numbers.
void ReadFloats(const nlohmann::json& value, const JsonPath& at, const ReadContext& context, float* out, size_t count);
nlohmann::json WriteFloats(const float* values, size_t count);
Color ReadColor(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
Quaternion ReadQuaternion(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
AnimationCurve ReadCurve(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
nlohmann::json WriteCurve(const AnimationCurve& curve);

// Whole numbers as JSON holds them: signed, or unsigned above the signed range.
struct WholeNumber {
  bool isUnsigned = false;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
};
WholeNumber ReadWholeNumber(const nlohmann::json& value, const JsonPath& at, const ReadContext& context);
[[noreturn]] void FailOutOfRange(const nlohmann::json& value, const JsonPath& at, const ReadContext& context,
                                 std::string range);

template <class V>
struct PlainCodec {
  using Value = V;
  using Prepared = V;
  const V& Resolve(const V& prepared, const InstanceContext&) const { return prepared; }
};

template <class V>
struct Codec;

template <>
struct Codec<bool> : PlainCodec<bool> {
  bool Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadBool(value, at, context);
  }
  nlohmann::json Write(bool value, WriteContext&) const { return value; }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct Codec<I> : PlainCodec<I> {
  I Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    const WholeNumber number = ReadWholeNumber(value, at, context);
    if (number.isUnsigned ? std::in_range<I>(number.unsignedValue) : std::in_range<I>(number.signedValue))
      return number.isUnsigned ? static_cast<I>(number.unsignedValue) : static_cast<I>(number.signedValue);
    FailOutOfRange(
        value, at, context,
        std::to_string(std::numeric_limits<I>::min()) + ".." + std::to_string(std::numeric_limits<I>::max()));
  }
  nlohmann::json Write(I value, WriteContext&) const { return value; }
};

template <>
struct Codec<float> : PlainCodec<float> {
  float Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadFloat(value, at, context);
  }
  nlohmann::json Write(float value, WriteContext&) const { return WriteNumber(value); }
};

template <>
struct Codec<double> : PlainCodec<double> {
  double Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadNumber(value, at, context);
  }
  nlohmann::json Write(double value, WriteContext&) const { return WriteNumber(value); }
};

template <>
struct Codec<std::string> : PlainCodec<std::string> {
  std::string Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadString(value, at, context);
  }
  nlohmann::json Write(const std::string& value, WriteContext&) const { return value; }
};

// Value types made of N floats that operator[] reaches; written as an array of N numbers.
template <class V, int N>
struct FloatTupleCodec : PlainCodec<V> {
  V Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    float f[N];
    ReadFloats(value, at, context, f, N);
    V v;
    for (int i = 0; i < N; ++i) v[i] = f[i];
    return v;
  }
  nlohmann::json Write(const V& v, WriteContext&) const {
    float f[N];
    for (int i = 0; i < N; ++i) f[i] = v[i];
    return WriteFloats(f, N);
  }
};

template <>
struct Codec<Vector2> : FloatTupleCodec<Vector2, 2> {};
template <>
struct Codec<Vector3> : FloatTupleCodec<Vector3, 3> {};
template <>
struct Codec<Vector4> : FloatTupleCodec<Vector4, 4> {};

template <>
struct Codec<Quaternion> : FloatTupleCodec<Quaternion, 4> {
  Quaternion Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadQuaternion(value, at, context);
  }
};

template <>
struct Codec<Color> : FloatTupleCodec<Color, 4> {
  Color Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadColor(value, at, context);
  }
};

template <>
struct Codec<AnimationCurve> : PlainCodec<AnimationCurve> {
  AnimationCurve Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return ReadCurve(value, at, context);
  }
  nlohmann::json Write(const AnimationCurve& curve, WriteContext&) const { return WriteCurve(curve); }
};

template <>
struct Codec<Ref<GameObject>> {
  using Value = Ref<GameObject>;
  using Prepared = ReferenceTarget;
  Prepared Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const;
  Ref<GameObject> Resolve(const Prepared& target, const InstanceContext& instance) const;
  nlohmann::json Write(const Ref<GameObject>& value, WriteContext& context) const;
};

template <class T>
requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
  using Value = Ref<T>;
  using Prepared = ReferenceTarget;
  Prepared Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    return context.ReadReference(value, at, ReferenceQueryFor<T>());
  }
  Ref<T> Resolve(const Prepared& target, const InstanceContext& instance) const {
    if (target.slot >= 0) return Ref<T>(dynamic_cast<T*>(instance.ComponentAt(target.slot)));
    return target.outside.template As<T>();
  }
  nlohmann::json Write(const Ref<T>& value, WriteContext& context) const { return context.WriteReference(value.Get()); }
};

template <class A>
requires std::is_base_of_v<Object, A>
struct Codec<std::shared_ptr<A>> : PlainCodec<std::shared_ptr<A>> {
  std::shared_ptr<A> Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    // The context checked the type already.
    return std::dynamic_pointer_cast<A>(context.ReadAsset(value, at, AssetQueryFor<A>()));
  }
  nlohmann::json Write(const std::shared_ptr<A>& value, WriteContext& context) const {
    return context.WriteAsset(value);
  }
};

template <class ElementCodec>
struct VectorCodec {
  using Element = typename ElementCodec::Value;
  using Value = std::vector<Element>;
  using Prepared = std::vector<typename ElementCodec::Prepared>;

  ElementCodec element;

  Prepared Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    if (!value.is_array()) context.Fail(at, "expected an array, got " + DescribeJson(value));
    Prepared prepared;
    prepared.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) prepared.push_back(element.Read(value[i], at.Index(i), context));
    return prepared;
  }
  decltype(auto) Resolve(const Prepared& prepared, const InstanceContext& instance) const {
    if constexpr (std::is_same_v<Prepared, Value>) {
      return (prepared);
    } else {
      Value values;
      values.reserve(prepared.size());
      for (const auto& item : prepared) values.push_back(element.Resolve(item, instance));
      return values;
    }
  }
  nlohmann::json Write(const Value& values, WriteContext& context) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : values) out.push_back(element.Write(item, context));
    return out;
  }
};

template <class V>
concept AuthoredFieldType = requires {
  typename Codec<V>::Prepared;
};

template <class E>
requires AuthoredFieldType<E>
struct Codec<std::vector<E>> : VectorCodec<Codec<E>> {
};

// An enum field's names: the enum's own table, or a list written out where the field is registered.
// It copies nothing, so it is made where it is passed, never kept.
template <class E>
class EnumNames {
 public:
  EnumNames(std::initializer_list<std::pair<std::string_view, E>> names) : m_names(names.begin(), names.size()) {}
  EnumNames(EnumNameTable<E> names) : m_names(names) {}
  auto begin() const { return m_names.begin(); }
  auto end() const { return m_names.end(); }

 private:
  EnumNameTable<E> m_names;
};

template <class E>
requires std::is_enum_v<E>
class EnumCodec : public PlainCodec<E> {
 public:
  explicit EnumCodec(EnumNames<E> names) {
    for (const auto& [name, value] : names) m_names.emplace_back(std::string(name), value);
  }

  E Read(const nlohmann::json& value, const JsonPath& at, ReadContext& context) const {
    if (!value.is_string()) context.Fail(at, "expected one of " + Choices() + ", got " + DescribeJson(value));
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [name, item] : m_names)
      if (name == text) return item;
    context.Fail(at, "unknown name \"" + text + "\": expected one of " + Choices());
  }
  nlohmann::json Write(E value, WriteContext& context) const {
    for (const auto& [name, item] : m_names)
      if (item == value) return name;
    context.Fail("the value " + std::to_string(static_cast<std::underlying_type_t<E>>(value)) +
                 " has no registered name (names: " + Choices() + ")");
  }

 private:
  std::string Choices() const {
    std::string choices;
    for (const auto& [name, item] : m_names) choices += (choices.empty() ? "" : ", ") + name;
    return choices;
  }

  std::vector<std::pair<std::string, E>> m_names;
};

}  // namespace engine::detail
