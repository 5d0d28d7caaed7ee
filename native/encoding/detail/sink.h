#pragma once

// Output of the hot codec loops: bytes are stored into a small buffer that stays in the
// first-level cache and reach the string a block at a time, so a loop writes with plain stores
// and the string never zero-fills or grows by single characters. Reserve the string's final
// size first when it is known.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace kelu::encoding::detail {

class Sink {
 public:
  explicit Sink(std::string& out) : out_(out) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { flush(); }

  // Room for at least n more bytes at the returned cursor; the bytes count once commit(k) says
  // how many of them were written. n may be up to the whole capacity; asking for max_room at a
  // time flushes the least.
  static constexpr std::size_t capacity = 16384;
  static constexpr std::size_t max_room = 64;
  char* room(std::size_t n) {
    if (used_ + n > sizeof(buffer_)) flush();
    return buffer_ + used_;
  }
  void commit(std::size_t k) { used_ += k; }

  void put_byte(unsigned char byte) {
    *room(1) = static_cast<char>(byte);
    commit(1);
  }

  // One scalar value as UTF-8.
  void put(char32_t cp) {
    char* d = room(4);
    commit(static_cast<std::size_t>(base::put_utf8(d, cp) - d));
  }

  // A long run goes to the string directly.
  void append(std::string_view bytes) {
    if (bytes.size() <= sizeof(buffer_) - used_) {
      bytes.copy(buffer_ + used_, bytes.size());
      used_ += bytes.size();
      return;
    }
    flush();
    out_.append(bytes);
  }

  void flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  std::string& out_;
  std::size_t used_ = 0;
  char buffer_[capacity];
};

}  // namespace kelu::encoding::detail
