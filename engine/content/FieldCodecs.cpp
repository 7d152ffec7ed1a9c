/*
 * Converts JSON values to field values and back, checking the JSON type before using a value. A
 * mismatch goes to context.Fail, which throws, so the code after a check can rely on it. Readers
 * of arrays, curves, colours and rotations extend the JsonPath for each element and take their
 * numbers through ReadFloat, so an error names the exact element. References are the exception:
 * Read and Write leave them to the context, and Resolve turns a parsed target into an object for
 * each instance.
 */
#include "engine/content/FieldCodecs.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// JSON has no literal for these values, so they travel as strings. ReadNumber and WriteNumber
// share the spellings, which keeps a written value readable.
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kNaN = "NaN";

// Stream formatting keeps messages short: 0.5 prints as 0.5, where std::to_string would give
// 0.500000.
std::string FormatNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Plural(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Accepts two forms. The array needs all four numbers in order; the object needs only time and
// value, and a tangent left out keeps the Keyframe default.
Keyframe ReadKey(const json& value, const JsonPath& at, const ReadContext& context) {
  if (value.is_array()) {
    if (value.size() != 4)
      context.Fail(
          at, "expected a key [time, value, inTangent, outTangent], got an array of " + std::to_string(value.size()));
    float f[4];
    for (size_t i = 0; i < 4; ++i) f[i] = ReadFloat(value[i], at.Index(i), context);
    return Keyframe(f[0], f[1], f[2], f[3]);
  }
  if (!value.is_object())
    context.Fail(at, "expected a key [time, value, inTangent, outTangent] or {\"time\": t, \"value\": v}, got " +
                         DescribeJson(value));
  // Runs before the test for missing keys, so a misspelt "tme" is reported as unknown, with the
  // accepted names, rather than as a missing "time".
  CheckKeys(value, at, context, {"time", "value", "inTangent", "outTangent"});
  // The const operator[] used below has undefined behaviour on an absent key, so presence must be
  // settled first.
  for (const char* required : {"time", "value"})
    if (!value.contains(required)) context.Fail(at.Key(required), "missing (a key needs a time and a value)");
  Keyframe key;
  key.time = ReadFloat(value["time"], at.Key("time"), context);
  key.value = ReadFloat(value["value"], at.Key("value"), context);
  if (value.contains("inTangent")) key.inTangent = ReadFloat(value["inTangent"], at.Key("inTangent"), context);
  if (value.contains("outTangent")) key.outTangent = ReadFloat(value["outTangent"], at.Key("outTangent"), context);
  return key;
}

}  // namespace

// Stops at the first key that is not in the known list; it does not check that the known ones are
// present.
void CheckKeys(const json& value, const JsonPath& at, const ReadContext& context,
               std::initializer_list<std::string_view> known) {
  for (const auto& [key, item] : value.items()) {
    bool found = false;
    for (std::string_view name : known) found = found || key == name;
    if (found) continue;
    std::string expected;
    for (std::string_view name : known) expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    context.Fail(at.Key(key), "unknown key \"" + key + "\" (expected " + expected + ")");
  }
}

std::string DescribeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::array: return "an array of " + Plural(value.size(), "item");
    case json::value_t::object: return "an object";
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Long strings are cut: the message must stay one readable line. The cut goes where a character
      // starts, since half a UTF-8 sequence is text no JSON writer takes.
      if (text.size() > 40) {
        // Counts bytes: 37 plus the three dots makes 40. Bytes of the form 10xxxxxx continue a
        // character, so if one spans bytes 36 to 38 the cut steps back from 37 to 36 and drops it
        // whole.
        std::size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // Wrapping the shortened text in json again restores the quotes and escapes that dump()
        // gives the uncut strings.
        return json(text.substr(0, cut) + "...").dump();
      }
      return value.dump();
    }
    default: return value.dump();
  }
}

bool ReadBool(const json& value, const JsonPath& at, const ReadContext& context) {
  if (!value.is_boolean()) context.Fail(at, "expected true or false, got " + DescribeJson(value));
  return value.get<bool>();
}

std::string ReadString(const json& value, const JsonPath& at, const ReadContext& context) {
  if (!value.is_string()) context.Fail(at, "expected a string, got " + DescribeJson(value));
  return value.get<std::string>();
}

double ReadNumber(const json& value, const JsonPath& at, const ReadContext& context) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == kInfinity) return std::numeric_limits<double>::infinity();
    if (text == kNegativeInfinity) return -std::numeric_limits<double>::infinity();
    if (text == kNaN) return std::numeric_limits<double>::quiet_NaN();
  }
  context.Fail(at, "expected a number, got " + DescribeJson(value));
}

float ReadFloat(const json& value, const JsonPath& at, const ReadContext& context) {
  const double number = ReadNumber(value, at, context);
  // Infinity and NaN pass, since float can hold them. A finite 1e39 is refused, because converting
  // a double beyond float's range is undefined.
  if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
    FailOutOfRange(value, at, context, "a float");
  return static_cast<float>(number);
}

// The library would dump a non-finite number as null, which ReadNumber rejects, hence the strings.
json WriteNumber(double value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
  return value;
}

// The caller provides room for count floats. If an element fails, those before it have already
// been written to out.
void ReadFloats(const json& value, const JsonPath& at, const ReadContext& context, float* out, size_t count) {
  if (!value.is_array() || value.size() != count) {
    context.Fail(at, "expected an array of " + Plural(count, "number") + ", got " + DescribeJson(value));
  }
  for (size_t i = 0; i < count; ++i) out[i] = ReadFloat(value[i], at.Index(i), context);
}

json WriteFloats(const float* values, size_t count) {
  json out = json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(WriteNumber(values[i]));
  return out;
}

Color ReadColor(const json& value, const JsonPath& at, const ReadContext& context) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (!text.starts_with('#')) context.Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.dump());
    const auto color = Color::FromHtml(text);
    if (!color) context.Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.dump());
    return *color;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    context.Fail(at, "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + DescribeJson(value));
  // Alpha starts at 1, so [1, 0, 0] becomes opaque (1, 0, 0, 1). Channels are not clamped here.
  float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i) f[i] = ReadFloat(value[i], at.Index(i), context);
  return Color(f[0], f[1], f[2], f[3]);
}

Quaternion ReadQuaternion(const json& value, const JsonPath& at, const ReadContext& context) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    context.Fail(at, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + DescribeJson(value));
  float f[4];
  for (size_t i = 0; i < value.size(); ++i) f[i] = ReadFloat(value[i], at.Index(i), context);
  // The array length picks the meaning: three numbers are Euler degrees, four are x, y, z, w. With
  // three, f[3] is never set, so this return must come before the quaternion is built.
  if (value.size() == 3) return Quaternion::Euler(f[0], f[1], f[2]);
  // Dot(q, q) is the squared length, so the limit 1e-12 rejects lengths below 1e-6.
  const Quaternion q(f[0], f[1], f[2], f[3]);
  // A zero quaternion is no rotation at all; normalising it would give NaNs.
  if (Quaternion::Dot(q, q) < 1e-12f) context.Fail(at, "a quaternion of length 0 is no rotation");
  // Authored quaternions need not be unit length: [0, 0, 0, 2] has squared length 4 and comes out
  // as [0, 0, 0, 1].
  return q.Normalized();
}

AnimationCurve ReadCurve(const json& value, const JsonPath& at, const ReadContext& context) {
  if (!value.is_object()) context.Fail(at, "expected a curve {\"keys\": [...]}, got " + DescribeJson(value));
  CheckKeys(value, at, context, {"keys"});
  if (!value.contains("keys")) context.Fail(at.Key("keys"), "missing (a curve is {\"keys\": [...]})");
  const json& keys = value["keys"];
  const JsonPath keysAt = at.Key("keys");
  if (!keys.is_array()) context.Fail(keysAt, "expected an array of keys, got " + DescribeJson(keys));
  std::vector<Keyframe> frames;
  frames.reserve(keys.size());
  // Each key is compared with all earlier ones, so duplicates are found even when the keys are not
  // in time order. The match is exact, after conversion to float. An empty array is accepted.
  for (size_t i = 0; i < keys.size(); ++i) {
    const JsonPath keyAt = keysAt.Index(i);
    const Keyframe key = ReadKey(keys[i], keyAt, context);
    // The curve would drop the second key silently; in content that is a mistake worth naming.
    for (const Keyframe& earlier : frames)
      if (earlier.time == key.time) context.Fail(keyAt, "a key at time " + FormatNumber(key.time) + " already exists");
    frames.push_back(key);
  }
  return AnimationCurve(std::move(frames));
}

json WriteCurve(const AnimationCurve& curve) {
  json keys = json::array();
  for (const Keyframe& key : curve.Keys()) {
    // Same order as the array form in ReadKey, with both tangents written out, so reading back
    // does not depend on Keyframe defaults.
    const float f[] = {key.time, key.value, key.inTangent, key.outTangent};
    keys.push_back(WriteFloats(f, 4));
  }
  return json{{"keys", std::move(keys)}};
}

WholeNumber ReadWholeNumber(const json& value, const JsonPath& at, const ReadContext& context) {
  WholeNumber number;
  // Must be tested first, because is_number_integer() is also true for unsigned values. Read as
  // signed, 18446744073709551615 would turn into -1.
  if (value.is_number_unsigned()) {
    number.isUnsigned = true;
    number.unsignedValue = value.get<std::uint64_t>();
    return number;
  }
  if (value.is_number_integer()) {
    number.signedValue = value.get<std::int64_t>();
    return number;
  }
  // A float is accepted when it has no fraction: 3.0 gives 3, while 2.5 fails.
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::trunc(d) != d) context.Fail(at, "expected a whole number, got " + value.dump());
    // Beyond 2^63 a double is no longer an exact integer of any use; call it out of range.
    if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) FailOutOfRange(value, at, context, "64 bits");
    // The range check makes this cast defined. -2^63 fits and passes; 2^63 is one above the
    // largest int64 and was refused.
    number.signedValue = static_cast<std::int64_t>(d);
    return number;
  }
  context.Fail(at, "expected a whole number, got " + DescribeJson(value));
}

// The range is free text from the caller, giving messages such as "1e+39 is out of range (a
// float)".
void FailOutOfRange(const json& value, const JsonPath& at, const ReadContext& context, std::string range) {
  context.Fail(at, value.dump() + " is out of range (" + range + ")");
}

ReferenceTarget Codec<Ref<GameObject>>::Read(const json& value, const JsonPath& at, ReadContext& context) const {
  return context.ReadReference(value, at, ReferenceQueryFor<GameObject>());
}

Ref<GameObject> Codec<Ref<GameObject>>::Resolve(const Prepared& target, const InstanceContext& instance) const {
  // The sign test guards the lookup: ObjectAt casts to size_t, so the default node of -1 would
  // become a huge index. Targets without a node use the outside reference.
  if (target.node >= 0) return Ref<GameObject>(instance.ObjectAt(target.node));
  return target.outside.As<GameObject>();
}

json Codec<Ref<GameObject>>::Write(const Ref<GameObject>& value, WriteContext& context) const {
  return context.WriteReference(value.Get());
}

}  // namespace engine::detail
