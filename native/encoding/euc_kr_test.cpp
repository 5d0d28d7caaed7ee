#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(EucKr, DecodesPairsAndErrors) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\xB0\xA1", "a\xEA\xB0\x80", false},  // U+AC00
      {"\x81\x41", "\xEA\xB0\x82", false},    // U+AC02, from the Unified Hangul Code rows
      {"\x80", "\xEF\xBF\xBD", true},
      {"\xB0\x20", "\xEF\xBF\xBD ", true},  // ASCII after a lead is read again
      {"\xB0\x40", "\xEF\xBF\xBD@", true},  // below the trail range
      {"\xB0\xFF", "\xEF\xBF\xBD", true},   // a non-ASCII trail is consumed
      {"\xB0", "\xEF\xBF\xBD", true},       // cut by the end of the input
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::euc_kr, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(EucKr, EncodesAndStopsAtTheFirstUnmappableCharacter) {
  Encoded e = encode(Encoding::euc_kr, "\xEA\xB0\x80\xEA\xB0\x82z\xF0\x9F\x98\x80\xEA\xB0\x80");
  EXPECT_EQ(e.bytes, "\xB0\xA1\x81\x41z");
  ASSERT_TRUE(e.unmappable);
  EXPECT_EQ(e.unmappable->code_point, 0x1F600u);
  EXPECT_EQ(e.unmappable->offset, 7u);
}

}  // namespace
}  // namespace kelu::encoding
