// Each authored field type: the JSON it accepts and what it sets, and the values it refuses, with an
// error that names the file and the JSON path.
#include <cmath>
#include <functional>
#include <limits>

#include "ContentTestSupport.h"

namespace content_test {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Pastes `value` in as raw JSON, so a string must bring its own quotes. WithField("speed", "4")
// gives {"name": "T", "components": [{"type": "AllTypes", "fields": {"speed": 4}}]}. Nothing is
// escaped.
std::string WithField(std::string_view field, std::string_view value) {
  return std::string(R"({"name": "T", "components": [{"type": "AllTypes", "fields": {")") + std::string(field) +
         "\": " + std::string(value) + "}}]}";
}

class FieldValueTest : public ContentFixture {};

// One accepted value: the JSON text for a field, and a check that runs on the component after the
// template was loaded and instantiated.
struct GoodCase {
  const char* field;
  const char* json;
  std::function<void(const AllTypes&)> check;
};

TEST_F(FieldValueTest, GoodValuesSetTheirFields) {
  // Some rows sit on an edge. 3.0 counts as a whole number. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so it arrives intact only if it is not read through one. The quaternion
  // [0, 0, 2, 0] is brought to length 1, giving (0, 0, 1, 0). A colour without alpha gets alpha 1,
  // hex digits may be lower case, and the hex alpha 80 is 128, hence 128 / 255.
  const GoodCase cases[] = {
      {"flag", "true", [](const AllTypes& c) { EXPECT_TRUE(c.flag); }},
      {"count", "-42", [](const AllTypes& c) { EXPECT_EQ(c.count, -42); }},
      {"count", "3.0", [](const AllTypes& c) { EXPECT_EQ(c.count, 3); }},
      {"small", "255", [](const AllTypes& c) { EXPECT_EQ(c.small, 255); }},
      {"big", "9007199254740993", [](const AllTypes& c) { EXPECT_EQ(c.big, 9007199254740993LL); }},
      {"speed", "2.5", [](const AllTypes& c) { EXPECT_FLOAT_EQ(c.speed, 2.5f); }},
      {"speed", "3", [](const AllTypes& c) { EXPECT_FLOAT_EQ(c.speed, 3.0f); }},
      {"speed", R"("-Infinity")", [](const AllTypes& c) { EXPECT_TRUE(std::isinf(c.speed) && c.speed < 0); }},
      {"precise", "0.1", [](const AllTypes& c) { EXPECT_EQ(c.precise, 0.1); }},
      {"label", R"("héro")", [](const AllTypes& c) { EXPECT_EQ(c.label, "héro"); }},
      {"v2", "[1, 2]", [](const AllTypes& c) { EXPECT_EQ(c.v2, Vector2(1, 2)); }},
      {"v3", "[1, 2, 3]", [](const AllTypes& c) { EXPECT_EQ(c.v3, Vector3(1, 2, 3)); }},
      {"v4", "[1, 2, 3, 4]", [](const AllTypes& c) { EXPECT_EQ(c.v4, Vector4(1, 2, 3, 4)); }},
      {"turn", "[0, 90, 0]", [](const AllTypes& c) { EXPECT_EQ(c.turn, Quaternion::Euler(0, 90, 0)); }},
      {"turn", "[0, 0, 2, 0]", [](const AllTypes& c) { EXPECT_EQ(c.turn, Quaternion(0, 0, 1, 0)); }},
      {"tint", "[1, 0, 0]", [](const AllTypes& c) { EXPECT_EQ(c.tint, Color(1, 0, 0, 1)); }},
      {"tint", "[0, 0, 1, 0.5]", [](const AllTypes& c) { EXPECT_EQ(c.tint, Color(0, 0, 1, 0.5f)); }},
      {"tint", R"("#FF000080")", [](const AllTypes& c) { EXPECT_EQ(c.tint, Color(1, 0, 0, 128 / 255.0f)); }},
      {"tint", R"("#00ff00")", [](const AllTypes& c) { EXPECT_EQ(c.tint, Color(0, 1, 0, 1)); }},
      {"curve", R"({"keys": [[0, 0, 0, 1], [1, 1, 1, 0]]})",
       [](const AllTypes& c) {
         // A fatal assertion leaves only this lambda, not the whole test, but that is enough to
         // keep the indexing below within the curve.
         ASSERT_EQ(c.curve.Length(), 2);
         EXPECT_FLOAT_EQ(c.curve[0].outTangent, 1.0f);
         EXPECT_FLOAT_EQ(c.curve.Evaluate(1.0f), 1.0f);
       }},
      {"curve", R"({"keys": [{"time": 1, "value": 5}, {"time": 0, "value": 2, "outTangent": "Infinity"}]})",
       [](const AllTypes& c) {
         // The keys are authored with time 1 before time 0 and come out sorted by time, so index 0
         // is the key with value 2. In the object form the tangents may be left out.
         ASSERT_EQ(c.curve.Length(), 2);
         EXPECT_FLOAT_EQ(c.curve[0].value, 2.0f);
         EXPECT_FLOAT_EQ(c.curve.Evaluate(0.5f), 2.0f);  // the infinite tangent makes a step
       }},
      {"mode", R"("Run")", [](const AllTypes& c) { EXPECT_EQ(c.mode, Mode::Run); }},
      {"modes", R"(["Run", "Walk"])",
       [](const AllTypes& c) {
         // The outer parentheses keep the preprocessor from taking the comma inside the braces as
         // a separator between macro arguments.
         EXPECT_EQ(c.modes, (std::vector{Mode::Run, Mode::Walk}));
       }},
      {"weights", "[]", [](const AllTypes& c) { EXPECT_TRUE(c.weights.empty()); }},
      {"weights", "[0.5, 2]",
       [](const AllTypes& c) {
         EXPECT_EQ(c.weights, (std::vector{0.5f, 2.0f}));
       }},
      {"path", "[[0, 0, 0], [1, 0, 0]]",
       [](const AllTypes& c) {
         EXPECT_EQ(c.path, (std::vector{Vector3(0, 0, 0), Vector3(1, 0, 0)}));
       }},
      {"names", R"(["a", "b"])",
       [](const AllTypes& c) {
         EXPECT_EQ(c.names, (std::vector<std::string>{"a", "b"}));
       }},
      {"switches", "[true, false, true]",
       [](const AllTypes& c) {
         EXPECT_EQ(c.switches, (std::vector<bool>{true, false, true}));
       }},
  };
  for (const GoodCase& item : cases) {
    // All rows share the same assertions, so the trace is what tells which field and value a
    // failure belongs to.
    SCOPED_TRACE(std::string(item.field) + " = " + item.json);
    // Each row gets an object of its own, so a value set by one row cannot make a later one pass.
    engine::GameObject* object = Make(WithField(item.field, item.json));
    // Make returns null after reporting an error, and the check would dereference it. Stopping
    // here ends the whole test, so later rows do not run.
    ASSERT_NE(object, nullptr);
    item.check(*object->GetComponent<AllTypes>());
  }
}

TEST_F(FieldValueTest, FieldsLeftOutKeepTheirDefaults) {
  // Only speed is authored. The values below come from the member initialisers in AllTypes, and a
  // reference left out is null.
  engine::GameObject* object = Make(WithField("speed", "4"));
  const AllTypes& fields = *object->GetComponent<AllTypes>();
  EXPECT_EQ(fields.count, 7);
  EXPECT_EQ(fields.label, "default");
  EXPECT_EQ(fields.tint, Color::white);
  EXPECT_EQ(fields.target, nullptr);
}

// One refused value. `where` points below the field when only a part of the value is wrong, such
// as "/1" for the second item of an array, and is empty when the value as a whole is refused.
struct BadCase {
  const char* field;
  const char* json;
  // The message after "T.json: <path>: "; the path is always /components/0/fields/<field> plus `where`.
  const char* where;
  const char* message;
};

TEST_F(FieldValueTest, BadValuesAreErrorsNamingFileAndPath) {
  // Limits come from the C++ type of the field: 3000000000 exceeds a 32-bit int, 256 a uint8_t,
  // and 1e300 is a valid double but too large for a float. "Swim" is refused although Mode has it,
  // since it was registered without that name. Of two curve keys at the same time, the second is
  // the one reported, hence "/keys/1".
  const BadCase cases[] = {
      {"flag", "1", "", "expected true or false, got 1"},
      {"count", "2.5", "", "expected a whole number, got 2.5"},
      {"count", R"("7")", "", R"(expected a whole number, got "7")"},
      {"count", "3000000000", "", "3000000000 is out of range (-2147483648..2147483647)"},
      {"small", "-1", "", "-1 is out of range (0..255)"},
      {"small", "256", "", "256 is out of range (0..255)"},
      {"speed", R"("fast")", "", R"(expected a number, got "fast")"},
      {"speed", "1e300", "", "1e+300 is out of range (a float)"},
      {"speed", "null", "", "expected a number, got null"},
      // A long string is cut short in the message, never inside a character.
      {"speed", R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé and more")", "",
       R"(expected a number, got "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...")"},
      {"speed", R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa日本 and more")", "",
       R"(expected a number, got "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...")"},
      {"label", "5", "", "expected a string, got 5"},
      {"v2", "[1, 2, 3]", "", "expected an array of 2 numbers, got an array of 3 items"},
      {"v3", "[1, 2]", "", "expected an array of 3 numbers, got an array of 2 items"},
      {"v3", "[1, true, 3]", "/1", "expected a number, got true"},
      {"v4", "{}", "", "expected an array of 4 numbers, got an object"},
      {"turn", "[0, 0]", "", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
      {"turn", "[0, 0, 0, 0]", "", "a quaternion of length 0 is no rotation"},
      {"tint", "[1, 0]", "", "expected a colour [r, g, b], [r, g, b, a]"},
      {"tint", R"("#GG0000")", "", "expected a colour \"#RRGGBB\""},
      {"tint", R"("FF0000")", "", "expected a colour \"#RRGGBB\""},
      {"curve", "[[0, 0, 0, 0]]", "", "expected a curve {\"keys\": [...]}"},
      {"curve", R"({"keys": [[0, 0]]})", "/keys/0", "expected a key [time, value, inTangent, outTangent]"},
      {"curve", R"({"keys": [{"time": 0}]})", "/keys/0/value", "missing"},
      {"curve", R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "/keys/0/slope", "unknown key \"slope\""},
      {"curve", R"({"keys": [[0, 0, 0, 0], [0, 1, 0, 0]]})", "/keys/1", "a key at time 0 already exists"},
      {"curve", R"({"key": []})", "/key", "unknown key \"key\""},
      {"mode", R"("Fly")", "", "unknown name \"Fly\": expected one of Walk, Run"},
      {"mode", "1", "", "expected one of Walk, Run, got 1"},
      {"modes", R"(["Run", "Swim"])", "/1", "unknown name \"Swim\""},
      {"weights", "0.5", "", "expected an array, got 0.5"},
      {"weights", R"([1, "two"])", "/1", R"(expected a number, got "two")"},
      {"path", "[[0, 0, 0], [1, 0]]", "/1", "expected an array of 3 numbers"},
  };
  for (const BadCase& item : cases) {
    SCOPED_TRACE(std::string(item.field) + " = " + item.json);
    // For the v3 row with [1, true, 3] this gives "T.json: /components/0/fields/v3/1: expected a
    // number, got true".
    const std::string expected =
        std::string("T.json: /components/0/fields/") + item.field + item.where + ": " + item.message;
    // Only loads and never instantiates, so a bad value has to be refused while the template is
    // parsed. If nothing is thrown, LoadError reports a failure and returns an empty string, which
    // then fails the check below too.
    const std::string error = LoadError(WithField(item.field, item.json));
    // Only the start is compared, because some rows hold just the first part of the message: the
    // "Swim" row leaves out the list of expected names that the "Fly" row spells out.
    EXPECT_TRUE(error.starts_with(expected)) << error << "\n  expected it to start with\n" << expected;
  }
}

TEST_F(FieldValueTest, PrivateFieldsRegisterThroughReflect) {
  engine::GameObject* object =
      Make(R"({"name": "S", "components": [{"type": "Secretive", "fields": {"speed": 3, "mode": "Run"}}]})");
  // Secretive is registered without Field calls from outside, so these values can arrive only
  // through its static Reflect, which as a member may name the private fields.
  const Secretive& secretive = *object->GetComponent<Secretive>();
  EXPECT_FLOAT_EQ(secretive.speed(), 3.0f);
  EXPECT_EQ(secretive.mode(), Mode::Run);
}

}  // namespace
}  // namespace content_test
