#include "instance/token.h"

#include <gtest/gtest.h>

namespace kelu::instance {
namespace {

TEST(Token, SixtyFourLowerCaseHexDigitsNewEachTime) {
  base::Expected<std::string> first = make_token();
  base::Expected<std::string> second = make_token();
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first->size(), 64u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
}

TEST(Token, ComparisonNeedsTheWholeTokenExactly) {
  const std::string token(64, 'a');
  EXPECT_TRUE(same_token(token, token));
  EXPECT_FALSE(same_token(std::string(63, 'a'), token));
  EXPECT_FALSE(same_token(token + "a", token));
  EXPECT_FALSE(same_token(std::string(63, 'a') + "A", token));
  EXPECT_FALSE(same_token("", token));
}

}  // namespace
}  // namespace kelu::instance
