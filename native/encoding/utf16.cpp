#include <cstddef>

#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

// The standard's shared UTF-16 decoder: code units of two bytes, surrogate pairs joined, every
// lone surrogate and a final odd byte (or a final high surrogate) replaced. A byte-order mark is
// ordinary data here.
namespace kelu::encoding::detail {
namespace {

constexpr bool is_high_surrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

bool decode_utf16(std::string_view bytes, bool big_endian, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  out.reserve(out.size() + units * 3 / 2 + 3);
  Sink sink(out);
  bool errors = false;
  const std::size_t hi = big_endian ? 0 : 1;
  const std::size_t lo = 1 - hi;
  auto unit = [&](std::size_t i) { return char32_t{p[2 * i + hi]} << 8 | p[2 * i + lo]; };
  std::size_t i = 0;
  while (i < units) {
    char32_t u = unit(i++);
    if (u < 0x80) {
      sink.put_byte(static_cast<unsigned char>(u));
    } else if (is_high_surrogate(u)) {
      if (i < units && is_low_surrogate(unit(i))) {
        sink.put(0x10000 + ((u - 0xD800) << 10) + (unit(i) - 0xDC00));
        ++i;
      } else if (i < units || bytes.size() % 2 == 0) {
        // The unit that follows is decoded on its own; the end of the input with an odd byte
        // left is one error together with this surrogate, counted below.
        sink.put(replacement_character);
        errors = true;
      }
    } else if (is_low_surrogate(u)) {
      sink.put(replacement_character);
      errors = true;
    } else {
      sink.put(u);
    }
  }
  if (bytes.size() % 2 != 0) {
    sink.put(replacement_character);
    errors = true;
  }
  return errors;
}

}  // namespace kelu::encoding::detail
