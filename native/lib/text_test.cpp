#include "lib/text.h"

#include <gtest/gtest.h>

#include "lib/token.h"

namespace kelu::app {
namespace {

TEST(Text, IllFormedUtf8BecomesReplacementCharacters) {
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

TEST(Text, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_unicode_space(" ok\r\n"), "ok");
  EXPECT_EQ(trim_unicode_space("\t\xC2\xA0ok\xE3\x80\x80"), "ok");  // no-break and ideographic
  EXPECT_EQ(trim_unicode_space("o k"), "o k");
  EXPECT_EQ(trim_unicode_space(" \n "), "");
  EXPECT_EQ(trim_unicode_space("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(trim_unicode_space("\xE2\x80\x8Bok"), "\xE2\x80\x8Bok");  // zero width is not space
}

TEST(Token, SixtyFourLowerCaseHexDigitsNewEachTime) {
  std::optional<std::string> first = make_token(nullptr);
  std::optional<std::string> second = make_token(nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 64u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
}

TEST(Token, ComparisonNeedsTheWholeTokenExactly) {
  const std::string token(64, 'a');
  EXPECT_TRUE(same_token(token, token));
  EXPECT_FALSE(same_token(std::string(63, 'a'), token));
  EXPECT_FALSE(same_token(token + "a", token));
  EXPECT_FALSE(same_token(std::string(63, 'a') + "A", token));
  EXPECT_FALSE(same_token("", token));
}

}  // namespace
}  // namespace kelu::app
