#include "base/utf8_validator.h"
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelu::base {
namespace {

TEST(Utf8Validator, JudgesTheWholeStreamWhateverHowItIsCut) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc é € 😀 \xF4\x8F\xBF\xBF", true},
      {"\xC3", false},              // cut short at the end
      {"a\xff", false},             // never a UTF-8 byte
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xF0\x80\x80\xAF", false},  // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE2\x82", false},          // unfinished three-byte sequence
      {"\x80", false},              // continuation byte alone
  };
  for (const auto& c : cases) {
    // Every way of cutting the bytes in two pieces gives the same judgement.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      Utf8Validator validator;
      validator.feed(std::string_view(c.bytes).substr(0, cut));
      validator.feed(std::string_view(c.bytes).substr(cut));
      EXPECT_EQ(validator.valid(), c.valid) << testing::PrintToString(c.bytes) << " cut " << cut;
    }
  }
}

TEST(Utf8Text, CountsAndCuts) {
  EXPECT_EQ(count_scalars("a😀e\u0301"), 4u);
  EXPECT_EQ(first_scalars("a😀bc", 2), "a😀");
  EXPECT_EQ(first_scalars("ab", 5), "ab");
  EXPECT_EQ(Utf8Validator::boundary_prefix("ab\xC3"), 2u);
  EXPECT_EQ(Utf8Validator::boundary_prefix("ab\xF0\x9F\x98"), 2u);
  EXPECT_EQ(Utf8Validator::boundary_prefix("ab\xF0\x9F\x98\x80"), 6u);
}

}  // namespace
}  // namespace kelu::base
