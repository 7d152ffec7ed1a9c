// [Text] Trimming: what counts as a blank, and texts that are nothing but blanks.
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace {

TEST(TextTest, TrimDropsTheGivenBlanksAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view blanks;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"", kLineBlanks, ""},
      {" \t\r\n", kLineBlanks, ""},
      {" \tkey: a value\r\n", kLineBlanks, "key: a value"},
      {"\v7\f", kLineBlanks, "\v7\f"},
      {"\v 7 \f\r", kWhitespace, "7"},
      {"x", kWhitespace, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
  EXPECT_EQ(TrimStart(" \ta \r\n"), "a \r\n");
  EXPECT_EQ(TrimEnd(" \ta \r\n"), " \ta");
}

}  // namespace
}  // namespace engine
