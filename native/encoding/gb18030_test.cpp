#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(Gb18030, DecodesEveryFormAndItsErrors) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\x80", "a\xE2\x82\xAC", false},                // 0x80 alone is the euro sign
      {"\xB0\xA1", "\xE5\x95\x8A", false},              // U+554A, two bytes
      {"\xA8\xBC", "\xE1\xB8\xBF", false},              // U+1E3F
      {"\xA6\xD9", "\xEF\xB8\x90", false},              // U+FE10, no longer private use
      {"\x81\x30\x81\x30", "\xC2\x80", false},          // first four-byte pointer
      {"\x81\x35\xF4\x37", "\xEE\x9F\x87", false},      // pointer 7457 is U+E7C7
      {"\x84\x31\xA4\x39", "\xEF\xBF\xBF", false},      // U+FFFF, last BMP pointer 39419
      {"\x84\x31\xA5\x30", "\xEF\xBF\xBD", true},       // pointer 39420 has no code point
      {"\x90\x30\x81\x30", "\xF0\x90\x80\x80", false},  // U+10000 at pointer 189000
      {"\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF", false},  // U+10FFFF
      {"\xE3\x32\x9A\x36", "\xEF\xBF\xBD", true},       // past U+10FFFF
      {"\xFF", "\xEF\xBF\xBD", true},
      {"\x81\x7F", "\xEF\xBF\xBD\x7F", true},  // ASCII after a lead is read again
      {"\x81\xFF", "\xEF\xBF\xBD", true},      // a non-ASCII trail is consumed
      {"\x81\x30\x41",
       "\xEF\xBF\xBD"
       "0A",
       true},  // second and third read again
      {"\x81\x30\x81\xFF",
       "\xEF\xBF\xBD"
       "0\xEF\xBF\xBD",
       true},
      // Cut by the end of the input: one replacement, whatever the length.
      {"\x81", "\xEF\xBF\xBD", true},
      {"\x81\x30", "\xEF\xBF\xBD", true},
      {"\x81\x30\x81", "\xEF\xBF\xBD", true},
  };
  for (Encoding encoding : {Encoding::gb18030, Encoding::gbk}) {
    for (const auto& c : cases) {
      Decoded d = decode(encoding, c.bytes);
      EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
      EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
    }
  }
}

TEST(Gb18030, EncodersDifferOnlyWhereGbkStops) {
  struct Case {
    std::string text;
    std::string gb18030;  // what both produce unless gbk says otherwise
    std::optional<std::string> gbk;
  } cases[] = {
      {"\xE5\x95\x8A", "\xB0\xA1", std::nullopt},
      {"\xE2\x82\xAC", "\xA2\xE3", "\x80"},        // the euro sign
      {"\xE3\x80\x80", "\xA1\xA1", std::nullopt},  // U+3000's first pointer
      {"\xE1\xB8\xBF", "\xA8\xBC", std::nullopt},  // U+1E3F
      {"\xEF\xB8\x90", "\xA6\xD9", std::nullopt},  // U+FE10
      {"\xEE\x9E\x8D", "\xA6\xD9", std::nullopt},  // U+E78D, its former private-use form
      {"\xEE\xA0\x9E", "\xFE\x59", std::nullopt},  // U+E81E, likewise
      {"\xC2\x80", "\x81\x30\x81\x30", ""},
      {"\xEE\x9F\x87", "\x81\x35\xF4\x37", ""},  // U+E7C7
      {"\xEF\xBF\xBF", "\x84\x31\xA4\x39", ""},
      {"\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35", ""},
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::gb18030, c.text);
    EXPECT_EQ(e.bytes, c.gb18030) << testing::PrintToString(c.text);
    EXPECT_FALSE(e.unmappable);
    Encoded g = encode(Encoding::gbk, c.text);
    EXPECT_EQ(g.bytes, c.gbk.value_or(c.gb18030)) << testing::PrintToString(c.text);
    EXPECT_EQ(g.unmappable.has_value(), c.gbk == "") << testing::PrintToString(c.text);
  }
}

TEST(Gb18030, StopsAtTheFirstCharacterItCannotEncode) {
  // 0xA3A0 decodes to U+3000, so U+E5E5 has no bytes in either encoder.
  for (Encoding encoding : {Encoding::gb18030, Encoding::gbk}) {
    Encoded e = encode(encoding, "a\xE5\x95\x8A\xEE\x97\xA5z");
    EXPECT_EQ(e.bytes, "a\xB0\xA1");
    ASSERT_TRUE(e.unmappable);
    EXPECT_EQ(e.unmappable->code_point, 0xE5E5u);
    EXPECT_EQ(e.unmappable->offset, 4u);
  }
  Encoded g = encode(Encoding::gbk, "ab\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(g.bytes, "ab\x80");
  ASSERT_TRUE(g.unmappable);
  EXPECT_EQ(g.unmappable->code_point, 0x1F600u);
  EXPECT_EQ(g.unmappable->offset, 5u);
}

}  // namespace
}  // namespace kelu::encoding
