#include "textio/in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "base/descriptor_read.h"
#include "base/descriptor_write.h"
#include "base/quote.h"
#include "base/unique_fd.h"
#include "textio/file_io.h"
#include "textio/stat.h"

namespace kelu::textio {

using base::UniqueFd;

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
    if (int error =
            base::write_all(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
      return error;
  }
}

// The target's old content, kept until the new one is safely written: in a private file in the
// temporary folder, or in memory when no such file can be made there (the folder is not
// writable, or full). The in-place road is taken for a folder that refuses new files, and
// refusing the save for want of a private copy would refuse a target that may be written; the
// file was just measured, so only its size in memory is at stake. Whatever it holds is deleted
// when it goes out of scope unless kept.
class Backup {
 public:
  ~Backup() {
    if (!path_.empty() && !keep_) ::unlink(path_.c_str());
  }

  // 0 or the errno of the failed copy.
  int make(const std::string& target, std::uint64_t size) {
    if (make_file(target) == 0) return 0;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    fd_.close();
    return make_in_memory(target, size);
  }

  // Puts the old content back into the target. 0 or an errno.
  int restore(const std::string& target) {
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!out) return errno;
    if (fd_) {
      if (::lseek(fd_.get(), 0, SEEK_SET) < 0) return errno;
      if (int error = copy_all(fd_.get(), out.get())) return error;
    } else if (int error = base::write_all(out.get(), memory_)) {
      return error;
    }
    if (::fsync(out.get()) != 0) return errno;
    return out.close();
  }

  // Where the old content is kept on disk; empty when it is in memory.
  const std::string& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  int make_file(const std::string& target) {
    std::string pattern = temporary_folder() + "/kelutext-backup-XXXXXX";
    fd_ = UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd_) return errno;
    path_ = pattern;
    UniqueFd source(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!source) return errno;
    return copy_all(source.get(), fd_.get());
  }

  int make_in_memory(const std::string& target, std::uint64_t size) {
    UniqueFd source(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!source) return errno;
    try {
      return base::read_up_to(source.get(), static_cast<std::size_t>(size),
                              std::numeric_limits<std::size_t>::max() - 1, memory_);
    } catch (const std::bad_alloc&) {
      return ENOMEM;
    }
  }

  UniqueFd fd_;
  std::string path_;
  std::string memory_;
  bool keep_ = false;
};

int write_flush_close(UniqueFd& fd, const ContentWriter& write_content, bool flush,
                      FileStat* written) {
  if (int error = write_content(fd.get())) return error;
  if (flush && ::fsync(fd.get()) != 0) return errno;
  if (written != nullptr) *written = stat_descriptor(fd.get());
  return fd.close();
}

}  // namespace

base::Expected<void, IoError> write_in_place(const std::string& target, const struct stat* state,
                                             const ContentWriter& write_content,
                                             FileStat* written) {
  if (state == nullptr) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd) return base::failure(io_error_from_errno(errno));
    if (int error = write_flush_close(fd, write_content, false, written))
      return base::failure(io_error_from_errno(error));
    return {};
  }

  Backup backup;
  if (state->st_size > 0) {
    if (int error = backup.make(target, static_cast<std::uint64_t>(state->st_size)))
      return base::failure(io_error_from_errno(error));
  }
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
  if (!fd) return base::failure(io_error_from_errno(errno));
  int error = write_flush_close(fd, write_content, true, written);
  if (error == 0) return {};

  IoError failure = io_error_from_errno(error);
  fd.close();
  if (backup.restore(target) != 0 && !backup.path().empty()) {
    backup.keep();
    // Only the failure's own text reaches the user (a "permission" or "notfound" answer would
    // put its fixed detail in its place), and it must say where the old content is.
    failure.kind = IoErrorKind::other;
    failure.text += " ; l'ancien contenu est conservé dans " + base::guillemets(backup.path());
  }
  return base::failure(std::move(failure));
}

}  // namespace kelu::textio
