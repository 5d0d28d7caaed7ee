#include "base/white_space.h"

#include <gtest/gtest.h>

namespace kelu::base {
namespace {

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
  EXPECT_EQ(trim_white_space("\xC2 "), "\xC2");           // a lead whose sequence never came
  EXPECT_EQ(trim_white_space("a\x80\xC2\x85"), "a\x80");  // a stray continuation before U+0085
  EXPECT_EQ(trim_white_space("a\xE2\x80\x80\x80"), "a\xE2\x80\x80\x80");
}

}  // namespace
}  // namespace kelu::base
