#include "framework/core/TextValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

TEST(TextValuesTest, StringCountIsTheLengthInUtf16CodeUnits) {
  const struct {
    const char* text;
    int units;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", 2},
      {"\xF0\x9F\x98\x80", 2},
      {"\xC3\xA9t\xC3\xA9", 3},
      {"\xFF", 1},
      {"\xE4\xBD", 1},      // a sequence cut short is one replacement character
      {"\xED\xA0\x80", 3},  // an encoded surrogate is three malformed bytes
      {"\xE4\xBD"
       "a",
       2},
  };
  for (const auto& c : cases) EXPECT_EQ(TextValues::GetStringCnt(c.text), c.units) << '"' << c.text << '"';
}

TEST(ColorTextTest, ColorToHexWritesRoundedUpperCaseChannels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    engine::Color color;
    const char* hex;
  } cases[] = {
      {engine::Color(1.0f, 0.5f, 0.0f, 1.0f), "FF8000FF"},
      {engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "00000000"},
      {engine::Color(0.2f, 0.6f, 0.8f, 0.0039f), "3399CC01"},
      // Channels outside 0..1 stay two digits, so the later channels keep their place.
      {engine::Color(2.0f, -1.0f, nan, 0.2f), "FF000033"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextValues::ColorToHex(c.color), c.hex);
}

TEST(ColorTextTest, HexToColorReadsFourBytesOfEitherCase) {
  const engine::Color red = TextValues::HexToColor("FF000080");
  EXPECT_FLOAT_EQ(red.r, 1.0f);
  EXPECT_FLOAT_EQ(red.g, 0.0f);
  EXPECT_FLOAT_EQ(red.b, 0.0f);
  EXPECT_FLOAT_EQ(red.a, 128.0f / 255.0f);
  const engine::Color orange = TextValues::HexToColor("ff8000ffTRAILING");
  EXPECT_FLOAT_EQ(orange.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(orange.a, 1.0f);
  EXPECT_EQ(TextValues::ColorToHex(TextValues::HexToColor("3399CC01")), "3399CC01");
}

TEST(ColorTextTest, HexToColorRefusesTextThatIsNotEightHexDigits) {
  for (const char* text : {"", "FF0000", "FF00008", "GG000080", "FF00 080", "#FF000080", "-F000080"})
    EXPECT_THROW(TextValues::HexToColor(text), std::invalid_argument) << '"' << text << '"';
}

TEST(JsonMemberTest, SetJsonDataStoresAStringMember) {
  nlohmann::json node = {{"name", 5}};
  TextValues::SetJsonData(node, "name", "Ada");
  TextValues::SetJsonData(node, "new", "");
  EXPECT_EQ(node, nlohmann::json({{"name", "Ada"}, {"new", ""}}));
  nlohmann::json empty;
  TextValues::SetJsonData(empty, "k", "v");
  EXPECT_EQ(empty, nlohmann::json({{"k", "v"}}));
}

TEST(JsonMemberTest, GetJsonDataGivesTheMembersText) {
  const nlohmann::json node = nlohmann::json::parse(R"({"s":"t\"x","n":12,"o":{"a":[1,true]},"z":null})");
  EXPECT_EQ(TextValues::GetJsonData(node, "s"), "t\"x");
  EXPECT_EQ(TextValues::GetJsonData(node, "n"), "12");
  EXPECT_EQ(TextValues::GetJsonData(node, "o"), R"({"a":[1,true]})");
  EXPECT_EQ(TextValues::GetJsonData(node, "z"), "null");
  EXPECT_EQ(TextValues::GetJsonData(node, "missing"), "");
  EXPECT_EQ(TextValues::GetJsonData(nlohmann::json::array({1, 2}), "s"), "");
}

}  // namespace
