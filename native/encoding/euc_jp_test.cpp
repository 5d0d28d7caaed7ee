#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(EucJp, DecodesEveryFormAndItsErrors) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\xA4\xA2", "a\xE3\x81\x82", false},    // JIS X 0208 U+3042
      {"\x8E\xB1", "\xEF\xBD\xB1", false},      // half-width katakana U+FF71
      {"\x8F\xB0\xA1", "\xE4\xB8\x82", false},  // JIS X 0212 U+4E02
      {"\x8E\x41",
       "\xEF\xBF\xBD"
       "A",
       true},                              // ASCII after 0x8E is read again
      {"\x8E\xE0", "\xEF\xBF\xBD", true},  // outside the katakana, consumed
      {"\x8F\xB0\x41",
       "\xEF\xBF\xBD"
       "A",
       true},                                  // the third byte is read again
      {"\x8F\xA1\xA1", "\xEF\xBF\xBD", true},  // a JIS X 0212 gap
      {"\xA4\x20", "\xEF\xBF\xBD ", true},
      {"\xFF", "\xEF\xBF\xBD", true},
      // Cut by the end of the input: one replacement.
      {"\xA4", "\xEF\xBF\xBD", true},
      {"\x8F", "\xEF\xBF\xBD", true},
      {"\x8F\xB0", "\xEF\xBF\xBD", true},
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::euc_jp, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(EucJp, EncodesJisX0208AndKatakanaOnly) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"\xE3\x81\x82", "\xA4\xA2"},
      {"\xC2\xA5\xE2\x80\xBE", "\x5C\x7E"},  // yen sign and overline
      {"\xEF\xBD\xB1", "\x8E\xB1"},
      {"\xE2\x88\x92", "\xA1\xDD"},  // U+2212 as U+FF0D
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::euc_jp, c.text);
    EXPECT_EQ(e.bytes, c.bytes) << testing::PrintToString(c.text);
    EXPECT_FALSE(e.unmappable);
  }
  // JIS X 0212 decodes but is never written.
  Encoded e = encode(Encoding::euc_jp, "\xE3\x81\x82\xE4\xB8\x82");
  EXPECT_EQ(e.bytes, "\xA4\xA2");
  ASSERT_TRUE(e.unmappable);
  EXPECT_EQ(e.unmappable->code_point, 0x4E02u);
  EXPECT_EQ(e.unmappable->offset, 3u);
}

}  // namespace
}  // namespace kelu::encoding
