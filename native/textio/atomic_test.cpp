#include "textio/atomic.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <new>

#include "base/descriptor_write.h"
#include "textio/file_io.h"
#include "textio/stat.h"
#include "textio/test_files.h"

namespace kelu::textio {
namespace {

using testing::exists;
using testing::list_folder;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::string temporary_name(const std::string& name, int n, pid_t pid = ::getpid()) {
  return "." + name + ".kelutext-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(AtomicWrite, ReplacesKeepingTheModeAndLeavingNoTemporaryFile) {
  TempDir dir;
  std::string path = dir.file("notes.txt");
  write_file(path, "old content");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_TRUE(atomic_write(path, "new").ok());
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(list_folder(dir.path()), "notes.txt");
}

TEST(AtomicWrite, TheNewContentOfAPrivateFileIsNeverReadableByOthers) {
  TempDir dir;
  std::string path = dir.file("secret.txt");
  write_file(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const mode_t previous = ::umask(022);
  mode_t while_written = 0;
  auto outcome = atomic_write(path, [&](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    while_written = st.st_mode & 07777;
    return base::write_all(fd, "new secret");
  });
  ::umask(previous);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(while_written & 077, 0u) << std::oct << while_written;
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(read_file(path), "new secret");
}

TEST(AtomicWrite, KeepsTheOwnerWhereTheProcessMaySetIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  std::string path = dir.file("theirs.txt");
  write_file(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 04750), 0);
  EXPECT_TRUE(atomic_write(path, "new").ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 04750u);  // set after the owner, which would clear it
}

TEST(AtomicWrite, CreatesNewFilesAndEmptyOnes) {
  TempDir dir;
  const mode_t previous = ::umask(022);
  EXPECT_TRUE(atomic_write(dir.file("new.txt"), "abc").ok());
  ::umask(previous);
  EXPECT_EQ(read_file(dir.file("new.txt")), "abc");
  EXPECT_EQ(mode_of(dir.file("new.txt")), 0644u);  // a new file gets the usual mode
  EXPECT_TRUE(atomic_write(dir.file("new.txt"), "").ok());
  EXPECT_EQ(read_file(dir.file("new.txt")), "");
  EXPECT_EQ(list_folder(dir.path()), "new.txt");
}

TEST(AtomicWrite, ReplacesTheFileAtTheEndOfASymbolicLink) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
  write_file(dir.file("real/target.txt"), "old");
  ASSERT_EQ(::symlink("real/target.txt", dir.file("link").c_str()), 0);
  ASSERT_EQ(::symlink("link", dir.file("link2").c_str()), 0);
  EXPECT_TRUE(atomic_write(dir.file("link2"), "new").ok());
  EXPECT_EQ(read_file(dir.file("real/target.txt")), "new");
  struct stat st {};
  ASSERT_EQ(::lstat(dir.file("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat(dir.file("link2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(list_folder(dir.file("real")), "target.txt");
}

TEST(AtomicWrite, TakesTheFirstFreeTemporaryNameAndWritesInPlaceWhenAllAreTaken) {
  TempDir dir;
  std::string path = dir.file("notes.txt");
  write_file(path, "old");
  // Files left by a writer that died are skipped, never reused.
  for (int n = 0; n < 5; ++n) write_file(dir.file(temporary_name("notes.txt", n)), "left");
  EXPECT_TRUE(atomic_write(path, "five").ok());
  EXPECT_EQ(read_file(path), "five");
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(read_file(dir.file(temporary_name("notes.txt", n))), "left");
  EXPECT_FALSE(exists(dir.file(temporary_name("notes.txt", 5))));

  for (int n = 5; n < 100; ++n) write_file(dir.file(temporary_name("notes.txt", n)), "left");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_TRUE(atomic_write(path, "in place").ok());
  EXPECT_EQ(read_file(path), "in place");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, written in place
  EXPECT_EQ(after.st_mode & 07777, 0604u);
}

TEST(AtomicWrite, ANameNearTheFolderLimitIsStillReplacedThroughATemporaryFile) {
  TempDir dir;
  std::string name;
  while (name.size() < 240) name += "é";
  std::string path = dir.file(name + ".txt");  // 244 bytes
  write_file(path, "old");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_TRUE(atomic_write(path, "new").ok());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed over the old, never truncated
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(list_folder(dir.path()), name + ".txt");
}

TEST(AtomicWrite, TemporaryNameSpellsAnInvalidFileNameWithReplacementCharacters) {
  TempDir dir;
  std::string path = dir.file("caf\xE9.txt");
  write_file(path, "old");
  // With every name of that spelling taken, the write can only happen in place.
  for (int n = 0; n < 100; ++n) write_file(dir.file(temporary_name("caf\uFFFD.txt", n)), "");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_TRUE(atomic_write(path, "new").ok());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(read_file(path), "new");
}

TEST(AtomicWrite, FolderTargetFailsBeforeWritingAnything) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  auto outcome = atomic_write(dir.file("sub"), "x");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().kind, IoErrorKind::other);
  EXPECT_EQ(outcome.error().text, "c'est un dossier");
  EXPECT_EQ(list_folder(dir.path()), "sub");
}

TEST(AtomicWrite, MissingFolderIsNotFound) {
  TempDir dir;
  auto outcome = atomic_write(dir.file("none/a.txt"), "x");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().kind, IoErrorKind::not_found);
  EXPECT_EQ(outcome.error().text, "No such file or directory (os error 2)");
}

TEST(AtomicWrite, RelativePathInTheCurrentFolder) {
  TempDir dir;
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  auto outcome = atomic_write("fresh.txt", "abc");
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(read_file(dir.file("fresh.txt")), "abc");
  EXPECT_EQ(list_folder(dir.path()), "fresh.txt");
}

// Runs `body` in a child process and answers its exit status.
template <class Body>
int in_child(Body body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(AtomicWrite, InPlaceWriteThatFailsPartWayPutsTheOldContentBack) {
  TempDir dir;
  TempDir backups;
  // The old content is kept in a private copy in TMPDIR, or in memory when none can be made.
  for (const std::string& tmpdir : {backups.path().string(), backups.file("missing")}) {
    std::string path = dir.file("notes.txt");
    const std::string old_content(1000, 'o');
    write_file(path, old_content);
    // A file-size limit makes the write fail after 4,096 bytes, as a full disk would; every
    // temporary name of the child is taken so that it writes in place.
    int status = in_child([&] {
      for (int n = 0; n < 100; ++n)
        write_file(dir.file(temporary_name("notes.txt", n, ::getpid())), "");
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::setenv("TMPDIR", tmpdir.c_str(), 1);
      auto outcome = atomic_write(path, std::string(10000, 'n'));
      if (outcome.ok()) return 1;
      return outcome.error().text == "File too large (os error 27)" ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << tmpdir;
    EXPECT_EQ(read_file(path), old_content) << tmpdir;
    EXPECT_EQ(list_folder(backups.path()), "") << tmpdir;
  }
}

// Points TMPDIR, where the in-place write keeps the old content, at a folder of the test.
class TemporaryFolderFor {
 public:
  explicit TemporaryFolderFor(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) previous_ = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderFor() {
    if (previous_) {
      ::setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> previous_;
};

void take_every_temporary_name(const TempDir& dir, const std::string& name) {
  for (int n = 0; n < 100; ++n) write_file(dir.file(temporary_name(name, n)), "");
}

TEST(AtomicWrite, AWriterThatThrowsPartWayIsAFailureThatKeepsTheOldContent) {
  for (bool in_place : {false, true}) {
    TempDir dir;
    TempDir backups;
    TemporaryFolderFor tmpdir(backups.path());
    std::string path = dir.file("notes.txt");
    write_file(path, "old content");
    if (in_place) take_every_temporary_name(dir, "notes.txt");
    const std::string folder_before = list_folder(dir.path());
    base::Expected<void, IoError> outcome;
    EXPECT_NO_THROW(outcome = atomic_write(path,
                                           [](int fd) -> int {
                                             (void)base::write_all(fd, "half");
                                             throw std::bad_alloc();
                                           }))
        << "in place " << in_place;
    EXPECT_EQ(!outcome.ok() ? outcome.error().text : "no failure",
              "Cannot allocate memory (os error 12)");
    EXPECT_EQ(read_file(path), "old content") << "in place " << in_place;
    EXPECT_EQ(list_folder(dir.path()), folder_before) << "in place " << in_place;
    EXPECT_EQ(list_folder(backups.path()), "") << "in place " << in_place;
  }
}

TEST(AtomicWrite, AnInPlaceWriteThatCannotPutTheOldContentBackSaysWhereItIs) {
  TempDir dir;
  TempDir backups;
  TemporaryFolderFor tmpdir(backups.path());
  std::string path = dir.file("notes.txt");
  write_file(path, "old content");
  take_every_temporary_name(dir, "notes.txt");
  // The file vanishes during the write (and the file system turns read-only): the old content
  // can only stay in its copy, and the user must learn where whatever the failure's kind.
  auto outcome = atomic_write(path, [&](int fd) {
    (void)base::write_all(fd, "half");
    ::rename(path.c_str(), (path + ".moved").c_str());
    return EROFS;
  });
  ASSERT_FALSE(outcome.ok());
  std::string copy = backups.file(list_folder(backups.path()));
  EXPECT_TRUE(copy.find("/kelutext-backup-") != std::string::npos) << copy;
  EXPECT_EQ(read_file(copy), "old content");
  EXPECT_EQ(io_error_info(path, outcome.error()).message,
            "« " + path + " » : Read-only file system (os error 30) ; l'ancien contenu est " +
                "conservé dans « " + copy + " »");
}

TEST(AtomicWrite, NulInPathIsRefusedBeforeAnySystemCall) {
  TempDir dir;
  write_file(dir.file("a"), "old");
  auto outcome = atomic_write(dir.file("a") + std::string(1, '\0') + "b", "new");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().kind, IoErrorKind::other);
  EXPECT_EQ(read_file(dir.file("a")), "old");
  EXPECT_EQ(list_folder(dir.path()), "a");
}

TEST(AtomicWrite, ReportsTheFileItWroteEvenWhenThePathNamesAnotherOnceItEnds) {
  // On either road: through a temporary file, and in place.
  for (bool in_place : {false, true}) {
    TempDir dir;
    const std::string real = dir.file("real.txt");
    const std::string link = dir.file("link");
    write_file(real, "old");
    write_file(dir.file("other.txt"), "another program's content");
    ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
    if (in_place) take_every_temporary_name(dir, "real.txt");
    FileStat written;
    auto outcome = atomic_write(
        link,
        [&](int fd) {
          int error = base::write_all(fd, "new");
          // Before the save ends, something else comes to stand at the path.
          ::unlink(link.c_str());
          (void)::symlink("other.txt", link.c_str());
          return error;
        },
        &written);
    EXPECT_TRUE(outcome.ok()) << "in place " << in_place;
    EXPECT_EQ(read_file(real), "new");
    EXPECT_EQ(written, stat_path(real)) << "in place " << in_place;
    EXPECT_NE(written, stat_path(link)) << "in place " << in_place;
  }
}

}  // namespace
}  // namespace kelu::textio
