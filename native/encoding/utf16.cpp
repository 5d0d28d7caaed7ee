#include <algorithm>
#include <cstddef>

#include "base/utf8.h"
#include "encoding/encoding.h"

// The UTF-16 decoder of the standard and of the text layer's reading: code units of two bytes,
// surrogate pairs joined, every lone surrogate replaced; they differ only at an odd final byte.
// A byte-order mark is ordinary data here.
namespace kelu::encoding {
namespace {

// The output grows by blocks of this many units, so that only what is written is touched.
constexpr std::size_t block_units = 1 << 16;

constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

}  // namespace

bool decode_utf16(std::string_view bytes, std::endian order, OddFinalByte odd, std::string& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const bool odd_end = n % 2 != 0;
  const bool pad = odd == OddFinalByte::pad_with_zero;
  const std::size_t units = pad ? (n + 1) / 2 : n / 2;
  const bool little = order == std::endian::little;
  auto unit_at = [&](std::size_t i) -> char32_t {
    unsigned first = b[2 * i];
    unsigned second = 2 * i + 1 < n ? b[2 * i + 1] : 0;
    return little ? first | (second << 8) : (first << 8) | second;
  };

  bool errors = odd_end;
  out.reserve(out.size() + units * 3 + 1 + replacement_utf8.size());
  std::size_t i = 0;
  while (i < units) {
    const std::size_t block_end = std::min(units, i + block_units);
    const std::size_t start = out.size();
    // At most 3 bytes a unit; a pair may take its low half from the next block (4 bytes).
    out.resize(start + 3 * (block_end - i) + 1);
    char* d = out.data() + start;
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
      // A high surrogate that the odd final byte follows is one error with it, replaced below.
      if (unit <= 0xDBFF && i == units && odd_end && !pad) continue;
      d = base::put_utf8(d, 0xFFFD);
      errors = true;
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
  }
  if (odd_end && !pad) out.append(replacement_utf8);
  return errors;
}

}  // namespace kelu::encoding
