/*
 * Checks the hex text, byte and arithmetic behaviour of Color and Color32, with weight on how
 * alpha and out-of-range channels are treated. Text checks mostly compare through ToColor32, so
 * each channel is judged as a whole byte instead of a float.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

TEST(ColorHtml, ParsesSixAndEightDigitHex) {
  struct Case {
    std::string html;
    Color32 expected;
  };
  // Alpha comes last and defaults to 255 when only six digits are given; 80 hex reads as 128.
  const std::vector<Case> cases = {
      {"#FF0000", Color32(255, 0, 0, 255)},
      {"00ff0080", Color32(0, 255, 0, 128)},
      {"#12345678", Color32(0x12, 0x34, 0x56, 0x78)},
      {"AbCdEf", Color32(0xAB, 0xCD, 0xEF, 255)},
  };
  for (const Case& c : cases) {
    std::optional<Color> parsed = Color::FromHtml(c.html);
    ASSERT_TRUE(parsed.has_value()) << c.html;
    EXPECT_EQ(parsed->ToColor32(), c.expected) << c.html;
  }
  EXPECT_EQ(*Color::FromHtml("#FF0000"), Color::red);
}

// "FF 000" and "-12345" have a valid length of six, so they fail only if each character is checked
// as a hex digit.
TEST(ColorHtml, RejectsMalformedText) {
  for (const char* html :
       {"", "#", "#FFF", "FFFF", "GG0000", "#FF00000", "FF 000", "##FF0000", "#FF0000FF00", "-12345"}) {
    EXPECT_FALSE(Color::FromHtml(html).has_value()) << '"' << html << '"';
  }
}

TEST(ColorHtml, WritesUpperCaseHexThatParsesBack) {
  // 0.5 * 255 is 127.5 and must come out as 80 hex (128), so conversion rounds instead of
  // truncating.
  Color c(0.2f, 0.4f, 1.0f, 0.5f);
  EXPECT_EQ(c.ToHtmlRGB(), "3366FF");
  EXPECT_EQ(c.ToHtmlRGBA(), "3366FF80");
  EXPECT_EQ(Color::FromHtml(c.ToHtmlRGBA())->ToColor32(), c.ToColor32());
  // Out-of-range channels clamp rather than wrap.
  EXPECT_EQ(Color(2, -1, 0.5f).ToHtmlRGB(), "FF0080");
}

TEST(ColorConversion, Color32RoundTripsAndClamps) {
  EXPECT_EQ(Color::white.ToColor32(), Color32(255, 255, 255, 255));
  EXPECT_EQ(Color32(0, 128, 255, 64).ToColor().ToColor32(), Color32(0, 128, 255, 64));
  EXPECT_EQ(Color(1.5f, -0.5f, 0, 0).ToColor32(), Color32(255, 0, 0, 0));
  EXPECT_EQ(Color(), Color::black);
}

TEST(ColorArithmetic, OperatorsLerpAndComponents) {
  // Sums are not clamped and alpha takes part: 1 + 1 gives 2.
  EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(1, 0, 0.5f, 0.5f), Color(0.5f, 0, 0.25f, 0.5f));
  EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
  EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 2), Color(2, 2, 2, 1));
  EXPECT_EQ(Color::Lerp(Color::clear, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(Color::white.Grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color(0.1f, 0.7f, 0.3f, 5).MaxColorComponent(), 0.7f);
}

}  // namespace
}  // namespace engine
