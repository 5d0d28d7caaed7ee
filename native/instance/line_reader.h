#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelu::instance {

// Cuts the bytes of one connection into lines as they arrive, each bounded in length.
class LineBuffer {
 public:
  enum class Next { Line, Wait, Refused };

  explicit LineBuffer(std::size_t max_line) : max_line_(max_line) {}

  void append(std::string_view bytes) { buffer_.append(bytes); }
  // The peer has closed: what is left makes the last line.
  void end() { ended_ = true; }

  // Line with *line set to the bytes up to and including the next line feed, or up to the end
  // of the stream (empty once everything is taken); Wait while a line is still incomplete;
  // Refused for a line beyond max_line bytes or one that is not valid UTF-8.
  Next next_line(std::string* line);

 private:
  std::size_t max_line_;
  std::string buffer_;       // bytes received beyond the lines already taken
  std::size_t scanned_ = 0;  // bytes of buffer_ known to hold no line feed
  bool ended_ = false;
};

// Reads the lines of one connection, each waited for until a deadline and bounded in length,
// so a silent or endless peer costs at most the wait.
class LineReader {
 public:
  using Clock = std::chrono::steady_clock;

  LineReader(int fd, std::size_t max_line) : fd_(fd), lines_(max_line) {}

  // The next line as LineBuffer gives it. Nothing on a read error, when the deadline passes
  // first, or when the line is refused.
  std::optional<std::string> read_line(Clock::time_point deadline);

 private:
  // Waits for more bytes, or the end of the stream; false on error or deadline.
  bool fill(Clock::time_point deadline);

  int fd_;
  LineBuffer lines_;
};

}  // namespace kelu::instance
