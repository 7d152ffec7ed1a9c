// Host functions called from Lua: conversions in both directions, errors in both directions (with
// every C++ destructor run), overloads.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "LuaTestSupport.h"
#include "engine/lua/Lua.h"

namespace engine::lua {
namespace {

// Counts how many of it are alive, to prove that an error unwound through a C++ frame.
struct Guard {
  static inline int alive = 0;
  Guard() { ++alive; }
  ~Guard() { --alive; }
  // Not copyable, so each count stands for exactly one C++ scope.
  Guard(const Guard&) = delete;
};

// The negative value on a 16-bit base checks that the sign survives: -3 must not come back as
// 65533.
enum class Channel : std::int16_t { Cn = 1, Tw = 2, Global = -3 };

class ExportTest : public test::LuaTest {
 protected:
  // The count is static and outlives a single test, so each one starts it from zero.
  void SetUp() override { Guard::alive = 0; }
};

TEST_F(ExportTest, ValuesRoundTripThroughAnExportedFunction) {
  env().ExportFunction("Echo.Int64", [](std::int64_t v) { return v; });
  env().ExportFunction("Echo.UInt8", [](std::uint8_t v) { return v; });
  env().ExportFunction("Echo.Double", [](double v) { return v; });
  env().ExportFunction("Echo.Float", [](float v) { return v; });
  env().ExportFunction("Echo.Bool", [](bool v) { return v; });
  env().ExportFunction("Echo.String", [](const std::string& v) { return v; });
  // The returned view points at the argument's own characters, so they must stay valid until the
  // result has been pushed.
  env().ExportFunction("Echo.View", [](std::string_view v) { return v; });
  // A vector of bytes crosses as a Lua string, while the vector of int below crosses as a table.
  env().ExportFunction("Echo.Bytes", [](std::vector<std::uint8_t> v) { return v; });
  env().ExportFunction("Echo.List", [](const std::vector<int>& v) { return v; });
  // The keys are strings on the C++ side, so the number key 7 comes back as '7'.
  env().ExportFunction("Echo.Map", [](std::map<std::string, double> v) { return v; });
  env().ExportFunction("Echo.Optional", [](std::optional<int> v) { return v; });
  env().ExportFunction("Echo.Enum", [](Channel v) { return v; });
  env().ExportFunction("Echo.Any", [](std::any v) { return v; });

  struct Case {
    const char* function;
    const char* argument;  // a Lua expression
    const char* check;     // true when the echoed value `r` is right
  };
  // The values sit at edges. 9007199254740993 is 2^53 + 1, which a double would round to
  // 9007199254740992. The integer 3 returns from Echo.Double as a float, and 0.5 is exact in
  // single precision. The string holds four bytes, 'a', zero, 'b' and 255, so a conversion that
  // stopped at the zero would lose three of them.
  const Case cases[] = {
      {"Int64", "math.mininteger", "r == math.mininteger and math.type(r) == 'integer'"},
      {"Int64", "9007199254740993", "r == 9007199254740993 and tostring(r) == '9007199254740993'"},
      {"UInt8", "255", "r == 255"},
      {"Double", "0.1", "r == 0.1"},
      {"Double", "3", "r == 3.0 and math.type(r) == 'float'"},
      {"Float", "0.5", "r == 0.5"},
      {"Bool", "true", "r == true"},
      {"String", "'a\\0b\\255'", "r == 'a\\0b\\255' and #r == 4"},
      {"View", "'view\\0x'", "r == 'view\\0x'"},
      {"Bytes", "'\\0\\1\\2\\0'", "r == '\\0\\1\\2\\0'"},
      {"List", "{3, 1, 2}", "r[1] == 3 and r[2] == 1 and r[3] == 2 and #r == 3"},
      {"Map", "{ a = 1.5, [7] = 2 }", "r.a == 1.5 and r['7'] == 2"},
      {"Optional", "nil", "r == nil"},
      {"Optional", "4", "r == 4"},
      {"Enum", "-3", "r == -3"},
      {"Any", "'kept'", "r == 'kept'"},
  };
  for (const Case& c : cases) {
    // The first case becomes "local r = Echo.Int64(math.mininteger) return r == math.mininteger
    // and math.type(r) == 'integer'".
    const std::string code = std::string("local r = Echo.") + c.function + "(" + c.argument + ") return " + c.check;
    EXPECT_TRUE(Eval<bool>(code)) << code;
  }
  // Tables compare by identity, so a copy with the same contents would fail here.
  EXPECT_TRUE(Eval<bool>("local x = {} return Echo.Any(x) == x")) << "an opaque value comes back as itself";
}

TEST_F(ExportTest, ArgumentsThatDoNotFitAreErrorsNamingTheArgument) {
  env().ExportFunction("Host.Take", [](int, std::string_view, std::uint8_t) {});
  // Arguments are checked from the left, so the last case blames #1 although #2 is wrong as well.
  // There 2^40 is a float with a whole value: it converts to 1099511627776 and then fails the
  // range of int, whereas 1.5 already fails as a non-integer.
  const test::ErrorCase cases[] = {
      {"Host.Take('x', 'a', 1)", "bad argument #1 to 'Host.Take' (integer expected, got string)"},
      {"Host.Take(1.5, 'a', 1)", "bad argument #1 to 'Host.Take' (number has no integer representation)"},
      {"Host.Take(1, {}, 1)", "bad argument #2 to 'Host.Take' (string expected, got table)"},
      {"Host.Take(1, 'a', 256)", "bad argument #3 to 'Host.Take' (integer 256 is out of range for unsigned char)"},
      {"Host.Take(1, 'a')", "bad argument #3 to 'Host.Take' (integer expected, got no value)"},
      {"Host.Take(2^40, {}, 1)", "bad argument #1 to 'Host.Take' (integer 1099511627776 is out of range for int)"},
  };
  test::ExpectErrors(env(), cases);
  EXPECT_NE(ErrorOf("Host.Take()").find("[string \"chunk\"]:1: bad argument #1"), std::string::npos)
      << "the error points at the script's line";
}

TEST_F(ExportTest, HostExceptionsBecomeLuaErrorsAfterEveryCppLocalIsGone) {
  // A Lua error that jumped straight out of this frame would skip the destructors of guard and of
  // the strings. The exception has to unwind the frame first and become a Lua error afterwards.
  env().ExportFunction("Host.Throw", [](std::string message) {
    Guard guard;
    std::string local = "a heap string the unwinding must free, longer than the small-string buffer";
    throw std::runtime_error(message);
  });
  env().ExportFunction("Host.Nested", [this](std::string code) {
    Guard guard;
    // A Lua error raised inside this call reaches here as an exception, so `guard` still dies.
    env().DoString(code, "nested");
  });

  // The third case crosses the border twice: Host.Nested runs a chunk that calls Host.Throw, whose
  // exception becomes a Lua error, then an exception again in Host.Nested, then a Lua error for
  // the outer script. Two guards are alive at the deepest point, and both must be gone at the end.
  const test::ErrorCase cases[] = {
      {"Host.Throw('disk full')", "Host.Throw: disk full"},
      {"Host.Nested(\"error('from inside')\")", "nested\"]:1: from inside"},
      {"Host.Nested(\"Host.Throw('deep')\")", "Host.Throw: deep"},
      {"Host.Nested('return +')", "Host.Nested: [string \"nested\"]:1:"},
  };
  for (const test::ErrorCase& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(Guard::alive, 0);
  }
  // The script can catch it like any Lua error and go on.
  EXPECT_TRUE(Eval<bool>("local ok, e = pcall(Host.Throw, 'caught') return not ok and e:find('caught') ~= nil"));
  EXPECT_EQ(Guard::alive, 0);
}

TEST_F(ExportTest, ScriptCallbacksPassedToTheHostBecomeStdFunctions) {
  std::function<int(int)> kept;
  // The callback is kept beyond the call that passed it, so the std::function must hold its own
  // reference to the script function.
  env().ExportFunction("Host.Keep", [&kept](std::function<int(int)> callback) { kept = std::move(callback); });
  env().ExportFunction("Host.Give", [&kept] { return kept; });
  // base is captured by value because the returned function is called after Host.Adder has ended:
  // 10 + 5 gives 15.
  env().ExportFunction("Host.Adder",
                       [](int base) { return std::function<int(int)>([base](int x) { return base + x; }); });
  Run("function Double(x) return x * 2 end Host.Keep(Double)");
  ASSERT_TRUE(kept);
  EXPECT_EQ(Balanced([&] { return kept(21); }), 42);
  // Wrapping the std::function in a new Lua function would work when called but would fail this
  // identity test.
  EXPECT_TRUE(Eval<bool>("return Host.Give() == Double")) << "a script function goes back as itself";
  EXPECT_EQ(Eval<int>("return Host.Adder(10)(5)"), 15);
  // A nil argument empties the stored function instead of raising an error.
  Run("Host.Keep(nil)");
  EXPECT_FALSE(kept);
  // Storing the callback does not run it. The error appears once the host calls it below, and
  // reaches C++ as a LuaError.
  Run("Host.Keep(function() error('in callback') end)");
  EXPECT_THROW(Balanced([&] { kept(1); }), LuaError);
}

TEST_F(ExportTest, HostFunctionsAndTheirCallbacksWorkInsideCoroutines) {
  env().ExportFunction("Host.Apply", [](Function<int(int)> fn, int x) { return fn(x); });
  // The first call passes 20, which Host.Apply doubles, and yields 40. The second resumes with 100
  // as next and returns 101, so the sum is 141.
  EXPECT_EQ(Eval<int>(R"(
    local co = coroutine.wrap(function(x)
      local doubled = Host.Apply(function(v) return v * 2 end, x)
      local next = coroutine.yield(doubled)
      return Host.Apply(function(v) return v + 1 end, next)
    end)
    return co(20) + co(100)
  )"),
            40 + 101);
  // A host call into Lua runs on the main thread, so a callback cannot yield the coroutine it came from.
  const std::string error = ErrorOf("coroutine.wrap(function() Host.Apply(coroutine.yield, 1) end)()");
  EXPECT_NE(error.find("Host.Apply: attempt to yield from outside a coroutine"), std::string::npos) << error;
}

TEST_F(ExportTest, TuplesPushTheReturnValueFirstThenTheOutValues) {
  env().ExportFunction("Bridge.RayCast", [](double x) { return std::make_tuple(x > 0, x * 2, std::string("hit")); });
  env().ExportFunction("Bridge.None", [] {});
  // For 1.5 the tuple is true, 3 and "hit", and each element becomes a result of its own.
  EXPECT_TRUE(Eval<bool>("local hit, d, what = Bridge.RayCast(1.5) return hit and d == 3 and what == 'hit'"));
  // select('#') tells no results from a single nil, so a void function must push nothing at all.
  EXPECT_EQ(Eval<int>("return select('#', Bridge.None())"), 0);
}

TEST_F(ExportTest, OverloadsAreChosenByTheArguments) {
  env().ExportFunction("Pick", [](int) { return std::string("int"); });
  env().ExportFunction("Pick", [](const std::string&) { return std::string("string"); });
  env().ExportFunction("Pick", [](double, double) { return std::string("two numbers"); });
  // The optional last parameter lets this overload accept both a lone boolean and a boolean
  // followed by an integer.
  env().ExportFunction("Pick", [](bool, std::optional<int>) { return std::string("flag"); });
  struct Case {
    const char* args;
    const char* chosen;
  };
  // The string '3' must choose the string overload, even though Lua itself would convert it to a
  // number in arithmetic. A single 3 cannot match the overload with two numbers.
  const Case cases[] = {
      {"3", "int"}, {"'3'", "string"}, {"1, 2.5", "two numbers"}, {"true", "flag"}, {"false, 4", "flag"}};
  for (const Case& c : cases)
    EXPECT_EQ(Eval<std::string>(std::string("return Pick(") + c.args + ")"), c.chosen) << c.args;
  const std::string error = ErrorOf("Pick({})");
  EXPECT_NE(error.find("no overload of 'Pick' takes (table)"), std::string::npos) << error;
}

TEST_F(ExportTest, LuaValuesPassThroughTheHostUntouched) {
  // Declared outside the chunk, the value outlives it. Nothing in the script keeps the table, so
  // this reference alone must protect it from collection.
  Value held;
  env().ExportFunction("Host.Hold", [&held](Value value) { held = value; });
  env().ExportFunction("Host.Field", [](const Table& table, const std::string& key) { return table.Get<int>(key); });
  Run("Host.Hold({ n = 5 })");
  EXPECT_EQ(held.Type(), ValueType::Table);
  EXPECT_EQ(held.As<Table>().Get<int>("n"), 5);
  // The table is empty, so the read reaches __index, which returns the length of the key: 'four'
  // gives 4.
  EXPECT_EQ(Eval<int>("return Host.Field(setmetatable({}, { __index = function(_, k) return #k end }), 'four')"), 4)
      << "host reads see __index";
  // The failure passes from __index through the host's Get and back to the calling script with its
  // message intact.
  const std::string error =
      ErrorOf("Host.Field(setmetatable({}, { __index = function() error('no such field') end }), 'x')");
  EXPECT_NE(error.find("no such field"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::lua
