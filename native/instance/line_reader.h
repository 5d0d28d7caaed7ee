#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace kelu::instance {

// Reads the lines of one connection, each waited for until a deadline and bounded in length,
// so a silent or endless peer costs at most the wait.
class LineReader {
 public:
  using Clock = std::chrono::steady_clock;

  LineReader(int fd, std::size_t max_line) : fd_(fd), max_line_(max_line) {}

  // The bytes up to and including the next line feed, or up to the end of the stream (empty
  // when the peer has closed). Nothing on a read error, when the deadline passes first, when
  // the line grows beyond max_line bytes, or when it is not valid UTF-8.
  std::optional<std::string> read_line(Clock::time_point deadline);

 private:
  // Waits for and appends more bytes; false on error or deadline, true at the end of stream
  // with *closed set.
  bool fill(Clock::time_point deadline, bool* closed);

  int fd_;
  std::size_t max_line_;
  std::string buffer_;  // bytes received beyond the lines already answered
};

}  // namespace kelu::instance
