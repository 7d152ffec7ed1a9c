// Reading JSON documents from outside: what nlohmann's parser makes of a text, within one depth bound.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/NestedJson.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(JsonTextTest, BuildsWhatNlohmannBuilds) {
  // Covers the largest unsigned and the smallest signed 64-bit integers, escapes with a surrogate
  // pair, empty containers and a repeated key, where the last value wins.
  const std::vector<std::string> texts = {
      R"({"a": [1, -2, 3.5, 18446744073709551615, -9223372036854775808, 1e300, true, false, null],
          "b": {"c": {}, "d": [], "e": [[], [{}]]}, "\u00e9\ud83d\ude00": "x\ty\n\"z\"", "dup": 1, "dup": [2]})",
      "[]",
      "  \"just text\"  ",
      "0",
      "-0.0",
      "null",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const json expected = json::parse(text);
    const json parsed = ParseJsonText(text);
    EXPECT_EQ(parsed, expected);
    // The same number types, not only equal values.
    EXPECT_EQ(parsed.dump(), expected.dump());
  }
}

TEST(JsonTextTest, RefusesWhatIsNoDocumentNamingWhereAndWhy) {
  constexpr int kBound = kMaxJsonDepth;
  // One refused text with the kind, position and part of the message its error must carry.
  // Positions count bytes from 1, so an empty text fails at byte 1, and an overflowing number is
  // reported at its last character.
  struct Case {
    const char* name;
    std::string text;
    JsonTextError::Kind kind;
    std::size_t byte;
    const char* says;
  };
  // Depth errors point at the bracket that opens level 513. Each object level takes five bytes, so
  // that is byte 5 x 512 + 1 = 2561. The unclosed text must also fail as too deep and not as cut
  // short, so the bound has to act while brackets open.
  const std::vector<Case> cases = {
      {"syntax", R"({"a": })", JsonTextError::Kind::Malformed, 7, "parse error at line 1, column 7"},
      {"empty", "", JsonTextError::Kind::Malformed, 1, "unexpected end of input"},
      {"text after the document", "[] []", JsonTextError::Kind::Malformed, 4, "expected end of input"},
      {"a number no double holds", R"({"a": [1e999]})", JsonTextError::Kind::NumberTooLarge, 12,
       "number overflow parsing '1e999'"},
      {"a negative one", "-1e999", JsonTextError::Kind::NumberTooLarge, 6, "number overflow"},
      {"arrays one level past the bound", test::NestedArrays(kBound + 1), JsonTextError::Kind::TooDeep, kBound + 1,
       "nest deeper than 512 levels"},
      {"objects past the bound", test::NestedObjects(kBound + 1), JsonTextError::Kind::TooDeep,
       5 * static_cast<std::size_t>(kBound) + 1, "at line 1, column 2561"},
      {"100,000 levels", test::NestedArrays(100000), JsonTextError::Kind::TooDeep, kBound + 1, "nesting error"},
      {"100,000 levels never closed", std::string(100000, '['), JsonTextError::Kind::TooDeep, kBound + 1, "512"},
      {"past the bound on a later line", "[\n" + test::NestedArrays(kBound, "0"), JsonTextError::Kind::TooDeep,
       kBound + 2, "at line 2, column 512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseJsonText(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const JsonTextError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.byte(), c.byte);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // The library's own message prefix must not show through.
      EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
    }
  }
}

TEST(JsonTextTest, TheBoundItselfIsAcceptedAndBracketsInStringsDoNotCount) {
  const std::string brackets(2000, '[');
  // The second text reaches 512 with 511 objects around one empty array. In the last one an
  // escaped quote must not end the string, and the escaped backslash must not hide the quote that
  // does.
  const std::vector<std::string> texts = {
      test::NestedArrays(kMaxJsonDepth),
      test::NestedObjects(kMaxJsonDepth - 1, "[]"),
      test::NestedArrays(kMaxJsonDepth, "\"" + brackets + "\""),
      test::NestedArrays(kMaxJsonDepth, R"("\"[[[\\")"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    const json parsed = ParseJsonText(text);
    EXPECT_EQ(JsonDepth(parsed), kMaxJsonDepth);
    EXPECT_EQ(parsed, json::parse(text));
  }
}

TEST(JsonTextTest, DepthCountsNestedArraysAndObjectsWithoutRecursing) {
  EXPECT_EQ(JsonDepth(json(5)), 0);
  EXPECT_EQ(JsonDepth(json::array()), 1);
  // The levels are the outer object, the array under b, the array inside it and the empty object:
  // 4.
  EXPECT_EQ(JsonDepth(json{{"a", 1}, {"b", {1, {2, json::object()}}}}), 4);
  // Built without the parser, deeper than any reader would accept.
  json deep = json::array();
  // Points at the innermost array. Each pass appends an empty array there and steps into it, so
  // 99,999 passes on top of the first array make 100,000 levels.
  json* at = &deep;
  for (int i = 1; i < 100000; ++i) at = &at->emplace_back(json::array());
  EXPECT_EQ(JsonDepth(deep), 100000);
}

}  // namespace
}  // namespace engine
