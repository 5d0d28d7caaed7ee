#pragma once

// The loops shared by the multi-byte codecs whose ASCII bytes always stand for themselves:
// ASCII runs are copied eight bytes at a time, everything else goes to the codec's own step.

#include <cstddef>
#include <string>
#include <string_view>

#include "encoding/detail/ascii.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

namespace kelu::encoding::detail {

// Where a decoder step writes: code points as UTF-8, malformed input as U+FFFD.
class DecodeOutput {
 public:
  explicit DecodeOutput(Sink& sink) : sink_(sink) {}
  void put(char32_t cp) { sink_.put(cp); }
  void fail() {
    sink_.put(replacement_character);
    errors_ = true;
  }
  bool errors() const { return errors_; }

 private:
  Sink& sink_;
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
  DecodeOutput output(sink);
  for (std::size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      std::size_t run = ascii_run(p + i, n - i);
      sink.append(bytes.substr(i, run));
      i += run;
      continue;
    }
    i += step(p + i, n - i, output);
  }
  return output.errors();
}

// step(cp, sink) writes the bytes of the non-ASCII scalar value cp and returns true, or returns
// false, having written nothing, when the encoding cannot represent it.
template <typename Step>
Stop encode_scalars(std::string_view text, std::string& out, Step step) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t run = ascii_run(p + pos, n - pos);
    sink.append(text.substr(pos, run));
    pos += run;
    while (pos < n && p[pos] >= 0x80) {
      std::size_t at = pos;
      char32_t cp = next_scalar(text, pos);
      if (!step(cp, sink)) return Unmappable{cp, at};
    }
  }
  return std::nullopt;
}

// Writes two bytes.
inline void put_pair(Sink& sink, std::size_t lead, std::size_t trail) {
  char* d = sink.room(2);
  d[0] = static_cast<char>(lead);
  d[1] = static_cast<char>(trail);
  sink.commit(2);
}

}  // namespace kelu::encoding::detail
