#include "instance/line_reader.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "base/utf8.h"

namespace kelu::instance {

LineBuffer::Next LineBuffer::next_line(std::string* line) {
  std::size_t end = buffer_.find('\n', scanned_);
  if (end == std::string::npos && !ended_) {
    scanned_ = buffer_.size();
    return scanned_ > max_line_ ? Next::Refused : Next::Wait;
  }
  std::size_t length = end == std::string::npos ? buffer_.size() : end + 1;
  if (length > max_line_) return Next::Refused;
  *line = buffer_.substr(0, length);
  buffer_.erase(0, length);
  scanned_ = 0;
  return base::is_valid_utf8(*line) ? Next::Line : Next::Refused;
}

bool LineReader::fill(Clock::time_point deadline) {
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
    if (got == 0) lines_.end();
    lines_.append(std::string_view(chunk, static_cast<std::size_t>(got)));
    return true;
  }
}

std::optional<std::string> LineReader::read_line(Clock::time_point deadline) {
  for (;;) {
    std::string line;
    switch (lines_.next_line(&line)) {
      case LineBuffer::Next::Line:
        return line;
      case LineBuffer::Next::Refused:
        return std::nullopt;
      case LineBuffer::Next::Wait:
        if (!fill(deadline)) return std::nullopt;
    }
  }
}

}  // namespace kelu::instance
