#include "encoding/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace kelu::encoding {
namespace {

TEST(Unicode, IllFormedUtf8BecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xFF", fffd},
      {"\xC3", fffd},
      {"\xE2\x82", fffd},  // one truncated sequence, one replacement
      {"\xE2\x82z", fffd + "z"},
      {"\xC0\xAF", fffd + fffd},                        // overlong
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_valid_utf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Unicode, TrimRemovesWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_white_space(" ok\r\n"), "ok");
  EXPECT_EQ(trim_white_space("\t\xC2\xA0ok\xE3\x80\x80"), "ok");  // no-break and ideographic
  EXPECT_EQ(trim_white_space("o k"), "o k");
  EXPECT_EQ(trim_white_space(" \n "), "");
  EXPECT_EQ(trim_white_space("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(trim_white_space("\xE2\x80\x8Bok"), "\xE2\x80\x8Bok");  // zero width is not space
  EXPECT_EQ(trim_white_space("\u3000\u00a0\t mot \u2028\u0085\r\n"), "mot");
  EXPECT_EQ(trim_white_space(" \u200b "), "\u200b");  // a zero-width space is not white space
  EXPECT_EQ(trim_white_space("\u2003"), "");
}

TEST(Unicode, TrimStopsAtIllFormedBytes) {
  EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
  EXPECT_EQ(trim_white_space("\xC2 "), "\xC2");          // a lead whose sequence never came
  EXPECT_EQ(trim_white_space("a\x80\xC2\x85"), "a\x80");  // a stray continuation before U+0085
  EXPECT_EQ(trim_white_space("a\xE2\x80\x80\x80"), "a\xE2\x80\x80\x80");
}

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
}  // namespace kelu::encoding
