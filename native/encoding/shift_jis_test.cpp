#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(ShiftJis, DecodesEveryFormAndItsErrors) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\x82\xA0", "a\xE3\x81\x82", false},  // U+3042
      {"\x5C\x7E", "\\~", false},             // ASCII stays ASCII
      {"\x80", "\xC2\x80", false},
      {"\xB1", "\xEF\xBD\xB1", false},      // half-width katakana U+FF71
      {"\xED\x40", "\xE7\xBA\x8A", false},  // NEC-selected U+7E8A
      {"\xF0\x40", "\xEE\x80\x80", false},  // user-defined area from U+E000
      {"\xF9\xFC", "\xEE\x9D\x97", false},  // to U+E757
      {"\xA0", "\xEF\xBF\xBD", true},
      {"\x82\x7F", "\xEF\xBF\xBD\x7F", true},  // ASCII after a lead is read again
      {"\x82\xFD", "\xEF\xBF\xBD", true},      // a non-ASCII trail is consumed
      {"\x82", "\xEF\xBF\xBD", true},          // cut by the end of the input
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::shift_jis, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(ShiftJis, EncodesWithTheStandardChoices) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"\xE3\x81\x82", "\x82\xA0"},
      {"\xC2\x80", "\x80"},
      {"\xC2\xA5\xE2\x80\xBE", "\x5C\x7E"},  // yen sign and overline
      {"\xEF\xBD\xA1", "\xA1"},              // half-width katakana stay single bytes
      {"\xE2\x88\x92", "\x81\x7C"},          // U+2212 as U+FF0D
      {"\xE7\xBA\x8A", "\xFA\x5C"},          // the IBM row, not the NEC-selected one
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::shift_jis, c.text);
    EXPECT_EQ(e.bytes, c.bytes) << testing::PrintToString(c.text);
    EXPECT_FALSE(e.unmappable);
  }
  // The user-defined area decodes to private use but is never written.
  Encoded e = encode(Encoding::shift_jis, "ab\xEE\x80\x80");
  EXPECT_EQ(e.bytes, "ab");
  ASSERT_TRUE(e.unmappable);
  EXPECT_EQ(e.unmappable->code_point, 0xE000u);
  EXPECT_EQ(e.unmappable->offset, 2u);
}

}  // namespace
}  // namespace kelu::encoding
