#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(Big5, DecodesPairsSpecialPointersAndErrors) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\xA4\x40", "a\xE4\xB8\x80", false},    // U+4E00
      {"\xC8\x7A", "\xF0\xA0\x83\x8C", false},  // U+200CC, beyond the BMP
      {"\x87\x40", "\xE4\x8F\xB0", false},      // an HKSCS extension decodes
      // Four pointers stand for two code points each.
      {"\x88\x62", "\xC3\x8A\xCC\x84", false},  // U+00CA U+0304
      {"\x88\x64", "\xC3\x8A\xCC\x8C", false},  // U+00CA U+030C
      {"\x88\xA3", "\xC3\xAA\xCC\x84", false},  // U+00EA U+0304
      {"\x88\xA5", "\xC3\xAA\xCC\x8C", false},  // U+00EA U+030C
      {"\x80", "\xEF\xBF\xBD", true},
      {"\xA4\x7F", "\xEF\xBF\xBD\x7F", true},  // ASCII after a lead is read again
      {"\xA4\x80", "\xEF\xBF\xBD", true},      // a non-ASCII trail is consumed
      {"\xA4", "\xEF\xBF\xBD", true},          // cut by the end of the input
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::big5, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(Big5, EncoderKeepsToTheStandardPointers) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"\xE4\xB8\x80", "\xA4\x40"},
      {"\xF0\xA0\x83\x8C", "\xC8\x7A"},
      {"\xE2\x95\x90", "\xF9\xF9"},  // U+2550 takes its last pointer
      {"\xE5\x8D\x81", "\xA4\x51"},  // U+5341 likewise
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::big5, c.text);
    EXPECT_EQ(e.bytes, c.bytes) << testing::PrintToString(c.text);
    EXPECT_FALSE(e.unmappable);
  }
  // U+00CA is only in the HKSCS rows, which the encoder never writes.
  Encoded e = encode(Encoding::big5, "a\xE4\xB8\x80\xC3\x8A");
  EXPECT_EQ(e.bytes, "a\xA4\x40");
  ASSERT_TRUE(e.unmappable);
  EXPECT_EQ(e.unmappable->code_point, 0xCAu);
  EXPECT_EQ(e.unmappable->offset, 4u);
}

}  // namespace
}  // namespace kelu::encoding
