#include "textio/atomic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

#include "base/descriptor_write.h"
#include "base/unique_fd.h"
#include "textio/file_io.h"
#include "textio/in_place.h"
#include "textio/stat.h"
#include "textio/temporary_name.h"

namespace kelu::textio {

using base::UniqueFd;

namespace {

constexpr int temporary_names = 100;

std::string canonical_or_given(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

struct FolderAndName {
  std::string folder;
  std::optional<std::string> name;
};

// The target's parent folder ("." when it has none) and its last component, if it has one.
FolderAndName split(std::string_view target) {
  while (target.size() > 1 && target.ends_with('/')) target.remove_suffix(1);
  std::size_t slash = target.rfind('/');
  std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : target.substr(0, slash);
  FolderAndName out;
  out.folder = folder.empty() ? (slash == 0 ? "/" : ".") : std::string(folder);
  if (!name.empty() && name != "." && name != "..") out.name = std::string(name);
  return out;
}

std::string temporary_path(const FolderAndName& where, int n, std::size_t name_max) {
  std::string file = temporary_file_name(*where.name, ::getpid(), n, name_max);
  return where.folder == "/" ? "/" + file : where.folder + "/" + file;
}

// The replacement gets the target's owner where the process may set it, then its mode, so a
// save never changes who may read the file.
int copy_owner_and_mode(int fd, const struct stat& target) {
  struct stat own {};
  if (::fstat(fd, &own) == 0 && (own.st_uid != target.st_uid || own.st_gid != target.st_gid)) {
    if (::fchown(fd, target.st_uid, target.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
  }
  return ::fchmod(fd, target.st_mode & 07777) == 0 ? 0 : errno;
}

// After the rename the folder's entry must reach the disk too, or a power cut could bring back
// the old file (or none). A folder that cannot be opened or flushed (EINVAL: not supported)
// is taken as it is.
int flush_folder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return 0;
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Whether what stands at the target (links followed) may be replaced: a folder or a node that is
// not a regular file never is.
base::Expected<void, IoError> replaceable(const struct stat& state) {
  if (S_ISDIR(state.st_mode)) return base::failure(IoError{IoErrorKind::other, "c'est un dossier"});
  if (!S_ISREG(state.st_mode)) return base::failure(not_regular_file_error());
  return {};
}

// Opens the first free temporary name beside the target, create-new with `mode`, and sets
// *temporary to it. An invalid descriptor, errno telling why, when none can be made there.
UniqueFd open_temporary(const FolderAndName& where, mode_t mode, std::string* temporary) {
  errno = EINVAL;  // a target without a last component has no name beside it
  if (!where.name) return UniqueFd();
  const std::size_t name_max = folder_name_max(where.folder);
  for (int n = 0; n < temporary_names; ++n) {
    *temporary = temporary_path(where, n, name_max);
    UniqueFd fd(
        ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
}

// Whether a replacement waits for its data and its folder entry to reach the disk.
enum class Durability { flushed, unflushed };

base::Expected<void, IoError> replace_through(UniqueFd fd, const std::string& temporary,
                                              const std::string& target, const std::string& folder,
                                              const struct stat* state,
                                              const ContentWriter& write_content,
                                              Durability durability, FileStat* written) {
  const bool flush = durability == Durability::flushed;
  int error = write_content(fd.get());
  if (error == 0 && state != nullptr) error = copy_owner_and_mode(fd.get(), *state);
  if (error == 0 && flush && ::fsync(fd.get()) != 0) error = errno;
  // The rename keeps the file and its times.
  if (error == 0 && written != nullptr) *written = stat_descriptor(fd.get());
  if (error == 0) error = fd.close();
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    fd.close();
    ::unlink(temporary.c_str());
    return base::failure(io_error_from_errno(error));
  }
  if (!flush) return {};
  if (int flushed = flush_folder(folder); flushed != 0)
    return base::failure(io_error_from_errno(flushed));
  return {};
}

// A writer that throws (a buffer it cannot allocate) must still end in the failure paths that
// delete the temporary file or put the old content back, never unwind past them.
int write_guarded(const ContentWriter& write_content, int fd) {
  try {
    return write_content(fd);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (...) {
    return EIO;
  }
}

}  // namespace

base::Expected<void, IoError> atomic_write(std::string_view path, std::string_view bytes,
                                           FileStat* written) {
  return atomic_write(
      path,
      [bytes](int fd) {
        std::uint64_t offset = 0;
        return write_all_with_writeback(fd, bytes, offset);
      },
      written);
}

base::Expected<void, IoError> atomic_write(std::string_view path,
                                           const ContentWriter& write_content, FileStat* written) {
  if (has_nul(path)) return base::failure(nul_in_path_error());
  const std::string target = canonical_or_given(std::string(path));

  struct stat state {};
  const bool present = ::stat(target.c_str(), &state) == 0;
  if (present) {
    if (auto allowed = replaceable(state); !allowed.ok()) return allowed;
    UniqueFd probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!probe) return base::failure(io_error_from_errno(errno));
  }

  const ContentWriter guarded = [&write_content](int fd) {
    return write_guarded(write_content, fd);
  };
  // Until it gets the target's mode, the replacement of an existing file is readable by its
  // writer alone: the new content of a private file is never exposed in the folder.
  const mode_t temporary_mode = present ? 0600 : 0666;
  const FolderAndName where = split(target);
  std::string temporary;
  if (UniqueFd fd = open_temporary(where, temporary_mode, &temporary))
    return replace_through(std::move(fd), temporary, target, where.folder,
                           present ? &state : nullptr, guarded, Durability::flushed, written);
  return write_in_place(target, present ? &state : nullptr, guarded, written);
}

base::Expected<void, IoError> replace_private_file(std::string_view path, std::string_view bytes) {
  if (has_nul(path)) return base::failure(nul_in_path_error());
  const std::string target(path);
  struct stat state {};
  if (::stat(target.c_str(), &state) == 0) {
    if (auto allowed = replaceable(state); !allowed.ok()) return allowed;
  }
  const FolderAndName where = split(target);
  std::string temporary;
  UniqueFd fd = open_temporary(where, 0600, &temporary);
  if (!fd) return base::failure(io_error_from_errno(errno));
  return replace_through(
      std::move(fd), temporary, target, where.folder, nullptr,
      [bytes](int out) { return base::write_all(out, bytes); }, Durability::unflushed, nullptr);
}

}  // namespace kelu::textio
