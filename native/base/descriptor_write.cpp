/*
 * Repeats write(2), cutting what each call took off the front of the view, so a failure may leave
 * a first part already written.
 */
#include "base/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace kelu::base {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

}  // namespace kelu::base
