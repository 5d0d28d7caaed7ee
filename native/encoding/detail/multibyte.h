#pragma once

// The loops shared by the multi-byte codecs whose ASCII bytes always stand for themselves:
// ASCII runs are copied eight bytes at a time; other characters are written by the codec's own
// step straight into the sink's room, through a cursor kept in a register.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

namespace kelu::encoding::detail {

// One code point as UTF-8, padded to four bytes, so it is written with one store.
struct Utf8Form {
  char bytes[4];
};

inline Utf8Form utf8_form(char32_t cp) {
  Utf8Form form{};
  if (cp < 0x80) {
    form.bytes[0] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    form.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    form.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    form.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    form.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    form.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    form.bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    form.bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    form.bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    form.bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return form;
}

// The UTF-8 forms of an index's code points, for its decoder: one read per character. A form
// whose first byte is 0 marks a pointer without code point (no index has U+0000).
class Utf8Index {
 public:
  explicit Utf8Index(const index::Table& table) : forms_(table.size) {
    for (std::size_t pointer = 0; pointer < table.size; ++pointer) {
      if (table.code_points[pointer] != 0) forms_[pointer] = utf8_form(table.code_points[pointer]);
    }
  }
  Utf8Form at(std::size_t pointer) const {
    return pointer < forms_.size() ? forms_[pointer] : Utf8Form{};
  }

 private:
  std::vector<Utf8Form> forms_;
};

// Where a decoder step writes: code points as UTF-8, malformed input as U+FFFD.
class DecodeOutput {
 public:
  // A step writes at most this many bytes.
  static constexpr std::size_t max_step = 8;

  explicit DecodeOutput(char* cursor) : cursor_(cursor) {}

  // Writes a form of Utf8Index; false, writing nothing, for a pointer without code point.
  bool put(Utf8Form form) {
    static constexpr unsigned char length_by_high_nibble[16] = {1, 1, 1, 1, 1, 1, 1, 1,
                                                                0, 0, 0, 0, 2, 2, 3, 4};
    auto lead = static_cast<unsigned char>(form.bytes[0]);
    if (lead == 0) return false;
    std::memcpy(cursor_, form.bytes, 4);
    cursor_ += length_by_high_nibble[lead >> 4];
    return true;
  }
  void put(char32_t cp) { put(utf8_form(cp)); }
  void put_ascii(unsigned char byte) { *cursor_++ = static_cast<char>(byte); }
  void fail() {
    std::memcpy(cursor_, "\xEF\xBF\xBD", 3);
    cursor_ += 3;
    errors_ = true;
  }

  char* cursor() const { return cursor_; }
  bool errors() const { return errors_; }

 private:
  char* cursor_;
  bool errors_ = false;
};

// step(s, left, output) decodes the sequence that starts at the non-ASCII byte s[0], with left
// bytes remaining (at least 1), and returns how many bytes it consumed (at least 1). A byte
// that the standard gives back to the input is simply not consumed.
template <typename Step>
bool decode_sequences(std::string_view bytes, std::string& out, Step step) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // Two-byte characters become three bytes of UTF-8.
  out.reserve(out.size() + n + n / 2);
  Sink sink(out);
  bool errors = false;
  for (std::size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      std::size_t run = base::ascii_run(p + i, n - i);
      sink.append(bytes.substr(i, run));
      i += run;
      continue;
    }
    // Characters, and the odd ASCII byte between them, up to the end of the sink's room.
    char* start = sink.room(Sink::max_room);
    char* last = start + Sink::max_room - DecodeOutput::max_step;
    DecodeOutput output(start);
    do {
      if (p[i] < 0x80) {
        output.put_ascii(p[i]);
        ++i;
      } else {
        i += step(p + i, n - i, output);
      }
    } while (i < n && output.cursor() <= last && (p[i] >= 0x80 || i + 1 == n || p[i + 1] >= 0x80));
    sink.commit(static_cast<std::size_t>(output.cursor() - start));
    errors = errors || output.errors();
  }
  return errors;
}

// Writes two bytes, given lead byte high, at a cursor and moves it on.
inline void put_bytes(char*& cursor, std::uint16_t bytes) {
  cursor[0] = static_cast<char>(bytes >> 8);
  cursor[1] = static_cast<char>(bytes & 0xFF);
  cursor += 2;
}

// step(cp, cursor) writes the bytes (at most four) of the non-ASCII scalar value cp, moving
// the cursor on, and returns true; or returns false, having written nothing, when the encoding
// cannot represent cp.
template <typename Step>
Stop encode_scalars(std::string_view text, std::string& out, Step step) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  std::size_t pos = 0;
  while (pos < n) {
    if (p[pos] < 0x80) {
      std::size_t run = base::ascii_run(p + pos, n - pos);
      sink.append(text.substr(pos, run));
      pos += run;
      continue;
    }
    char* start = sink.room(Sink::max_room);
    char* last = start + Sink::max_room - 4;
    char* cursor = start;
    do {
      std::size_t at = pos;
      char32_t cp = next_scalar(text, pos);
      if (!step(cp, cursor)) {
        sink.commit(static_cast<std::size_t>(cursor - start));
        return Unmappable{cp, at};
      }
    } while (pos < n && p[pos] >= 0x80 && cursor <= last);
    sink.commit(static_cast<std::size_t>(cursor - start));
  }
  return std::nullopt;
}

}  // namespace kelu::encoding::detail
