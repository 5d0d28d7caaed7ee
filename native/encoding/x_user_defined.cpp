#include <cstddef>

#include "base/ascii.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

// x-user-defined keeps ASCII and puts bytes 80-FF at U+F780-U+F7FF; the replacement encoding
// turns any input at all into one U+FFFD.
namespace kelu::encoding::detail {
namespace {

constexpr char32_t user_defined_base = 0xF780;

}  // namespace

bool decode_x_user_defined(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t run = base::ascii_run(p + pos, n - pos);
    sink.append(bytes.substr(pos, run));
    pos += run;
    for (; pos < n && p[pos] >= 0x80; ++pos) sink.put(user_defined_base + p[pos] - 0x80);
  }
  return false;
}

Stop encode_x_user_defined(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  Sink sink(out);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t at = pos;
    char32_t cp = next_scalar(text, pos);
    if (cp < 0x80) {
      sink.put_byte(static_cast<unsigned char>(cp));
    } else if (cp >= user_defined_base && cp < user_defined_base + 0x80) {
      sink.put_byte(static_cast<unsigned char>(cp - user_defined_base + 0x80));
    } else {
      return Unmappable{cp, at};
    }
  }
  return std::nullopt;
}

bool decode_replacement(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return false;
  base::append_utf8(out, replacement_character);
  return true;
}

}  // namespace kelu::encoding::detail
