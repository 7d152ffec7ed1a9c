// Typed script functions: lookup by table field and by global path, calls, results, errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "LuaTestSupport.h"
#include "engine/lua/Lua.h"

namespace engine::lua {
namespace {

class FunctionTest : public test::LuaTest {
 protected:
  void SetUp() override {
    // These globals are shared by the tests below. View is its own __index, so its instances hold
    // only shown and find OnShow through their metatable. Split returns three results, which lets
    // tests ask for fewer than there are.
    Run(R"(
      View = {}
      View.__index = View
      function View.new() return setmetatable({ shown = 0 }, View) end
      function View:OnShow(times) self.shown = self.shown + times return self.shown end
      NetMessageMgr = { got = {} }
      function NetMessageMgr.Process(kind, payload) NetMessageMgr.got[#NetMessageMgr.got + 1] = kind .. ':' .. payload end
      function Split(a, b) return a // b, a % b, 'done' end
      function Fail(message) error(message) end
    )");
  }
};

TEST_F(FunctionTest, FunctionsAreFoundInTablesThroughTheirMetatableAndCalledWithSelf) {
  const Table view = Eval<Table>("return View.new()");
  // OnShow is defined with a colon, so self is an ordinary first parameter, and the signature has
  // to list the table explicitly.
  const auto onShow = Balanced([&] { return view.GetFunction<int(const Table&, int)>("OnShow"); });
  ASSERT_TRUE(onShow);
  EXPECT_EQ(Balanced([&] { return onShow(view, 2); }), 2);
  // The script keeps the running total in the instance: 0 + 2 = 2, then 2 + 3 = 5.
  EXPECT_EQ(Balanced([&] { return onShow(view, 3); }), 5);
  EXPECT_EQ(view.Get<int>("shown"), 5);
}

TEST_F(FunctionTest, AGlobalPathReachesNestedFunctions) {
  const auto process = env().GetFunction<void(int, std::string)>("NetMessageMgr.Process");
  // The length is given because the literal contains a zero byte, where a plain C string would end
  // after 'a'.
  Balanced([&] { process(12, std::string("a\0b", 3)); });
  // The expected text has six bytes. It also shows that 12 arrived as an integer, since a float
  // would be joined as "12.0".
  EXPECT_EQ(Eval<std::string>("return NetMessageMgr.got[1]"), std::string("12:a\0b", 6));
}

TEST_F(FunctionTest, AMissingFunctionIsEmptyAndItsCallIsANullFunctionError) {
  struct Case {
    const char* what;
    Function<void()> function;
  };
  const Table view = Eval<Table>("return View.new()");
  // Game does not exist at all, while NetMessageMgr exists without the field. Both lookups give an
  // empty function that still remembers the path it was asked for. A lookup in a table remembers
  // only the field name.
  const Case cases[] = {
      {"Game.Update", env().GetFunction<void()>("Game.Update")},
      {"NetMessageMgr.Missing", env().GetFunction<void()>("NetMessageMgr.Missing")},
      {"Update", view.GetFunction<void()>("Update")},
      {"", Function<void()>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.function);
    EXPECT_EQ(c.function.Name(), c.what);
    try {
      Balanced([&] { c.function(); });
      // ADD_FAILURE records the failure and lets the loop go on to the remaining cases, where FAIL
      // would end the test.
      ADD_FAILURE() << "no error";
    } catch (const NullFunctionError& error) {
      EXPECT_NE(std::string(error.what()).find("null function"), std::string::npos);
      EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
  }
}

TEST_F(FunctionTest, AValueThatIsNotAFunctionIsAConversionErrorAtLookup) {
  Run("Config = { Update = 5 }");
  // A missing value gives an empty function, but a value of the wrong type is rejected by the
  // lookup itself, before any call.
  EXPECT_THROW(Balanced([&] { return env().GetFunction<void()>("Config.Update"); }), LuaError);
  // The path runs through Config.Update, which is the number 5, and a number cannot be indexed.
  EXPECT_THROW(Balanced([&] { return env().GetFunction<void()>("Config.Update.Deeper"); }), LuaError)
      << "indexing a number";
}

TEST_F(FunctionTest, TuplesReadSeveralResultsInOrder) {
  const auto split = env().GetFunction<std::tuple<int, int, std::string>(int, int)>("Split");
  // 17 // 5 is 3 and 17 % 5 is 2. The pair below takes 9 // 4 = 2 and 9 % 4 = 1, and drops the
  // third result.
  EXPECT_EQ(Balanced([&] { return split(17, 5); }), std::make_tuple(3, 2, std::string("done")));
  const auto pair = env().GetFunction<std::pair<int, int>(int, int)>("Split");
  EXPECT_EQ(Balanced([&] { return pair(9, 4); }), std::make_pair(2, 1));
}

TEST_F(FunctionTest, ScriptErrorsComeBackWithTheirTraceback) {
  const auto fail = env().GetFunction<void(std::string)>("Fail");
  try {
    Balanced([&] { fail("lost connection"); });
    FAIL() << "no error";
  } catch (const LuaError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("lost connection"), std::string::npos) << message;
    EXPECT_NE(message.find("stack traceback:"), std::string::npos) << message;
    EXPECT_NE(message.find("in function 'Fail'"), std::string::npos) << message;
  }
  // The error value here is a table and not a string, yet it must still reach the host as a
  // LuaError.
  Run("function FailWithTable() error({ code = 3 }) end");
  EXPECT_THROW(Balanced([&] { env().GetFunction<void()>("FailWithTable")(); }), LuaError);
}

TEST_F(FunctionTest, AResultOfTheWrongTypeIsALuaErrorAndLeavesTheStackBalanced) {
  const auto asNumber = env().GetFunction<int(int, int)>("Split");
  Run("function Text() return 'x' end");
  const auto text = env().GetFunction<int()>("Text");
  try {
    // The call itself succeeds; the failure comes while its result is converted, when the value
    // has already been returned. It must still be cleared from the stack.
    Balanced([&] { return text(); });
    FAIL() << "no error";
  } catch (const LuaError& error) {
    EXPECT_NE(std::string(error.what()).find("result #1 of a Lua function: integer expected, got string"),
              std::string::npos)
        << error.what();
  }
  // Only the first of Split's three results is read: 7 // 2 is 3.
  EXPECT_EQ(Balanced([&] { return asNumber(7, 2); }), 3) << "extra results are dropped";
}

TEST_F(FunctionTest, SixtyFourBitIntegersCrossExactly) {
  Run("function Echo(x) return x end function Next(x) return x + 1 end");
  const auto echo = env().GetFunction<std::int64_t(std::int64_t)>("Echo");
  const auto next = env().GetFunction<std::int64_t(std::int64_t)>("Next");
  // Besides both ends of the range, 2^53 + 1 is included as the first positive integer that a
  // double cannot represent.
  for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, (std::int64_t{1} << 53) + 1,
                             std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(echo(value), value);
  }
  EXPECT_EQ(next((std::int64_t{1} << 53) + 1), (std::int64_t{1} << 53) + 2) << "a double would round this";
  EXPECT_EQ(echo.operator()(0), 0);
  // Called from a script, Echo passes through no typed signature, so the float made by 2^53 stays
  // a float.
  EXPECT_TRUE(Eval<bool>("return math.type(Echo(2^53)) == 'float'"));
}

TEST_F(FunctionTest, CopiesShareTheReferenceAndCompareByValue) {
  const auto a = env().GetFunction<void()>("Fail");
  // A second lookup makes a separate reference, so equality must compare the Lua functions
  // referred to and not the references themselves.
  const auto b = env().GetFunction<void()>("Fail");
  const auto copy = a;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == copy);
  EXPECT_FALSE(a == env().GetFunction<void()>("Split"));
  EXPECT_TRUE(Eval<Table>("return View") == env().Get<Table>("View"));
}

}  // namespace
}  // namespace engine::lua
