#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelu::base {
namespace {

TEST(Unicode, ValidatorFindsAFaultAnywhereInALongText) {
  // Long enough for the vector blocks, with the fault at each offset of a block and across two.
  for (std::size_t at = 0; at < 70; ++at) {
    std::string text(100, 'a');
    text.replace(at, 2, "\xC3\xA9");
    EXPECT_TRUE(is_valid_utf8(text)) << at;
    text[at + 1] = 'b';
    EXPECT_FALSE(is_valid_utf8(text)) << at;
  }
  EXPECT_FALSE(is_valid_utf8(std::string(64, 'a') + "\xE2\x82"));  // cut short at the end
}

TEST(Unicode, CodePointsReadAndWrittenBack) {
  for (char32_t cp : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string text;
    append_utf8(text, cp);
    std::size_t pos = 0;
    EXPECT_EQ(next_code_point(text, pos), cp);
    EXPECT_EQ(pos, text.size());
  }
  std::string broken = "\xE2\x82z";
  std::size_t pos = 0;
  EXPECT_EQ(next_code_point(broken, pos), U'\uFFFD');
  EXPECT_EQ(pos, 1u);  // one byte at a time past ill-formed input
}

}  // namespace
}  // namespace kelu::base
