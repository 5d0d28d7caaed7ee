// Permission checks that root would pass: when the tests run as root they drop to the user
// nobody in a child process.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "textio/atomic.h"
#include "textio/read.h"
#include "textio/test_files.h"
#include "textio/write.h"

namespace kelu::textio {
namespace {

using testing::list_folder;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr uid_t nobody = 65534;

struct Fixture {
  std::string readonly_file, unreadable_file, closed_folder, locked_folder, locked_file, backups;
};

Fixture prepare(const std::string& root) {
  Fixture f{root + "/readonly.txt", root + "/unreadable.txt",      root + "/closed",
            root + "/locked",       root + "/locked/writable.txt", root + "/backups"};
  write_file(f.readonly_file, "read only");
  write_file(f.unreadable_file, "secret");
  ::mkdir(f.closed_folder.c_str(), 0700);
  write_file(f.closed_folder + "/inside.txt", "x");
  ::mkdir(f.locked_folder.c_str(), 0700);
  write_file(f.locked_file, "old");
  ::mkdir(f.backups.c_str(), 0700);
  ::chmod(f.readonly_file.c_str(), 0444);
  ::chmod(f.unreadable_file.c_str(), 0);
  ::chmod(f.closed_folder.c_str(), 0);
  ::chmod(f.locked_folder.c_str(), 0555);
  return f;
}

// Every check as one line of text for each failure, so a child can hand them back.
std::string run_checks(const Fixture& f) {
  std::ostringstream failures;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) failures << what << "\n";
  };

  auto read = read_text_file(f.readonly_file, std::nullopt, false);
  expect(read.ok() && read.value().readonly, "a read-only file reads with readonly true");

  auto written = write_text_file(f.readonly_file, "new", "UTF-8", false, Eol::lf);
  expect(!written.ok() &&
             written.error() == AppError{.code = "permission",
                                         .message = "« " + f.readonly_file + " » : accès refusé"},
         "saving over a read-only file is refused with permission");
  auto probe = atomic_write(f.readonly_file, "new");
  expect(!probe.ok() && probe.error().kind == IoErrorKind::permission_denied,
         "the write probe fails with permission denied");
  expect(read_file(f.readonly_file) == "read only", "the read-only file keeps its content");

  for (const std::string& path : {f.unreadable_file, f.closed_folder + "/inside.txt"}) {
    auto refused = read_text_file(path, std::nullopt, false);
    expect(!refused.ok() && refused.error().code == "permission" &&
               refused.error().message == "« " + path + " » : accès refusé",
           "reading " + path + " is refused with permission");
  }

  // A folder where no file can be created, holding a writable target: written in place.
  struct stat before {};
  ::stat(f.locked_file.c_str(), &before);
  ::setenv("TMPDIR", f.backups.c_str(), 1);
  expect(atomic_write(f.locked_file, "new").ok(), "a locked folder's file is written in place");
  struct stat after {};
  ::stat(f.locked_file.c_str(), &after);
  expect(read_file(f.locked_file) == "new" && after.st_ino == before.st_ino,
         "the in-place write replaced the content of the same file");
  expect(list_folder(f.locked_folder) == "writable.txt", "nothing else appears in the folder");
  expect(list_folder(f.backups).empty(), "the copy of the old content is removed");
  // No private copy can be made in TMPDIR: the old content is kept in memory, and the target
  // is written all the same.
  for (const std::string& tmpdir : {f.closed_folder, f.backups + "/missing"}) {
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    expect(atomic_write(f.locked_file, "newer " + tmpdir).ok() &&
               read_file(f.locked_file) == "newer " + tmpdir,
           "a locked folder's file is written in place without TMPDIR (" + tmpdir + ")");
  }
  auto created = write_text_file(f.locked_folder + "/new.txt", "x", "UTF-8", false, Eol::lf);
  expect(!created.ok() && created.error().code == "permission",
         "a new file in a locked folder is refused with permission");
  return failures.str();
}

TEST(Permissions, AsAnOrdinaryUser) {
  TempDir dir;
  Fixture f = prepare(dir.path());
  if (::geteuid() != 0) {
    EXPECT_EQ(run_checks(f), "");
    return;
  }
  // Root: hand the folder to nobody, then run the checks as nobody in a child.
  for (const std::string& path :
       {dir.path().string(), f.readonly_file, f.unreadable_file, f.closed_folder,
        f.closed_folder + "/inside.txt", f.locked_folder, f.locked_file, f.backups}) {
    ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0) << path;
  }
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    std::string result;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
      result = "skip: cannot become the user nobody";
    } else {
      result = run_checks(f);
    }
    (void)::write(pipe_fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace kelu::textio
