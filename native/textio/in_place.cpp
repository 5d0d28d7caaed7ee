#include "textio/in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "process/unique_fd.h"
#include "textio/file_io.h"

namespace kelu::textio {

using process::UniqueFd;

namespace {

std::string temporary_folder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// Copies everything from one descriptor to another, from the current offsets. 0 or an errno.
int copy_all(int from, int to) {
  std::string buffer(1 << 20, '\0');
  for (;;) {
    ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (int error = write_all(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
      return error;
  }
}

// A private copy of the target's content, deleted when it goes out of scope unless kept.
class Backup {
 public:
  ~Backup() {
    if (!path_.empty() && !keep_) ::unlink(path_.c_str());
  }

  // 0 or the errno of the failed copy.
  int make(const std::string& target) {
    std::string pattern = temporary_folder() + "/kelutext-backup-XXXXXX";
    fd_ = UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd_) return errno;
    path_ = pattern;
    UniqueFd source(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!source) return errno;
    return copy_all(source.get(), fd_.get());
  }

  // Puts the old content back into the target. 0 or an errno.
  int restore(const std::string& target) {
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!out) return errno;
    if (fd_) {
      if (::lseek(fd_.get(), 0, SEEK_SET) < 0) return errno;
      if (int error = copy_all(fd_.get(), out.get())) return error;
    }
    if (::fsync(out.get()) != 0) return errno;
    return out.close();
  }

  const std::string& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  UniqueFd fd_;
  std::string path_;
  bool keep_ = false;
};

int write_flush_close(UniqueFd& fd, const ContentWriter& write_content, bool flush) {
  if (int error = write_content(fd.get())) return error;
  if (flush && ::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

}  // namespace

std::optional<IoError> write_in_place(const std::string& target, const struct stat* state,
                                      const ContentWriter& write_content) {
  if (state == nullptr) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd) return io_error_from_errno(errno);
    if (int error = write_flush_close(fd, write_content, false)) return io_error_from_errno(error);
    return std::nullopt;
  }

  Backup backup;
  if (state->st_size > 0) {
    if (int error = backup.make(target)) return io_error_from_errno(error);
  }
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
  if (!fd) return io_error_from_errno(errno);
  int error = write_flush_close(fd, write_content, true);
  if (error == 0) return std::nullopt;

  IoError failure = io_error_from_errno(error);
  fd.close();
  if (backup.restore(target) != 0 && !backup.path().empty()) {
    backup.keep();
    // Only the failure's own text reaches the user (a "permission" or "notfound" answer would
    // put its fixed detail in its place), and it must say where the old content is.
    failure.kind = IoErrorKind::other;
    failure.text += " ; l'ancien contenu est conservé dans " + guillemets(backup.path());
  }
  return failure;
}

}  // namespace kelu::textio
