#include "textio/stat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "textio/io_error.h"
#include "textio/test_files.h"

namespace kelu::textio {
namespace {

using testing::TempDir;
using testing::write_file;

void set_mtime(const std::string& path, time_t seconds, long nanoseconds) {
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(StatPath, MillisecondsRoundedDownAndNothingBefore1970) {
  TempDir dir;
  std::string path = dir.file("a.txt");
  write_file(path, "abc");
  struct Case {
    time_t seconds;
    long nanoseconds;
    std::uint64_t mtime;
  } cases[] = {
      {0, 900000, 0},     {1, 500000000, 1500}, {1766361600, 999999999, 1766361600999},
      {-1, 500000000, 0}, {-86400, 0, 0},
  };
  for (const auto& c : cases) {
    set_mtime(path, c.seconds, c.nanoseconds);
    EXPECT_EQ(stat_path(path), (FileStat{true, c.mtime, 3})) << c.seconds;
  }
}

TEST(StatPath, MissingFoldersLinksAndNul) {
  TempDir dir;
  write_file(dir.file("target"), "12345");
  ASSERT_EQ(::symlink("target", dir.file("link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
  EXPECT_EQ(stat_path(dir.file("missing")), FileStat{});
  EXPECT_EQ(stat_path(dir.file("target/below")), FileStat{});
  EXPECT_EQ(stat_path(dir.file("dangling")), FileStat{});
  EXPECT_EQ(stat_path(dir.file("link")).size, 5u);
  EXPECT_TRUE(stat_path(dir.path().string()).exists);
  // Without the NUL check this would name the existing "target".
  EXPECT_EQ(stat_path(dir.file("target") + std::string(1, '\0') + "x"), FileStat{});
}

TEST(IoErrorInfo, KindsCodesAndMessages) {
  struct Case {
    int error_number;
    const char* code;
    const char* message;
  } cases[] = {
      {ENOENT, "notfound", "« a/b » : fichier introuvable"},
      {ENOTDIR, "notfound", "« a/b » : fichier introuvable"},
      {EACCES, "permission", "« a/b » : accès refusé"},
      {EPERM, "permission", "« a/b » : accès refusé"},
      {EROFS, "permission", "« a/b » : accès refusé"},
      {ENOSPC, "io", "« a/b » : No space left on device (os error 28)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(io_error_info("a/b", io_error_from_errno(c.error_number)),
              (AppError{.code = c.code, .message = c.message}));
  }
  EXPECT_EQ(io_error_info("x", {IoErrorKind::other, "c'est un dossier"}).message,
            "« x » : c'est un dossier");
}

}  // namespace
}  // namespace kelu::textio
