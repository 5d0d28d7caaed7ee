#include "shell/paths.h"

#include <gtest/gtest.h>

namespace kelu::shell {
namespace {

TEST(JoinPaths, NormalisesLikeAPathJoin) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"/home/léa/Documents", "Sans titre.txt"}, "/home/léa/Documents/Sans titre.txt"},
      {{"/home/a/", "b.txt"}, "/home/a/b.txt"},
      {{"/a", "./b", "../c"}, "/a/c"},
      {{"/", "..", "x"}, "/x"},
      {{"a", "..", "..", "b"}, "../b"},
      {{"", ""}, "."},
      {{"//a//b/"}, "/a/b"},
  };
  for (const auto& [parts, expected] : cases) EXPECT_EQ(join_paths(parts), expected) << expected;
}

}  // namespace
}  // namespace kelu::shell
