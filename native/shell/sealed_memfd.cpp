#include "shell/sealed_memfd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kelu::shell {

namespace {

constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK;

}  // namespace

int sealed_memfd(std::string_view bytes) {
  const int fd = memfd_create("kelutext-text", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int saved = wrote < 0 ? errno : ENOSPC;
      ::close(fd);
      errno = saved;
      return -1;
    }
    at += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  if (::fcntl(fd, F_ADD_SEALS, kSeals | F_SEAL_SEAL) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::optional<std::size_t> sealed_size(int fd) {
  const int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::size_t>(info.st_size);
}

bool read_sealed(int fd, char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<std::string> sealed_contents(int fd) {
  const auto size = sealed_size(fd);
  if (!size) return std::nullopt;
  // Mapped a window at a time rather than read: the string is filled once, without first being
  // zeroed, and no more than one window of the file is mapped into this process at once.
  constexpr std::size_t kWindow = 8 << 20;
  std::string contents;
  contents.reserve(*size);
  for (std::size_t at = 0; at < *size; at += kWindow) {
    const std::size_t length = std::min(kWindow, *size - at);
    void* mapped =
        ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(at));
    if (mapped == MAP_FAILED) return std::nullopt;
    contents.append(static_cast<const char*>(mapped), length);
    ::munmap(mapped, length);
  }
  return contents;
}

}  // namespace kelu::shell
