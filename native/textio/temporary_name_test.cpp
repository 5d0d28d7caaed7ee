#include "textio/temporary_name.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace kelu::textio {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(TemporaryFileName, FitsTheFolderLimitKeepingTheProcessAndCounter) {
  struct Case {
    std::string name;
    pid_t pid;
    int n;
    std::size_t name_max;
    std::string expected;
  } cases[] = {
      {"notes.txt", 4242, 0, 255, ".notes.txt.kelutext-4242-0.tmp"},
      {"caf\xE9.txt", 7, 3, 255, ".caf\uFFFD.txt.kelutext-7-3.tmp"},
      // Exactly at the limit: nothing is cut.
      {std::string(21, 'a'), 42, 5, 40, "." + std::string(21, 'a') + ".kelutext-42-5.tmp"},
      // One byte over: the name loses its last byte.
      {std::string(22, 'a'), 42, 5, 40, "." + std::string(21, 'a') + ".kelutext-42-5.tmp"},
      // A two-byte letter that would be split is dropped whole.
      {repeat("é", 11), 42, 5, 40, "." + repeat("é", 10) + ".kelutext-42-5.tmp"},
      // Three- and four-byte characters too.
      {"a" + repeat("€", 8), 42, 5, 40, ".a" + repeat("€", 6) + ".kelutext-42-5.tmp"},
      {"ab" + repeat("😀", 6), 42, 5, 40, ".ab" + repeat("😀", 4) + ".kelutext-42-5.tmp"},
      // A limit too small for any of the name keeps what makes the name unique.
      {"notes.txt", 42, 5, 10, "..kelutext-42-5.tmp"},
  };
  for (const Case& c : cases) {
    std::string name = temporary_file_name(c.name, c.pid, c.n, c.name_max);
    EXPECT_EQ(name, c.expected) << c.name;
    EXPECT_TRUE(base::is_valid_utf8(name)) << c.name;
  }
}

TEST(TemporaryFileName, ALongAccentedNameFitsTheUsualLimitForEveryCounter) {
  const std::string name = repeat("é", 120) + ".txt";  // 244 bytes
  for (int n : {0, 9, 10, 99}) {
    std::string temporary = temporary_file_name(name, 4194304, n, 255);
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_GE(temporary.size(), 254u);  // cut no further than a character boundary needs
    EXPECT_TRUE(base::is_valid_utf8(temporary));
    EXPECT_TRUE(temporary.ends_with(".kelutext-4194304-" + std::to_string(n) + ".tmp"));
  }
}

}  // namespace
}  // namespace kelu::textio
