#include "base/descriptor_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kelu::base {

namespace {

// Reads until the file ends or out holds cap bytes, growing out on the way while it is smaller
// than cap. 0 or an errno, out then empty.
int fill(int fd, std::size_t cap, std::string& out) {
  std::size_t total = 0;
  for (;;) {
    if (total == out.size()) {
      if (total >= cap) break;
      out.resize(std::min(cap, std::max<std::size_t>(total * 2, 65536)));
    }
    ssize_t got = ::read(fd, out.data() + total, out.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      out.clear();
      return error;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  out.resize(total);
  return 0;
}

}  // namespace

int read_up_to(int fd, std::size_t expected, std::size_t limit, std::string& out) {
  out.resize(std::min(expected, limit) + 1);
  return fill(fd, limit + 1, out);
}

int read_at_most(int fd, std::size_t count, std::string& out) {
  out.resize(count);
  return fill(fd, count, out);
}

}  // namespace kelu::base
