#include "base/unique_fd.h"

#include <unistd.h>

#include <cerrno>

namespace kelu::base {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  int fd = release();
  // Linux releases the descriptor even when close fails, so it is never retried.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace kelu::base
