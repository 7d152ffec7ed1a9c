// The client's command line: what each option does to the options, and which input is a usage error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "support/NestedJson.h"

namespace {

using nlohmann::json;

// Runs command lines through client::ParseOptions from two tables, one of accepted --set values
// and one of usage errors, and adds single tests for --help and --key. A SetCase row is compared
// with the whole settings JSON it should build, while an ErrorCase row only looks for a piece of
// the message. Each row becomes a test of its own, named by its name field. An empty error string
// marks success, so the tests of accepted settings and keys assert it before they read the
// options.
struct SetCase {
  const char* name;
  std::vector<std::string> args;
  json settings;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the struct
// would show up as raw bytes. It sits in the same namespace as SetCase so that the lookup by
// argument type finds it.
std::ostream& operator<<(std::ostream& out, const SetCase& c) { return out << c.name; }

class SetOptionTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetOptionTest, BuildsTheOverridesInCommandLineOrder) {
  // Without --data the parser reports a usage error, so it is put in front here and the rows hold
  // nothing but their --set options.
  std::vector<std::string> args = {"--data", "d"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const client::ParseResult parsed = client::ParseOptions(args);
  // Stops at a refused command line, so the failure shows the parser's message and not a puzzling
  // difference in settings.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.settings, GetParam().settings) << parsed.options.settings.dump();
}

// A value is read as JSON first and kept as text when that fails: 40001 becomes a number, but 007
// stays "007" because JSON allows no leading zero, and 1e999 stays text because it overflows a
// double. Quotes force text, as in "42". Only the first '=' splits, so q=a=b gives q the value
// "a=b". The depth bound counts key parts and value levels together: one part plus 511 arrays
// makes 512, and so does a key of 512 parts with a plain number.
INSTANTIATE_TEST_SUITE_P(
    Options, SetOptionTest,
    ::testing::Values(
        SetCase{"None", {}, json::object()},
        SetCase{"Number", {"--set", "demo.gamePort=40001"}, {{"demo", {{"gamePort", 40001}}}}},
        SetCase{"Text",
                {"--set", "demo.updateUrl=http://192.0.2.5:5/x?a=b"},
                {{"demo", {{"updateUrl", "http://192.0.2.5:5/x?a=b"}}}}},
        SetCase{"QuotedJsonString", {"--set", "name=\"42\""}, {{"name", "42"}}},
        SetCase{"NotQuiteJson", {"--set", "code=007"}, {{"code", "007"}}},
        SetCase{"EmptyValue", {"--set", "name="}, {{"name", ""}}},
        SetCase{"BooleanAndNull", {"--set", "a=true", "--set", "b=null"}, {{"a", true}, {"b", nullptr}}},
        SetCase{"Object", {"--set", "screen={\"width\": 800}"}, {{"screen", {{"width", 800}}}}},
        SetCase{"Array", {"--set", "list=[1, \"x\"]"}, {{"list", {1, "x"}}}},
        SetCase{"LaterWins", {"--set", "fps=30", "--set", "fps=60"}, {{"fps", 60}}},
        SetCase{"SiblingsMerge", {"--set", "demo.a=1", "--set", "demo.b=2"}, {{"demo", {{"a", 1}, {"b", 2}}}}},
        SetCase{"ObjectMergesOverEarlierMembers",
                {"--set", "demo.a=1", "--set", "demo={\"b\": 2}"},
                {{"demo", {{"a", 1}, {"b", 2}}}}},
        SetCase{"DeeperKeyReplacesAValue", {"--set", "demo=1", "--set", "demo.a=2"}, {{"demo", {{"a", 2}}}}},
        SetCase{"ValueReplacesATable", {"--set", "demo.a=1", "--set", "demo=2"}, {{"demo", 2}}},
        SetCase{"EqualsInTheValue", {"--set", "q=a=b"}, {{"q", "a=b"}}},
        SetCase{"NumberNoDoubleHoldsIsText", {"--set", "big=1e999"}, {{"big", "1e999"}}},
        SetCase{"ValueAtTheDepthBound",
                {"--set", "a=" + test::NestedArrays(511)},
                {{"a", json::parse(test::NestedArrays(511))}}},
        SetCase{"KeyAtTheDepthBound", {"--set", test::DottedKey(512) + "=1"}, json::parse(test::NestedObjects(512))}),
    [](const auto& info) { return std::string(info.param.name); });

// Here args is the whole command line, with no --data added by the test, which lets the NoData row
// leave it out.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // a piece of the message
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class OptionErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OptionErrorTest, IsAUsageError) {
  const client::ParseResult parsed = client::ParseOptions(GetParam().args);
  // A success has an empty error, in which no non-empty piece can be found, so an accepted command
  // line fails here too. A row's piece must not be empty: find would then match at 0 whatever the
  // message is.
  EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// Frames count from 1, so 0 is refused both after '@' and for --frames. The depth rows go just
// past the bound and then far past it: one key part plus 512 arrays makes 513 levels. With 100000
// arrays the JSON reader itself gives up at column 513, which is why that row expects a different
// message from the one about the key and its value.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionErrorTest,
    ::testing::Values(ErrorCase{"NoData", {"--frames", "3"}, "--data DIR is required"},
                      ErrorCase{"Unknown", {"--data", "d", "--port", "1"}, "unknown option '--port'"},
                      ErrorCase{"MissingValue", {"--data", "d", "--set"}, "--set needs a value"},
                      ErrorCase{"NoEquals", {"--data", "d", "--set", "demo.gamePort"}, "needs KEY=VALUE"},
                      ErrorCase{"EmptyKey", {"--data", "d", "--set", "=5"}, "has an empty key"},
                      ErrorCase{"EmptyPart", {"--data", "d", "--set", "demo..port=5"}, "has an empty part"},
                      ErrorCase{"TrailingDot", {"--data", "d", "--set", "demo.=5"}, "has an empty part"},
                      ErrorCase{"KeyWithoutFrame", {"--data", "d", "--key", "F9"}, "--key needs KEY@FRAME"},
                      ErrorCase{"UnknownKey", {"--data", "d", "--key", "F99@3"}, "unknown key 'F99'"},
                      ErrorCase{"KeyAtFrameZero", {"--data", "d", "--key", "F9@0"}, "bad frame '0'"},
                      ErrorCase{"KeyAtNoNumber", {"--data", "d", "--key", "F9@x1"}, "bad frame 'x1'"},
                      ErrorCase{"BadFrames", {"--data", "d", "--frames", "0"}, "bad value '0' for --frames"},
                      ErrorCase{"BadSeconds", {"--data", "d", "--seconds", "inf"}, "bad value 'inf'"},
                      ErrorCase{"ValuePastTheDepthBound",
                                {"--data", "d", "--set", "a=" + test::NestedArrays(512)},
                                "the key and its value nest deeper than 512 levels"},
                      ErrorCase{"ValueOf100000Levels",
                                {"--data", "d", "--set", "a=" + test::NestedArrays(100000)},
                                "--set a: nesting error at line 1, column 513"},
                      ErrorCase{"KeyPastTheDepthBound",
                                {"--data", "d", "--set", test::DottedKey(513) + "=1"},
                                "nest deeper than 512 levels"},
                      ErrorCase{"KeyOf100000Parts",
                                {"--data", "d", "--set", test::DottedKey(100000) + "=1"},
                                "nest deeper than 512 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsTest, HelpNeedsNoDataFolderAndTheUsageNamesEveryOption) {
  // The arguments hold no --data on purpose: asking for help has to succeed where any other
  // command line without a folder is an error.
  const client::ParseResult parsed = client::ParseOptions({"--help"});
  EXPECT_TRUE(parsed.options.help);
  EXPECT_EQ(parsed.error, "");
  for (const char* option : {"--data DIR", "--frames N", "--seconds S", "--fps N", "--set KEY=VALUE", "--help"})
    EXPECT_NE(std::string(client::kUsage).find(option), std::string::npos) << option;
}

TEST(KeyOptionTest, PressesKeysAtFramesInCommandLineOrder) {
  const auto parsed = client::ParseOptions({"--data", "d", "--key", "F9@120", "--key", "Escape@3"});
  ASSERT_EQ(parsed.error, "");
  // The presses keep the order they were typed in and are not sorted by frame: F9 at 120 stays
  // ahead of Escape at 3. Code that walks this list cannot take the frames to be ascending.
  EXPECT_EQ(parsed.options.keys,
            (std::vector<client::KeyPress>{{engine::KeyCode::F9, 120}, {engine::KeyCode::Escape, 3}}));
}

}  // namespace
