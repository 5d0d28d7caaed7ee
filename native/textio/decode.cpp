#include "textio/decode.h"

#include <algorithm>

#include "base/utf8.h"

namespace kelu::textio {

namespace {

// The output grows by blocks of this many units, so that only what is written is touched.
constexpr std::size_t block_units = 1 << 16;

}  // namespace

std::string decode_utf16_lossy(std::string_view bytes, std::endian order, bool& lossy) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const std::size_t units = (n + 1) / 2;
  if (n % 2 != 0) lossy = true;
  const bool little = order == std::endian::little;
  auto unit_at = [&](std::size_t i) -> char32_t {
    unsigned first = b[2 * i];
    unsigned second = 2 * i + 1 < n ? b[2 * i + 1] : 0;
    return little ? first | (second << 8) : (first << 8) | second;
  };

  std::string out;
  out.reserve(units * 3 + 1);
  std::size_t i = 0;
  while (i < units) {
    const std::size_t block_end = std::min(units, i + block_units);
    const std::size_t base = out.size();
    // At most 3 bytes a unit; a pair may take its low half from the next block (4 bytes).
    out.resize(base + 3 * (block_end - i) + 1);
    char* d = out.data() + base;
    while (i < block_end) {
      // Most units of a text are ASCII: one byte out, nothing else to look at.
      if (2 * i + 1 < n) {
        unsigned low = little ? b[2 * i] : b[2 * i + 1];
        unsigned high = little ? b[2 * i + 1] : b[2 * i];
        if (high == 0 && low < 0x80) {
          *d++ = static_cast<char>(low);
          ++i;
          continue;
        }
      }
      char32_t unit = unit_at(i++);
      if (unit < 0xD800 || unit > 0xDFFF) {
        d = base::put_utf8(d, unit);
        continue;
      }
      if (unit <= 0xDBFF && i < units) {
        char32_t low = unit_at(i);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          ++i;
          d = base::put_utf8(d, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          continue;
        }
      }
      d = base::put_utf8(d, 0xFFFD);
      lossy = true;
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
  }
  return out;
}

std::string decode_latin1(std::string_view bytes) {
  const auto high = static_cast<std::size_t>(std::count_if(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  std::string out(bytes.size() + high, '\0');
  char* d = out.data();
  for (char c : bytes) {
    d = base::put_utf8(d, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace kelu::textio
