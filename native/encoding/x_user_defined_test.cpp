#include <gtest/gtest.h>

#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(XUserDefined, BytesAboveAsciiGoToThePrivateUseArea) {
  Decoded d = decode(Encoding::x_user_defined, "a\x80\xFF");
  EXPECT_EQ(d.text, "a\xEF\x9E\x80\xEF\x9F\xBF");  // U+F780, U+F7FF
  EXPECT_FALSE(d.had_errors);

  Encoded e = encode(Encoding::x_user_defined, d.text);
  EXPECT_EQ(e.bytes, "a\x80\xFF");
  EXPECT_FALSE(e.unmappable);

  Encoded refused = encode(Encoding::x_user_defined, "a\xC3\xA9");
  EXPECT_EQ(refused.bytes, "a");
  ASSERT_TRUE(refused.unmappable);
  EXPECT_EQ(refused.unmappable->code_point, U'\u00E9');
  EXPECT_EQ(refused.unmappable->offset, 1u);
}

TEST(Replacement, AnyInputIsOneReplacement) {
  Decoded empty = decode(Encoding::replacement, "");
  EXPECT_EQ(empty.text, "");
  EXPECT_FALSE(empty.had_errors);
  Decoded d = decode(Encoding::replacement, "abc\x80");
  EXPECT_EQ(d.text, "\xEF\xBF\xBD");
  EXPECT_TRUE(d.had_errors);
}

}  // namespace
}  // namespace kelu::encoding
