#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

constexpr const char* fffd = "\xEF\xBF\xBD";

TEST(Utf16, DecodesUnitsPairsAndReplacesLoneSurrogates) {
  struct Case {
    Encoding encoding;
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {Encoding::utf16le, std::string("h\0i\0", 4), "hi", false},
      {Encoding::utf16be, std::string("\0h\0i", 4), "hi", false},
      {Encoding::utf16le, "\xFF\xFE", "\xEF\xBB\xBF", false},  // a mark is data
      {Encoding::utf16be, std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80", false},
      {Encoding::utf16be, std::string("\xDE\x00\0A", 4), std::string(fffd) + "A", true},
      {Encoding::utf16be, std::string("\xD8\x3D\0A", 4), std::string(fffd) + "A", true},
      {Encoding::utf16be, "\xD8\x3D", fffd, true},
      {Encoding::utf16le, std::string("A\0B", 3), std::string("A") + fffd, true},
      {Encoding::utf16le, "\x3D\xD8\x00", fffd, true},  // high surrogate and odd byte: one error
      {Encoding::utf16le, "", "", false},
  };
  for (const auto& c : cases) {
    Decoded d = decode(c.encoding, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.had_errors, c.errors) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf16, HasNoEncoder) {
  EXPECT_FALSE(has_encoder(Encoding::utf16le));
  EXPECT_FALSE(has_encoder(Encoding::utf16be));
  EXPECT_FALSE(has_encoder(Encoding::replacement));
  EXPECT_TRUE(has_encoder(Encoding::utf8));
  EXPECT_TRUE(has_encoder(Encoding::x_user_defined));
}

}  // namespace
}  // namespace kelu::encoding
