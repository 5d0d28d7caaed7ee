#include "base/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelu::base {
namespace {

TEST(SharedText, CopiesShareTheBytesAndWhatIsMovedFromIsEmpty) {
  SharedText text(std::string(100000, 'a'));
  const SharedText copy = text;
  EXPECT_EQ(copy.view().data(), text.view().data());
  SharedText moved = std::move(text);
  EXPECT_EQ(moved.view(), std::string(100000, 'a'));
  // Its bytes belong to the new owner: a view left behind would outlive them.
  EXPECT_TRUE(text.view().empty());  // NOLINT(bugprone-use-after-move)
  SharedText assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(moved.view().empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(assigned.view().size(), 100000u);
}

}  // namespace
}  // namespace kelu::base
