#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

const std::string fffd = "\xEF\xBF\xBD";

TEST(Iso2022Jp, DecodesEachStateAndTheEscapesBetweenThem) {
  struct Case {
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {"a\x1B$B$\"\x1B(Bb",
       "a\xE3\x81\x82"
       "b",
       false},                              // JIS X 0208 U+3042
      {"\x1B$@!!", "\xE3\x80\x80", false},  // the older JIS X 0208 escape
      {"\x1B(J\\~a",
       "\xC2\xA5\xE2\x80\xBE"
       "a",
       false},                                // Roman: yen sign and overline
      {"\x1B(I\x31", "\xEF\xBD\xB1", false},  // katakana U+FF71
      {"\x1B(Ba\x1B(Bb", "ab", false},
      // Two escapes in a row could hide text between them: the second is an error.
      {"\x1B(B\x1B(Ba", fffd + "a", true},
      {"\x0E"
       "a",
       fffd + "a", true},                    // shift controls are refused
      {"\x1B$B\x7F", fffd, true},            // not a lead byte
      {"\x1B$B$", fffd, true},               // lead cut by the end
      {"\x1B$B$\x1B(Ba", fffd + "a", true},  // ESC where a trail should be
      // Not an escape: an error, then the bytes after ESC read again as text.
      {"\x1B(A", fffd + "(A", true},
      {"\x1B", fffd, true},
      {"\x1B$", fffd + "$", true},
      {"\x1B$B\x1B$", fffd + fffd, true},  // then "$" is a lead byte cut by the end
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::iso_2022_jp, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(Iso2022Jp, EncoderSwitchesStatesAndEndsInAscii) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"a\xE3\x81\x82"
       "b",
       "a\x1B$B$\"\x1B(Bb"},
      {"\xE3\x81\x82", "\x1B$B$\"\x1B(B"},  // back to ASCII at the end
      {"\xC2\xA5"
       "a\\",
       "\x1B(J\\a\x1B(B\\"},                // Roman, then ASCII for "\"
      {"\xEF\xBD\xB1", "\x1B$B%\"\x1B(B"},  // half-width becomes full-width
      {"\xE2\x88\x92", "\x1B$B!]\x1B(B"},   // U+2212 as U+FF0D
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::iso_2022_jp, c.text);
    EXPECT_EQ(e.bytes, c.bytes) << testing::PrintToString(c.text);
    EXPECT_FALSE(e.unmappable);
  }
}

TEST(Iso2022Jp, EncoderRefusesTheSchemeControlsAndUnmappableCharacters) {
  struct Case {
    std::string text;
    std::string bytes;  // produced before the stop
    char32_t code_point;
    std::size_t offset;
  } cases[] = {
      {"a\x0E", "a", 0x0E, 1},
      {"\xC2\xA5\x0F", "\x1B(J\\", 0x0F, 2},
      // In the JIS X 0208 state the encoder first returns to ASCII.
      {"\xE3\x81\x82\x1B", "\x1B$B$\"\x1B(B", 0x1B, 3},
      {"\xE3\x81\x82\xF0\x9F\x98\x80", "\x1B$B$\"\x1B(B", 0x1F600, 3},
  };
  for (const auto& c : cases) {
    Encoded e = encode(Encoding::iso_2022_jp, c.text);
    EXPECT_EQ(e.bytes, c.bytes) << testing::PrintToString(c.text);
    ASSERT_TRUE(e.unmappable) << testing::PrintToString(c.text);
    EXPECT_EQ(e.unmappable->code_point, c.code_point);
    EXPECT_EQ(e.unmappable->offset, c.offset);
  }
}

}  // namespace
}  // namespace kelu::encoding
