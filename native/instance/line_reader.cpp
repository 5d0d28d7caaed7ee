#include "instance/line_reader.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "encoding/unicode.h"

namespace kelu::instance {

bool LineReader::fill(Clock::time_point deadline, bool* closed) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{fd_, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) continue;  // the loop head notices the deadline
    char chunk[4096];
    ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return false;
    if (got == 0) *closed = true;
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<std::string> LineReader::read_line(Clock::time_point deadline) {
  std::size_t scanned = 0;
  bool closed = false;
  for (;;) {
    std::size_t end = buffer_.find('\n', scanned);
    if (end != std::string::npos || closed) {
      std::size_t length = end == std::string::npos ? buffer_.size() : end + 1;
      if (length > max_line_) return std::nullopt;
      std::string line = buffer_.substr(0, length);
      buffer_.erase(0, length);
      if (!encoding::is_valid_utf8(line)) return std::nullopt;
      return line;
    }
    scanned = buffer_.size();
    if (scanned > max_line_) return std::nullopt;
    if (!fill(deadline, &closed)) return std::nullopt;
  }
}

}  // namespace kelu::instance
