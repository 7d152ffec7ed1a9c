/*
 * Checks a Lua module that turns JSON text into Lua values and back. Each test opens the module in
 * a new Lua state, hands text over as a global and compares results, or errors starting with
 * "error: ", as strings. The cases cover exact numbers, string escapes, the choice between array
 * and object, the depth limit and the place an error names. Many run encode on the output of
 * decode, so the two directions check each other. One test also lets the garbage collector run
 * decodes in the middle of another decode.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/lua/RapidJsonModule.h"
#include "tests/engine/lua/LuaModuleTest.h"

namespace engine::lua {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class RapidJsonTest : public test::LuaModuleTest {
 protected:
  void SetUp() override {
    LuaModuleTest::SetUp();
    Open("rapidjson", OpenRapidJson);
  }

  // The text goes in through a global, so quotes, backslashes and NUL bytes need no Lua escaping.
  // The probe is an expression over the decoded value v; a failed decode gives the error text
  // before the probe runs.
  std::string Decode(const std::string& text, const char* probe = "v") {
    SetGlobal("text", text);
    return Eval(std::string("local v = rapidjson.decode(text) return ") + probe);
  }
};

TEST_F(RapidJsonTest, CanonicalTextSurvivesDecodeAndEncode) {
  // Canonical means as the encoder itself writes it: no spaces, keys in sorted order, shortest
  // numbers. Empty arrays and objects both decode to empty tables, so "[[],[{}]]" comes back
  // intact just because decoded arrays carry a mark.
  const char* const kTexts[] = {
      "[]",
      "{}",
      "[1,2,3]",
      R"({"a":1,"b":[true,false,null],"c":{}})",
      "[null,1,null]",
      R"("x")",
      "0",
      "-5",
      "1.5",
      "[[],[{}]]",
      R"({"1":"one","2":[]})",
      "[9223372036854775807,-9223372036854775808]",
      "[0.1,1e+300,5e-324,-0.0,1.0]",
      R"({"s":"a\"b\\c\n\t\u0001","é":"日本"})",
  };
  for (const char* text : kTexts) {
    SetGlobal("text", text);
    // Lua gives no fixed order for table keys, so the comparison needs sort_keys.
    EXPECT_EQ(Eval("return rapidjson.encode(rapidjson.decode(text), {sort_keys = true})"), text);
  }
}

TEST_F(RapidJsonTest, IntegersStayIntegersAndEveryOtherNumberIsAFloat) {
  // A fraction or an exponent makes a float, and so does an integer outside 64 bits:
  // 9223372036854775808 is one above math.maxinteger. "-0" is integer 0, as integers have no
  // signed zero. The smallest double is about 4.94e-324, so 2.5e-324, just over half of it, rounds
  // up to it while -2.4e-324 rounds to -0.0.
  const struct {
    const char* text;
    const char* value;
  } kCases[] = {
      {"1", "integer 1"},
      {"-0", "integer 0"},
      {"9223372036854775807", "integer 9223372036854775807"},
      {"-9223372036854775808", "integer -9223372036854775808"},
      {"1.0", "float 1.0"},
      {"1e2", "float 100.0"},
      {"1E-2", "float 0.01"},
      {"-0.0", "float -0.0"},
      {"9223372036854775808", "float 9.2233720368548e+18"},
      {"-9223372036854775809", "float -9.2233720368548e+18"},
      // A zero significand with an exponent, and numbers below the smallest double: signed zeros.
      {"-0e210", "float -0.0"},
      {"0E+5", "float 0.0"},
      {"0.000e-99999999999", "float 0.0"},
      {"1e-400", "float 0.0"},
      {"-2.4e-324", "float -0.0"},
      {"2.5e-324", "float 4.9406564584125e-324"},
      {"1.7976931348623157e308", "float 1.7976931348623e+308"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Decode(c.text, "math.type(v) .. ' ' .. tostring(v)"), c.value) << c.text;
}

TEST_F(RapidJsonTest, FloatsAreWrittenInShortestRoundTripFormThatReadsAsAFloat) {
  // A whole float keeps ".0", as otherwise 1.0 would be written as "1" and read back as an
  // integer. Compare 2^63, a float, with math.maxinteger, which is written without it.
  const struct {
    const char* lua;
    const char* json;
  } kCases[] = {
      {"1.0", "1.0"},
      {"-0.0", "-0.0"},
      {"123456789.0", "123456789.0"},
      {"2^53", "9007199254740992.0"},
      {"1e16", "1e+16"},
      {"2^63", "9223372036854775808.0"},
      {"2^70", "1.1805916207174113e+21"},
      {"0.1 + 0.2", "0.30000000000000004"},
      {"1 / 3", "0.3333333333333333"},
      {"1e-7", "1e-07"},
      {"5e-324", "5e-324"},
      {"-1.5e300", "-1.5e+300"},
      {"math.maxinteger", "9223372036854775807"},
      {"math.mininteger", "-9223372036854775808"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Eval(std::string("return rapidjson.encode(") + c.lua + ")"), c.json) << c.lua;
}

TEST_F(RapidJsonTest, EveryNumberComesBackExactly) {
  // A fixed seed gives the same numbers in each run, so a failure can be repeated.
  std::mt19937_64 bits(20240601);
  lua_getglobal(L, "rapidjson");
  const int module = lua_gettop(L);
  // Replaces the value on top of the stack with its decoded encoding. Each lua_insert moves the
  // function below its argument, as lua_pcall expects, so the stack height is the same before and
  // after.
  auto roundTrip = [&] {
    lua_getfield(L, module, "encode");
    lua_insert(L, -2);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), LUA_OK) << lua_tostring(L, -1);
    lua_getfield(L, module, "decode");
    lua_insert(L, -2);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), LUA_OK) << lua_tostring(L, -1);
  };
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns, and not random values, spread the doubles over all exponents, signs and
    // subnormals.
    const std::uint64_t pattern = bits();
    double value = 0;
    std::memcpy(&value, &pattern, sizeof(value));
    // NaN and infinities are skipped because encode refuses them.
    if (std::isfinite(value)) {
      lua_pushnumber(L, value);
      roundTrip();
      ASSERT_FALSE(lua_isinteger(L, -1));
      const double back = lua_tonumber(L, -1);
      // Compares the bytes, since == would accept 0.0 in place of -0.0.
      ASSERT_EQ(std::memcmp(&back, &value, sizeof(value)), 0) << value << " came back as " << back;
      lua_pop(L, 1);
    }
    // The same 64 bits taken as a signed integer, so integers are tested even when the pattern is
    // not a finite double.
    const auto integer = static_cast<lua_Integer>(pattern);
    lua_pushinteger(L, integer);
    roundTrip();
    ASSERT_TRUE(lua_isinteger(L, -1));
    ASSERT_EQ(lua_tointeger(L, -1), integer);
    lua_pop(L, 1);
  }
  // Pops the module table, as TearDown expects an empty stack.
  lua_pop(L, 1);
}

TEST_F(RapidJsonTest, UnicodeEscapesDecodeToUtf8) {
  // A surrogate pair joins into one code point: 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 -
  // 0xDC00) = 0x1F600, which takes four bytes in UTF-8. The bytes are a std::string with a given
  // length where they contain a NUL.
  const struct {
    const char* text;
    std::string bytes;
  } kCases[] = {
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\u20AC")", "\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("A\u0000B")", std::string("A\0B", 3)},
      {"\"\xE6\x97\xA5\"", "\xE6\x97\xA5"},  // UTF-8 in the text passes through
  };
  for (const auto& c : kCases) EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

// Every control character is escaped on the way out and refused raw on the way in, however long the
// string around it: 0x1A to 0x1F included, which a block-wise scan can miss.
TEST_F(RapidJsonTest, ControlCharactersAreEscapedAndRefusedInStringsOfAnyLength) {
  // Starts at 1 because NUL has its own tests and, when it stands raw in the text, its own error
  // message.
  for (int c = 0x01; c < 0x20; ++c) {
    SCOPED_TRACE(c);
    const std::string control(1, static_cast<char>(c));
    for (const std::size_t before : {0, 3, 40}) {
      // The varying prefix moves the first control character to different positions, and the run
      // of 20 then covers a whole 16-byte block and more. The last "z" puts ordinary text after
      // the run.
      const std::string text = std::string(before, 'a') + std::string(20, static_cast<char>(c)) + "z";
      SetGlobal("s", text);
      // The string is used as both key and value, so both ways of writing a string are checked.
      const std::string encoded = Eval("return rapidjson.encode({[s] = s})");
      EXPECT_EQ(encoded.find_first_of(std::string(1, static_cast<char>(c))), std::string::npos) << encoded;
      EXPECT_EQ(Eval("return rapidjson.decode(rapidjson.encode({[s] = s}))[s] == s"), "true");
      // The offset names the first control character. The opening quote adds one, so with 40
      // letters before it the error is at 41.
      EXPECT_EQ(Decode("\"" + text + "\""),
                "error: rapidjson.decode: invalid escape or control character in a "
                "string at byte offset " +
                    std::to_string(before + 1));
    }
  }
}

TEST_F(RapidJsonTest, NulBytesSurviveInStringsAndKeys) {
  // The length is given because a string built from the bare literal would end at the NUL.
  SetGlobal("s", std::string("a\0b", 3));
  EXPECT_EQ(Eval("return rapidjson.encode(s)"), R"("a\u0000b")");
  EXPECT_EQ(Eval("return rapidjson.encode({[s] = s})"), R"({"a\u0000b":"a\u0000b"})");
  EXPECT_EQ(Eval("return rapidjson.decode(rapidjson.encode({[s] = s}))[s] == s"), "true");
}

TEST_F(RapidJsonTest, MalformedTextFailsWithWhatAndTheByteOffset) {
  // Offsets count from 0. Text that ends too early is reported at its length, 4 for "[1,2", while
  // a number too big is reported where it starts and a bad escape at its backslash.
  // -17976931348623159e292 has a modest exponent, but its value is about -1.8e308, beyond the
  // largest double.
  const struct {
    std::string text;
    const char* message;
  } kCases[] = {
      {"", "the text holds no value at byte offset 0"},
      {"[1,2", "expected ',' or ']' in an array at byte offset 4"},
      {"[1,]", "invalid value at byte offset 3"},
      {"[01]", "expected ',' or ']' in an array at byte offset 2"},
      {R"({"a" 1})", "expected ':' after a key at byte offset 5"},
      {"{1:2}", "expected a string key at byte offset 1"},
      {R"({"a":1,})", "expected a string key at byte offset 7"},
      {"[1] x", "unexpected text after the value at byte offset 4"},
      {"tru", "invalid value at byte offset 3"},
      {"1.", "expected digits after '.' at byte offset 2"},
      {"[1e]", "expected digits in the exponent at byte offset 3"},
      {"1e400", "number too big at byte offset 0"},
      {"[0, 1.8e308]", "number too big at byte offset 4"},
      {"-17976931348623159e292", "number too big at byte offset 0"},
      {R"("abc)", "unterminated string at byte offset 4"},
      {R"(["\ud83d"])", "invalid UTF-16 surrogate pair at byte offset 2"},
      {R"("\ud83d\u0041")", "invalid UTF-16 surrogate pair at byte offset 1"},
      {R"("\u12G4")", "invalid \\u escape at byte offset 1"},
      {R"("\x")", "invalid escape or control character in a string at byte offset 1"},
      {"\"\x01\"", "invalid escape or control character in a string at byte offset 1"},
      {std::string("\"a\0b\"", 5), "unexpected NUL byte at byte offset 2"},
      {std::string("[1]\0", 4), "unexpected NUL byte at byte offset 3"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Decode(c.text), std::string("error: rapidjson.decode: ") + c.message) << c.text;
}

TEST_F(RapidJsonTest, NestingIsBoundedBothWaysWithoutOverflowingAStack) {
  ASSERT_EQ(kRapidJsonMaxDepth, 1000);
  EXPECT_EQ(Eval("return #rapidjson.encode(rapidjson.decode(string.rep('[', 1000) .. string.rep(']', 1000)))"), "2000");
  const char* const kTooDeep = "error: rapidjson.decode: nesting deeper than 1000 levels at byte offset 1000";
  EXPECT_EQ(Eval("return rapidjson.decode(string.rep('[', 1001) .. string.rep(']', 1001))"), kTooDeep);
  // A million brackets with no closing ones: the error comes at the first level past the limit,
  // before the missing ends matter.
  EXPECT_EQ(Eval("return rapidjson.decode(string.rep('[', 1000000))"), kTooDeep);
  // Each level is the five bytes {"a": so the 1001st object starts at byte 1000 * 5 = 5000.
  EXPECT_EQ(Eval(R"(return rapidjson.decode(string.rep('{"a":', 100000)))"),
            "error: rapidjson.decode: nesting deeper than 1000 levels at byte offset 5000");

  // Builds 1000 nested tables: deep itself and 999 more from the loop. The globals deep and last
  // remain for the next two chunks, and last is the innermost table, so adding one to it makes
  // 1001 levels.
  Eval("deep = {} local t = deep for i = 2, 1000 do t[1] = {} t = t[1] end last = t return true");
  EXPECT_EQ(Eval("return #rapidjson.encode(deep)"), "2000");
  EXPECT_THAT(Eval("last[1] = {} return rapidjson.encode(deep)"),
              StartsWith("error: rapidjson.encode: nesting deeper than 1000 levels (does a table contain itself?) at "
                         "[1][1][1]"));
  // The cycle passes through a field and an array element in turn, so the reported path repeats
  // .next[1].
  const std::string cycle = Eval("local t = {} t.next = {t} return rapidjson.encode(t)");
  EXPECT_THAT(cycle, StartsWith("error: rapidjson.encode: nesting deeper than 1000 levels (does a table contain "
                                "itself?) at .next[1].next[1]"));
  EXPECT_LT(cycle.size(), 200u) << "the path of a cycle is cut short";
}

TEST_F(RapidJsonTest, TablesEncodeAsArraysOrObjectsByOneRule) {
  // A plain table is an array when its keys are exactly 1 to n, and an empty one is an object. The
  // array mark overrides this, giving "[]" for an empty table and null for a hole, and the object
  // mark forces string keys. Sorted keys compare as text, so "10" comes before "9".
  const struct {
    const char* lua;
    const char* json;
  } kCases[] = {
      {"{}", "{}"},
      {"{1, 2, 3}", "[1,2,3]"},
      {"rapidjson.array({})", "[]"},
      {"rapidjson.array({1, nil, 3})", "[1,null,3]"},
      {"rapidjson.object({1, 2})", R"({"1":1,"2":2})"},
      {"rapidjson.decode('[]')", "[]"},
      {"rapidjson.decode('{}')", "{}"},
      {"{rapidjson.null, 2}", "[null,2]"},
      {"{[1] = 1, [3] = 3}", R"({"1":1,"3":3})"},
      {"{1, 2, x = 3}", R"({"1":1,"2":2,"x":3})"},
      {"{[-1] = true}", R"({"-1":true})"},
      {"{[10] = 1, [9] = 2, a = 3}", R"({"10":1,"9":2,"a":3})"},
      {"setmetatable({1, 2}, {})", "[1,2]"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Eval(std::string("return rapidjson.encode(") + c.lua + ", {sort_keys = true})"), c.json) << c.lua;
}

TEST_F(RapidJsonTest, DecodedArraysCarryTheArrayMarkAndNullIsOneValue) {
  // Arrays share one metatable, the one that rapidjson.array sets, and objects get none.
  EXPECT_EQ(Decode("[[], {}]", "getmetatable(v[1]) == getmetatable(rapidjson.array({})) and getmetatable(v[2]) == nil"),
            "true");
  // Null is a value of its own because nil would leave holes: the length could then not be relied
  // on and the nulls would be lost when encoding again.
  EXPECT_EQ(Decode("[null, 1, null]", "#v == 3 and v[1] == rapidjson.null and v[3] == rapidjson.null"), "true");
  EXPECT_EQ(Decode("null", "v == rapidjson.null and type(v) == 'userdata'"), "true");
  // Both functions mark the table they are given and return it, not a copy.
  EXPECT_EQ(Eval("local t = {} return rapidjson.array(t) == t and rapidjson.object(t) == t"), "true");
}

TEST_F(RapidJsonTest, UnencodableValuesFailWithWhereTheyAre) {
  // The path leads from the outermost table to the bad value and is left out when that value is
  // the argument itself. A key that is not an identifier is quoted, as in ["b c"]. A bad key is
  // reported with the path of the table that holds it.
  const struct {
    const char* lua;
    const char* message;
  } kCases[] = {
      {"print", "cannot encode a function"},
      {"{f = print}", "cannot encode a function at .f"},
      {"{{1, {x = coroutine.create(print)}}}", "cannot encode a thread at [1][2].x"},
      {"{a = {['b c'] = {1, 2, 3, 4, io.stdout}}}", R"(cannot encode a userdata at .a["b c"][5])"},
      {"0/0", "cannot encode NaN"},
      {"{-math.huge}", "cannot encode an infinity at [1]"},
      {"{[1.5] = 1}", "cannot encode a number key in an object"},
      {"{x = {[{}] = 1}}", "cannot encode a table key in an object at .x"},
  };
  for (const auto& c : kCases) {
    // Each case runs with and without sorting, and the message must be the same in both modes.
    for (const char* options : {"", ", {sort_keys = true}"}) {
      EXPECT_EQ(Eval(std::string("return rapidjson.encode(") + c.lua + options + ")"),
                std::string("error: rapidjson.encode: ") + c.message)
          << c.lua << options;
    }
  }
  EXPECT_EQ(Eval("return rapidjson.encode(1, {indent = 2})"), "error: rapidjson.encode: unknown option 'indent'");
}

TEST_F(RapidJsonTest, PrettyOutputIndentsByTwoSpaces) {
  // An empty table stays on one line as {}, without a break between its braces.
  EXPECT_EQ(Eval("return rapidjson.encode({b = 'x', a = {1, 2}, c = {}}, {pretty = true, sort_keys = true})"),
            "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": \"x\",\n  \"c\": {}\n}");
}

// A finalizer may run while a decode builds its tables, and may decode too: each keeps its own result.
TEST_F(RapidJsonTest, DecodesInsideFinalizersDoNotDisturbTheDecodeTheyInterrupt) {
  // The low pause makes the collector start new cycles early, so the 20 objects dropped in each
  // round are likely to be finalized during the decode. A finalizer counts itself when "decode" is
  // in the traceback; its own inner decode has returned by then. The final nested > 0 keeps the
  // test from passing when no decode was interrupted.
  EXPECT_EQ(Eval(R"(
    local nested = 0
    local meta = {__gc = function()
      local inner = rapidjson.decode('[["inner"], {"k": "v"}]')
      assert(inner[1][1] == "inner" and inner[2].k == "v")
      if debug.traceback():find("decode", 1, true) then nested = nested + 1 end
    end}
    collectgarbage("incremental", 10, 400)
    local parts = {}
    for i = 1, 200 do parts[i] = string.format('{"a%d": [%d, "s%d", {"x": %d.5}]}', i, i, i, i) end
    local text = "[" .. table.concat(parts, ",") .. "]"
    for round = 1, 10 do
      for i = 1, 20 do setmetatable({}, meta) end
      local v = rapidjson.decode(text)
      for i = 1, 200 do
        local a = v[i]["a" .. i]
        assert(a[1] == i and a[2] == "s" .. i and a[3].x == i + 0.5, "outer result changed at " .. i)
      end
    end
    collectgarbage("collect")
    return nested > 0)"),
            "true");
}

TEST_F(RapidJsonTest, CallsLeaveOnlyTheirResultsOnTheStack) {
  EXPECT_EQ(CallWithStrings("rapidjson", "decode", {R"({"a":[1,2]})"}), 1);
  // The error is raised while the outer array is unfinished; -1 shows that it arrives as a Lua
  // error.
  EXPECT_EQ(CallWithStrings("rapidjson", "decode", {"[1,"}), -1);
  EXPECT_EQ(CallWithStrings("rapidjson", "encode", {"text"}), 1);
  // Encoding with an options table must return the text alone, without helper values used along
  // the way.
  EXPECT_EQ(Eval("return select('#', rapidjson.encode({1}, {pretty = true}))"), "1");
}

}  // namespace
}  // namespace engine::lua
