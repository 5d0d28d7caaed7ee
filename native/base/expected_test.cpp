/*
 * Exercises the holder through a one-digit parser and by direct construction, checking which side
 * is held, that equal types on both sides stay distinct, and the form with void.
 */
#include "base/expected.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kelu::base {
namespace {

Expected<int> parse_digit(char c) {
  if (c < '0' || c > '9') return failure("pas un chiffre : " + std::string(1, c));
  return c - '0';
}

TEST(Expected, HoldsTheValueOrTheError) {
  Expected<int> seven = parse_digit('7');
  ASSERT_TRUE(seven.ok());
  EXPECT_EQ(seven.value(), 7);

  Expected<int> letter = parse_digit('x');
  ASSERT_FALSE(letter.ok());
  EXPECT_EQ(letter.error(), "pas un chiffre : x");
}

TEST(Expected, AValueAndAnErrorOfTheSameTypeStayApart) {
  Expected<std::string> value = std::string_view("texte");
  // Only the Failure wrapper selects the error side here; the bare string would become the value.
  Expected<std::string> error = failure(std::string("texte"));
  EXPECT_TRUE(value.ok());
  EXPECT_EQ(value->size(), 5u);
  EXPECT_FALSE(error.ok());
  EXPECT_EQ(std::move(error).error(), "texte");
}

TEST(Expected, WithoutAValueOnlyTheErrorIsHeld) {
  Expected<void, int> done;
  Expected<void, int> refused = failure(13);
  EXPECT_TRUE(done.ok());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), 13);
}

}  // namespace
}  // namespace kelu::base
