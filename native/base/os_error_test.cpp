/*
 * Compares whole strings, so it relies on Linux error numbers and strerror's English messages.
 */
#include "base/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kelu::base {
namespace {

TEST(OsErrorText, NamesTheMessageAndTheNumber) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(ENOSPC), "No space left on device (os error 28)");
}

}  // namespace
}  // namespace kelu::base
